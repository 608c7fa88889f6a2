// The floor of a start to the first frame: SDL started on the offscreen driver, one frame drawn
// into an in-memory picture by the software renderer, and out. Built twice: bare SDL, and with
// every library the game links (each asked for its version, so each is loaded and started as
// the game's are), which is the floor the game's own start is judged against.
#include <SDL.h>

#ifdef FLOOR_SAME_LIBRARIES
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <librsvg/rsvg.h>
#include <sqlite3.h>
#endif

#include <cstdio>

int main() {
  SDL_setenv("SDL_VIDEODRIVER", "dummy", 0);
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "start_floor: %s\n", SDL_GetError());
    return 1;
  }
#ifdef FLOOR_SAME_LIBRARIES
  const int versions = IMG_Linked_Version()->major + Mix_Linked_Version()->major +
                       TTF_Linked_Version()->major + cairo_version() + FcGetVersion() +
                       static_cast<int>(rsvg_major_version) + sqlite3_libversion_number();
  if (versions == 0)
    return 1;
#endif
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormat(0, 1080, 1920, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = surface != nullptr ? SDL_CreateSoftwareRenderer(surface) : nullptr;
  if (renderer == nullptr) {
    std::fprintf(stderr, "start_floor: %s\n", SDL_GetError());
    return 1;
  }
  SDL_SetRenderDrawColor(renderer, 40, 120, 60, 255);
  SDL_RenderClear(renderer);
  SDL_RenderPresent(renderer);
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);
  SDL_Quit();
  return 0;
}
