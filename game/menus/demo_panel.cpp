// The preview screen's keys and commands.
#include "game/menus/demo_panel.h"

#include "game/shell/global_variable.h"
#include "platform/engine/core/engine.h"

void DemoPanel::OnActivated() {
  // The variance is the speed factor as a percentage, so a factor of 1.5 is stored as 150.
  GlobalVariable::gameSpeedVariance = GlobalVariable::SpeedFactor() * 100.0f;
  engine::Engine::Current().log().Info("DemoPanel activated");
}

void DemoPanel::OnDeactivated() {
  engine::Engine::Current().log().Info("DemoPanel deactivated");
}

void DemoPanel::OnFrame() {
  const engine::Input& input = engine::Engine::Current().input();
  // One sequence at most starts per frame: when several keys go down together, A wins over S and S
  // over D.
  if (input.GetKeyDown(engine::Key::kA)) {
    CreatAnts();
    PlayIdle();
  } else if (input.GetKeyDown(engine::Key::kS)) {
    PlayWalk();
  } else if (input.GetKeyDown(engine::Key::kD)) {
    PlayDash();
  }
}

void DemoPanel::Play(const char* name) {
  // With no animator set, the request is dropped quietly.
  if (Korvel::SimpleSpriteAnimator* animator = spriteAnimator.get())
    animator->PlayAnimation(name);
}

// The copy stands still: nothing starts its walk.
void DemoPanel::CreatAnts() {
  // Calling an empty std::function would throw, so without a template the key makes no ant.
  if (antTemplate)
    engine::Engine::Current().scene().Instantiate("DemoAnt", antTemplate, &gameObject());
}
