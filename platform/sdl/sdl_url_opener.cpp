// Opening addresses.
#include "platform/sdl/sdl_url_opener.h"

#include <SDL.h>

namespace sdl {

// Passes the address to SDL; returns none on success, else a message with SDL's reason.
std::optional<std::string> SdlUrlOpener::Open(const std::string& address) {
  if (SDL_OpenURL(address.c_str()) != 0)
    return std::string("cannot open the address: ") + SDL_GetError();
  return std::nullopt;
}

}  // namespace sdl
