// Clipboard text through SDL_SetClipboardText.
#include "platform/sdl/sdl_clipboard.h"

#include <SDL.h>

#include <string>

namespace sdl {

bool SdlClipboard::SetText(std::string_view text) {
  // A view need not end in a null byte, which SDL's C string must have.
  const std::string copy(text);
  return SDL_SetClipboardText(copy.c_str()) == 0;
}

std::string SdlClipboard::description() const {
  // Null while SDL's video is not started; "no" then replaces the name.
  const char* driver = SDL_GetCurrentVideoDriver();
  return std::string("SDL clipboard on the ") + (driver != nullptr ? driver : "no") +
         " video driver";
}

}  // namespace sdl
