// The floor of drawing a frame: a bare SDL program that replays a frame's geometry (the same
// SDL_RenderGeometry calls with the same vertices, indices, textures, blending and sampling,
// on a window of the same size and the same renderer) without the engine. What drawing the
// frame costs the game above this is its own.
//   geometry_floor RENDER_DRIVER GEOMETRY_FILE
// Answers on standard output, one line each: "ready" once set up and warmed up; then for each
// line read, "N" (a count) the seconds N frames took, each drawn, read back at one pixel (so it
// is really drawn) and shown; "picture PATH" "written" once the next frame's RGB pixels, row
// by row from the top, are in the file PATH; an empty line or the end of input quits.
#include <SDL.h>

#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "bench/replayed_geometry.h"

namespace {

int Fail(const std::string& what) {
  std::fprintf(stderr, "geometry_floor: %s: %s\n", what.c_str(), SDL_GetError());
  return 1;
}

void Draw(SDL_Renderer* renderer, const bench::ReplayedGeometry& g,
          const std::vector<SDL_Texture*>& textures) {
  if (g.clear) {
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
  }
  for (const bench::ReplayedCall& call : g.calls) {
    SDL_Texture* texture = call.texture < 0 ? nullptr : textures[call.texture];
    if (texture != nullptr)
      SDL_SetTextureBlendMode(texture, call.blend);
    SDL_RenderGeometry(renderer, texture, call.vertices.data(),
                       static_cast<int>(call.vertices.size()), call.indices.data(),
                       static_cast<int>(call.indices.size()));
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s RENDER_DRIVER GEOMETRY_FILE\n", argv[0]);
    return 2;
  }
  const auto geometry = bench::ReadReplayedGeometry(argv[2]);
  if (!geometry) {
    std::fprintf(stderr, "geometry_floor: %s is not a geometry file\n", argv[2]);
    return 1;
  }
  const bench::ReplayedGeometry& g = *geometry;
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, argv[1]);
  SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
  if (SDL_Init(SDL_INIT_VIDEO) != 0)
    return Fail("no video");
  SDL_Window* window = SDL_CreateWindow("floor", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                        g.width, g.height, SDL_WINDOW_HIDDEN);
  SDL_Renderer* renderer =
      window != nullptr ? SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC) : nullptr;
  SDL_RendererInfo info{};
  int width = 0, height = 0;
  if (renderer == nullptr || SDL_GetRendererInfo(renderer, &info) != 0 ||
      std::string(info.name) != argv[1] ||
      SDL_GetRendererOutputSize(renderer, &width, &height) != 0 || width != g.width ||
      height != g.height)
    return Fail(std::string("no ") + argv[1] + " renderer at the geometry's size");
  std::vector<SDL_Texture*> textures;
  for (const bench::ReplayedTexture& t : g.textures) {
    SDL_Texture* texture =
        SDL_CreateTexture(renderer, t.format, SDL_TEXTUREACCESS_STATIC, t.width, t.height);
    if (texture == nullptr ||
        SDL_UpdateTexture(texture, nullptr, t.pixels.data(),
                          t.width * static_cast<int>(SDL_BYTESPERPIXEL(t.format))) != 0)
      return Fail("cannot make a texture");
    SDL_SetTextureScaleMode(texture, t.scale);
    textures.push_back(texture);
  }

  Uint32 pixel = 0;
  const SDL_Rect one{0, 0, 1, 1};
  const auto frame = [&] {
    Draw(renderer, g, textures);
    SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_ARGB8888, &pixel, sizeof pixel);
    SDL_RenderPresent(renderer);
  };
  // The first frames upload the textures and build the rasteriser's shaders.
  for (int i = 0; i < 3; ++i)
    frame();
  std::printf("ready\n");
  std::fflush(stdout);
  for (std::string line; std::getline(std::cin, line) && !line.empty();) {
    if (line.starts_with("picture ")) {
      Draw(renderer, g, textures);
      std::vector<Uint8> rgb(static_cast<std::size_t>(width) * height * 3);
      SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGB24, rgb.data(), width * 3);
      SDL_RenderPresent(renderer);
      std::ofstream out(line.substr(8), std::ios::binary | std::ios::trunc);
      out.write(reinterpret_cast<const char*>(rgb.data()),
                static_cast<std::streamsize>(rgb.size()));
      std::printf("%s\n", out.flush() ? "written" : "not written");
    } else {
      int count = 0;
      if (std::from_chars(line.data(), line.data() + line.size(), count).ec != std::errc() ||
          count < 0) {
        std::fprintf(stderr, "geometry_floor: not a count: %s\n", line.c_str());
        return 2;
      }
      const auto start = std::chrono::steady_clock::now();
      for (int i = 0; i < count; ++i)
        frame();
      std::printf("%.9f\n",
                  std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    std::fflush(stdout);
  }
  for (SDL_Texture* texture : textures)
    SDL_DestroyTexture(texture);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
