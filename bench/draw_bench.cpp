// Drawing frames of a timed game with the real art, through SDL's OpenGL renderer on the
// offscreen video driver (Mesa's CPU rasteriser on a machine without a GPU) and through the
// software renderer, at the default window size and at the reference size: the busiest frame
// drawn whole against the geometry floor (bench/geometry_floor.cpp replaying the same SDL calls
// without the engine), and frames where only walking ants moved, drawn as the game draws them
// against drawn whole.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/asset_library.h"
#include "bench/busy_game.h"
#include "bench/replayed_geometry.h"
#include "bench/rounds.h"
#include "platform/sdl/sdl_context.h"
#include "platform/sdl/sdl_renderer.h"
#include "platform/sdl/sdl_window.h"

namespace {

using bench::Median;
using bench::Rounds;

namespace fs = std::filesystem;

// The game's scene at one window size, drawn by the game's renderer into a window on `driver`.
struct Drawing {
  std::optional<sdl::SdlContext> context;
  std::unique_ptr<sdl::SdlWindow> window;
  engine::Log loadLog;  // outlives the assets: their sound maker writes to it
  app::LoadedAssets assets;
  std::unique_ptr<bench::BusyGame> game;
  std::unique_ptr<sdl::SdlRenderer> renderer;
  std::string error;  // why there is no renderer

  Drawing(const char* driver, int width) {
    const int height = width * 16 / 9;
    // Off screen unless the caller chose a video driver (a real display, say).
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    context = sdl::SdlContext::Start(true, &error);
    if (!context)
      return;
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, driver);
    window = sdl::SdlWindow::Create("Quibzy drawing", width, height, &error);
    sdl::RendererHandle handle = window ? window->CreateRenderer(&error) : nullptr;
    SDL_RendererInfo info{};
    if (!handle || SDL_GetRendererInfo(handle.get(), &info) != 0 ||
        std::strcmp(info.name, driver) != 0) {
      error = "no " + std::string(driver) + " renderer: " + error;
      return;
    }
    assets =
        app::LoadAssets(fs::path(QUIBZY_SOURCE_DIR) / "assets", static_cast<float>(width) / 1080.0f,
                        loadLog, fs::temp_directory_path() / "quibzy-bench-sounds");
    game = std::make_unique<bench::BusyGame>(std::move(assets.scene));
    renderer = std::make_unique<sdl::SdlRenderer>(std::move(handle), game->h.engine().screen(),
                                                  game->h.log());
  }

  // One frame drawn (whole when `whole`, else as the game draws it), read back at one pixel, which
  // waits until it is really drawn and not just queued, and shown; its seconds.
  double TimedFrame(bool whole) {
    std::uint32_t pixel = 0;
    const SDL_Rect one{0, 0, 1, 1};
    const auto start = std::chrono::steady_clock::now();
    if (whole)
      renderer->Invalidate();
    renderer->Render(game->h.scene());
    SDL_RenderReadPixels(renderer->sdlRenderer(), &one, SDL_PIXELFORMAT_ARGB8888, &pixel,
                         sizeof pixel);
    renderer->Present();
    benchmark::DoNotOptimize(pixel);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }

  // The RGB pixels of the whole frame drawn now, rows from the top.
  std::vector<Uint8> Picture() {
    renderer->Invalidate();
    renderer->Render(game->h.scene());
    const SDL_Point size = renderer->outputSize();
    std::vector<Uint8> rgb(static_cast<std::size_t>(size.x) * size.y * 3);
    SDL_RenderReadPixels(renderer->sdlRenderer(), nullptr, SDL_PIXELFORMAT_RGB24, rgb.data(),
                         size.x * 3);
    renderer->Present();
    return rgb;
  }
};

// A copy of a texture's pixels in its own format, read back through a render target.
std::optional<bench::ReplayedTexture> CopyTexture(SDL_Renderer* renderer, SDL_Texture* texture) {
  bench::ReplayedTexture out;
  if (SDL_QueryTexture(texture, &out.format, nullptr, &out.width, &out.height) != 0 ||
      SDL_GetTextureScaleMode(texture, &out.scale) != 0)
    return std::nullopt;
  sdl::TextureHandle target(SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                              SDL_TEXTUREACCESS_TARGET, out.width, out.height));
  if (!target || SDL_SetRenderTarget(renderer, target.get()) != 0)
    return std::nullopt;
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
  SDL_RenderClear(renderer);
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
  // The software renderer leaves the last geometry's colour on the texture.
  SDL_SetTextureColorMod(texture, 255, 255, 255);
  SDL_SetTextureAlphaMod(texture, 255);
  SDL_RenderCopy(renderer, texture, nullptr, nullptr);
  const int pitch = out.width * static_cast<int>(SDL_BYTESPERPIXEL(out.format));
  out.pixels.resize(static_cast<std::size_t>(pitch) * out.height);
  const bool read =
      SDL_RenderReadPixels(renderer, nullptr, out.format, out.pixels.data(), pitch) == 0;
  SDL_SetRenderTarget(renderer, nullptr);
  SDL_SetTextureScaleMode(texture, out.scale);
  return read ? std::optional(std::move(out)) : std::nullopt;
}

// The frame the renderer drew last, as the SDL calls that drew it, owning copies of its
// textures; none when a texture cannot be read back.
std::optional<bench::ReplayedGeometry> Capture(const sdl::SdlRenderer& renderer) {
  const sdl::SdlRenderer::DrawList& list = renderer.lastDrawn();
  bench::ReplayedGeometry g;
  g.width = static_cast<int>(list.output.x);
  g.height = static_cast<int>(list.output.y);
  g.clear = !list.coveredByFirstQuad;
  std::map<SDL_Texture*, int> index;
  for (const sdl::SdlRenderer::Batch& b : list.batches) {
    bench::ReplayedCall call;
    if (b.texture != nullptr) {
      auto [at, added] = index.try_emplace(b.texture, static_cast<int>(g.textures.size()));
      if (added) {
        std::optional<bench::ReplayedTexture> copy = CopyTexture(renderer.sdlRenderer(), b.texture);
        if (!copy)
          return std::nullopt;
        g.textures.push_back(std::move(*copy));
      }
      call.texture = at->second;
    }
    call.blend = b.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
    const auto vertices = list.vertices.begin() + static_cast<std::ptrdiff_t>(b.firstVertex);
    call.vertices.assign(vertices, vertices + b.vertexCount);
    const auto indices = list.indices.begin() + static_cast<std::ptrdiff_t>(b.firstIndex);
    call.indices.assign(indices, indices + b.indexCount);
    g.calls.push_back(std::move(call));
  }
  return g;
}

// geometry_floor as a child process, asked for frames line by line.
class GeometryFloor {
 public:
  GeometryFloor(const char* driver, const std::string& file) {
    // A floor that died must fail the benchmark, not kill it when it is written to.
    std::signal(SIGPIPE, SIG_IGN);
    int to_child[2], from_child[2];
    if (pipe(to_child) != 0 || pipe(from_child) != 0)
      return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(to_child[0], STDIN_FILENO);
      dup2(from_child[1], STDOUT_FILENO);
      close(to_child[1]);
      close(from_child[0]);
      execl(GEOMETRY_FLOOR, GEOMETRY_FLOOR, driver, file.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    close(to_child[0]);
    close(from_child[1]);
    to_ = fdopen(to_child[1], "w");
    from_ = fdopen(from_child[0], "r");
  }
  ~GeometryFloor() {
    if (to_ != nullptr)
      std::fclose(to_);  // the end of input quits
    if (from_ != nullptr)
      std::fclose(from_);
    if (pid_ > 0)
      waitpid(pid_, nullptr, 0);
  }
  GeometryFloor(const GeometryFloor&) = delete;
  GeometryFloor& operator=(const GeometryFloor&) = delete;

  bool Ready() { return Answer() == "ready"; }
  // Seconds `frames` frames took; negative when the floor failed.
  double Draw(int frames) {
    const std::optional<std::string> answer = Ask(std::to_string(frames));
    return answer ? std::atof(answer->c_str()) : -1.0;
  }
  // The RGB pixels of the floor's frame, rows from the top; empty when it failed.
  std::vector<Uint8> Picture(const fs::path& file) {
    std::vector<Uint8> rgb;
    if (Ask("picture " + file.string()) == "written") {
      std::ifstream in(file, std::ios::binary);
      rgb.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::error_code ignored;
    fs::remove(file, ignored);
    return rgb;
  }

 private:
  std::optional<std::string> Ask(const std::string& line) {
    if (to_ == nullptr || std::fprintf(to_, "%s\n", line.c_str()) < 0 || std::fflush(to_) != 0)
      return std::nullopt;
    return Answer();
  }
  std::optional<std::string> Answer() {
    char line[128];
    if (from_ == nullptr || std::fgets(line, sizeof line, from_) == nullptr)
      return std::nullopt;
    std::string text(line);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
      text.pop_back();
    return text;
  }

  pid_t pid_ = -1;
  FILE* to_ = nullptr;
  FILE* from_ = nullptr;
};

constexpr int kFramesPerRound = 10;

// The busiest frame drawn whole every time, against the geometry floor drawing the same calls,
// in turn in every round (which goes first alternating), so a drift of the machine meets both
// alike. The figure is the game's time per frame; `over_floor` is the median of the rounds'
// ratios. Before timing, both draw the frame once and must show the same picture, pixel for
// pixel.
void DrawBusyFrame(benchmark::State& state, const char* driver) {
  Drawing drawing(driver, static_cast<int>(state.range(0)));
  if (!drawing.renderer) {
    state.SkipWithError(drawing.error.c_str());
    return;
  }
  drawing.game->MakeWorstLoad();
  // The first frame uploads every texture it shows; the figures are for frames after it.
  drawing.TimedFrame(true);
  const std::optional<bench::ReplayedGeometry> geometry = Capture(*drawing.renderer);
  const fs::path file =
      fs::temp_directory_path() / ("quibzy-bench-geometry-" + std::to_string(getpid()) + "-" +
                                   driver + "-" + std::to_string(state.range(0)));
  if (!geometry || !bench::WriteReplayedGeometry(*geometry, file.string())) {
    state.SkipWithError("cannot capture the frame's geometry");
    return;
  }
  GeometryFloor floor(driver, file.string());
  const bool ready = floor.Ready();
  std::error_code ignored;
  fs::remove(file, ignored);
  if (!ready) {
    state.SkipWithError("the geometry floor did not start");
    return;
  }
  const std::vector<Uint8> picture = drawing.Picture();
  if (picture.empty() || picture != floor.Picture(fs::path(file) += ".rgb")) {
    state.SkipWithError("the geometry floor draws another picture than the game");
    return;
  }
  std::vector<double> ours, floors, ratios;
  bench::InTurn turns;
  for (auto _ : state) {
    double game = 0.0;
    double bare = 0.0;
    turns.Run(
        [&] {
          for (int i = 0; i < kFramesPerRound; ++i)
            game += drawing.TimedFrame(true);
        },
        [&] { bare = floor.Draw(kFramesPerRound); });
    if (bare <= 0.0) {
      state.SkipWithError("the geometry floor stopped");
      return;
    }
    ours.push_back(game / kFramesPerRound);
    floors.push_back(bare / kFramesPerRound);
    ratios.push_back(game / bare);
    state.SetIterationTime(game / kFramesPerRound);
  }
  state.counters["ms"] = Median(ours) * 1000;
  state.counters["floor_ms"] = Median(floors) * 1000;
  state.counters["over_floor"] = Median(ratios);
  state.counters["draw_calls"] = static_cast<double>(geometry->calls.size());
  state.counters["quads"] = static_cast<double>(drawing.renderer->lastDrawn().vertices.size() / 4);
}

void BM_DrawOpenGL(benchmark::State& state) {
  DrawBusyFrame(state, "opengl");
}
void BM_DrawSoftware(benchmark::State& state) {
  DrawBusyFrame(state, "software");
}
BENCHMARK(BM_DrawOpenGL)
    ->Arg(540)
    ->Arg(1080)
    ->UseManualTime()
    ->Iterations(Rounds(31))
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawSoftware)
    ->Arg(540)
    ->Arg(1080)
    ->UseManualTime()
    ->Iterations(Rounds(31))
    ->Unit(benchmark::kMillisecond);

// A frame of a game at 540 x 960 where only the given number of walking ants moved since the
// last, on the timed mode's scrolling field or on a field held still (as the other modes' are):
// drawn as the game draws it (again only where it changed, when that is a small part) against
// drawn whole, in turn, steps of the game before each frame (not timed).
// `partial_over_whole` is the median of the rounds' ratios.
void BM_DrawAntsMovedOpenGL(benchmark::State& state) {
  Drawing drawing("opengl", 540);
  if (!drawing.renderer) {
    state.SkipWithError(drawing.error.c_str());
    return;
  }
  drawing.game->AddWalkingAnts(static_cast<int>(state.range(0)));
  if (state.range(1) == 0)
    drawing.game->mode->bgMovement->speed = 0.0f;
  drawing.game->h.Step();
  drawing.TimedFrame(true);
  std::vector<double> partials, wholes, ratios;
  bench::InTurn turns;
  for (auto _ : state) {
    double partial = 0.0;
    double whole = 0.0;
    // Only frames that were drawn count: a step where nothing showed a change is skipped by the
    // renderer and says nothing about redrawing.
    const auto run = [&](bool draw_whole, double& seconds) {
      for (int i = 0; i < kFramesPerRound; ++i) {
        for (int tries = 0; tries < 60; ++tries) {
          drawing.game->h.Step();
          const long long drawn = drawing.renderer->framesDrawn();
          const double t = drawing.TimedFrame(draw_whole);
          if (drawing.renderer->framesDrawn() > drawn) {
            seconds += t;
            break;
          }
        }
      }
    };
    turns.Run([&] { run(false, partial); }, [&] { run(true, whole); });
    partials.push_back(partial / kFramesPerRound);
    wholes.push_back(whole / kFramesPerRound);
    ratios.push_back(partial / whole);
    state.SetIterationTime(partial / kFramesPerRound);
  }
  state.counters["partial_ms"] = Median(partials) * 1000;
  state.counters["whole_ms"] = Median(wholes) * 1000;
  state.counters["partial_over_whole"] = Median(ratios);
  state.counters["ants"] = static_cast<double>(drawing.game->mode->allAnts.size());
}
// Ants, and whether the field scrolls.
BENCHMARK(BM_DrawAntsMovedOpenGL)
    ->Args({20, 1})
    ->Args({1, 0})
    ->Args({20, 0})
    ->UseManualTime()
    ->Iterations(Rounds(31))
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
