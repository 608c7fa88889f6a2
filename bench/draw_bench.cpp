// Drawing the busiest frame of a timed game with the real art, through SDL's OpenGL renderer
// on the offscreen video driver (Mesa's CPU rasteriser on a machine without a GPU) and through
// the software renderer, at the default window size and at the reference size.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "app/asset_library.h"
#include "bench/busy_game.h"
#include "platform/sdl/sdl_context.h"
#include "platform/sdl/sdl_renderer.h"
#include "platform/sdl/sdl_window.h"

namespace {

void DrawBusyFrame(benchmark::State& state, const char* driver) {
  const int width = static_cast<int>(state.range(0));
  const int height = width * 16 / 9;
  // Off screen unless the caller chose a video driver (a real display, say).
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  std::string error;
  std::optional<sdl::SdlContext> context = sdl::SdlContext::Start(true, &error);
  if (!context) {
    state.SkipWithError(error.c_str());
    return;
  }
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, driver);
  auto window = sdl::SdlWindow::Create("Quibzy drawing", width, height, &error);
  sdl::RendererHandle handle = window ? window->CreateRenderer(&error) : nullptr;
  SDL_RendererInfo info{};
  if (!handle || SDL_GetRendererInfo(handle.get(), &info) != 0 ||
      std::strcmp(info.name, driver) != 0) {
    state.SkipWithError(("no " + std::string(driver) + " renderer: " + error).c_str());
    return;
  }

  engine::Log load_log;
  const auto sound_cache = std::filesystem::temp_directory_path() / "quibzy-bench-sounds";
  app::LoadedAssets assets =
      app::LoadAssets(std::filesystem::path(QUIBZY_SOURCE_DIR) / "assets",
                      static_cast<float>(width) / 1080.0f, load_log, sound_cache);
  bench::BusyGame game(std::move(assets.scene));
  game.MakeWorstLoad();
  auto renderer =
      std::make_unique<sdl::SdlRenderer>(std::move(handle), game.h.engine().screen(), game.h.log());
  sdl::SdlRenderer& drawing = *renderer;
  game.h.engine().SetRenderer(std::move(renderer));
  // The first frame uploads every texture it shows; the figure is for frames after it.
  drawing.Render(game.h.scene());
  drawing.Present();
  // Reading one pixel back waits until the frame is really drawn, not just queued.
  std::uint32_t pixel = 0;
  const SDL_Rect one{0, 0, 1, 1};
  for (auto _ : state) {
    drawing.Render(game.h.scene());
    SDL_RenderReadPixels(drawing.sdlRenderer(), &one, SDL_PIXELFORMAT_ARGB8888, &pixel,
                         sizeof pixel);
    drawing.Present();
  }
  benchmark::DoNotOptimize(pixel);
}

void BM_DrawOpenGL(benchmark::State& state) {
  DrawBusyFrame(state, "opengl");
}
void BM_DrawSoftware(benchmark::State& state) {
  DrawBusyFrame(state, "software");
}
BENCHMARK(BM_DrawOpenGL)->Arg(540)->Arg(1080)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DrawSoftware)->Arg(540)->Arg(1080)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
