// The game's hot paths on the real components: one frame's update of a busy timed game (no
// drawing) and one press hit-tested against many ants.
#include <benchmark/benchmark.h>

#include "bench/busy_game.h"

namespace {

using bench::BusyGame;

void BM_FrameWithAntsAndConfetti(benchmark::State& state) {
  BusyGame game;
  game.MakeWorstLoad();
  for (auto _ : state)
    game.h.Step();
}
BENCHMARK(BM_FrameWithAntsAndConfetti)->Unit(benchmark::kMicrosecond)->Iterations(60);

void BM_PressAgainstAnts(benchmark::State& state) {
  BusyGame game;
  game.AddWalkingAnts(static_cast<int>(state.range(0)));
  game.h.Step();
  engine::PointerEvent press{0, {1, 1}, {1, 1}, false};
  for (auto _ : state)
    game.mode->OnPointerPressed(press);
  benchmark::DoNotOptimize(game.mode->totalPoint);
}
BENCHMARK(BM_PressAgainstAnts)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
