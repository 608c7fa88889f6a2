// The floor of a window's memory: SDL with its accelerated renderer (OpenGL) on a window of the
// given size and the sound mixer open, drawing nothing but a clear for the given seconds at 60
// frames a second. What the game holds above this is its own.
//   window_floor WIDTH HEIGHT SECONDS
#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s WIDTH HEIGHT SECONDS\n", argv[0]);
    return 2;
  }
  const int width = std::atoi(argv[1]);
  const int height = std::atoi(argv[2]);
  const double seconds = std::atof(argv[3]);
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO) != 0) {
    std::fprintf(stderr, "window_floor: %s\n", SDL_GetError());
    return 1;
  }
  if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    SDL_InitSubSystem(SDL_INIT_AUDIO);
    Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024);
  }
  SDL_Window* window = SDL_CreateWindow("floor", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                        width, height, SDL_WINDOW_OPENGL);
  SDL_Renderer* renderer =
      window != nullptr ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
  if (renderer == nullptr) {
    std::fprintf(stderr, "window_floor: %s\n", SDL_GetError());
    return 1;
  }
  const Uint64 end = SDL_GetTicks64() + static_cast<Uint64>(seconds * 1000);
  while (SDL_GetTicks64() < end) {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
    }
    SDL_SetRenderDrawColor(renderer, 40, 120, 60, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    SDL_Delay(16);
  }
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  Mix_CloseAudio();
  SDL_Quit();
  return 0;
}
