// The busiest moment of a timed game, built on the real scene: walking ants, a confetti burst
// at its peak and the floating messages of a busy second. The frame and drawing benchmarks
// share it.
#pragma once

#include "game/ants/ant_field.h"
#include "game/ants/ordinary_ants.h"
#include "game/gameplay/time_mode.h"
#include "game/scene/game_scene.h"
#include "game/shell/global_variable.h"
#include "platform/testing/harness.h"

namespace bench {

struct BusyGame {
  engine::testing::Harness h;
  SceneAssets assets;
  TimeMode* mode = nullptr;

  explicit BusyGame(SceneAssets scene_assets = {},
                    const engine::testing::HarnessOptions& options = {})
      : h(options), assets(std::move(scene_assets)) {
    GlobalVariable::ResetToStartValues();
    BuildGameScene(h.scene(), assets, {.firstPanel = Korvel::PanelId::TimeModePanel});
    h.Start();
    h.StepSeconds(4.4);
    mode = h.scene().FindComponent<TimeMode>();
    mode->StopAllRoutines();
  }

  void AddWalkingAnts(int count) {
    for (int i = 0; i < count; ++i) {
      JoinField(RedAnts::Create(AntMode::Time), {.holder = mode->AllAntHolder.get()}, mode->allAnts)
          .SetPosAndGenerateMovement();
    }
  }

  // 60 ants, a "NEW HIGHSCORE" burst a second and a bit in (five waves of pieces alive) and
  // eight score messages.
  void MakeWorstLoad() {
    AddWalkingAnts(60);
    mode->DisplayMessage("NEW HIGHSCORE", MessageType::HighScore, {540, 960});
    h.StepSeconds(1.2);
    for (int i = 0; i < 8; ++i)
      mode->DisplayMessage("+100", MessageType::AntKilled, {300.0f + 50 * i, 900});
  }
};

}  // namespace bench
