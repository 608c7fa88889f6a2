// The game's hot paths on the real components: one frame's update of a busy timed game (no
// drawing) and one press hit-tested against many ants.
#include <benchmark/benchmark.h>

#include "game/ants/ordinary_ants.h"
#include "game/gameplay/time_mode.h"
#include "game/scene/game_scene.h"
#include "game/shell/global_variable.h"
#include "platform/testing/harness.h"

namespace {

struct BusyGame {
  engine::testing::Harness h;
  SceneAssets assets;
  TimeMode* mode = nullptr;

  BusyGame() {
    GlobalVariable::ResetToStartValues();
    BuildGameScene(h.scene(), assets, {.firstPanel = Korvel::PanelId::TimeModePanel});
    h.Start();
    h.StepSeconds(4.4);
    mode = h.scene().FindComponent<TimeMode>();
    mode->StopAllRoutines();
  }
  void AddWalkingAnts(int count) {
    for (int i = 0; i < count; ++i) {
      engine::GameObject& ant = RedAnts::Create(AntMode::Time);
      ant.SetParent(mode->AllAntHolder.get());
      BaseAnts& component = *ant.GetComponent<BaseAnts>();
      component.SetNativeSize();
      mode->allAnts.push_back(ant.ref());
      component.SetPosAndGenerateMovement();
    }
  }
};

void BM_FrameWithAntsAndConfetti(benchmark::State& state) {
  BusyGame game;
  game.AddWalkingAnts(60);
  game.mode->DisplayMessage("NEW HIGHSCORE", MessageType::HighScore, {540, 960});
  // The burst is at its peak about a second in, with five waves' pieces alive.
  game.h.StepSeconds(1.2);
  for (int i = 0; i < 8; ++i) {
    game.mode->DisplayMessage("+100", MessageType::AntKilled, {300.0f + 50 * i, 900});
  }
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
