// SDL start-up and shut-down.
#include "platform/sdl/sdl_context.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <utility>

namespace sdl {

void SetApplicationIdentity(const char* id, const char* name) {
  // SDL 2 reads the class and app id from these variables when it makes a window.
  SDL_setenv("SDL_VIDEO_X11_WMCLASS", id, 0);
  SDL_setenv("SDL_VIDEO_WAYLAND_WMCLASS", id, 0);
  SDL_SetHint(SDL_HINT_APP_NAME, name);
}

std::optional<SdlContext> SdlContext::Start(bool video, std::string* error) {
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
  // Every texture of ours sets its own sampling; SDL's own textures (the window surface the
  // software renderer shows through one, copied texel for pixel) keep plain sampling, which is
  // cheaper on a CPU rasteriser.
  // SDL stops batching draw calls when a render driver is named (SDL_RENDER_DRIVER); keep it on.
  SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
  const Uint32 flags = SDL_INIT_EVENTS | SDL_INIT_TIMER | (video ? SDL_INIT_VIDEO : 0);
  if (SDL_Init(flags) != 0) {
    if (error != nullptr)
      *error = SDL_GetError();
    return std::nullopt;
  }
  if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0 || TTF_Init() != 0) {
    if (error != nullptr)
      *error = SDL_GetError();
    IMG_Quit();
    SDL_Quit();
    return std::nullopt;
  }
  return SdlContext();
}

SdlContext::~SdlContext() {
  if (!active_)
    return;
  TTF_Quit();
  IMG_Quit();
  SDL_Quit();
}

}  // namespace sdl
