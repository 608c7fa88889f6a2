// Script playback: due events become queued input, taps become a press and a release.
#include "app/script_player.h"

#include "platform/engine/engine.h"

namespace app {

namespace {

engine::Key KeyFromName(const std::string& name) {
  if (name == "a")
    return engine::Key::kA;
  if (name == "s")
    return engine::Key::kS;
  if (name == "d")
    return engine::Key::kD;
  if (name == "f11")
    return engine::Key::kF11;
  return engine::Key::kBack;
}

}  // namespace

void ScriptPlayer::Feed(engine::Engine& engine, double frame_time,
                        std::vector<std::string>& screenshots, bool& quit) {
  for (const engine::Vec2& at : releases_)
    engine.input().QueuePointerUp(0, at);
  releases_.clear();
  while (next_ < events_.size() && events_[next_].time <= frame_time + kDueTolerance) {
    const ScriptEvent& e = events_[next_++];
    switch (e.verb) {
      case ScriptEvent::Verb::kPress:
        engine.input().QueuePointerDown(e.pointer, {e.x, e.y});
        break;
      case ScriptEvent::Verb::kRelease:
        engine.input().QueuePointerUp(e.pointer, {e.x, e.y});
        break;
      case ScriptEvent::Verb::kTap:
        Tap(engine, {e.x, e.y});
        break;
      case ScriptEvent::Verb::kClick:
        Click(engine, e);
        break;
      case ScriptEvent::Verb::kKey:
        engine.input().QueueKeyDown(KeyFromName(e.argument));
        break;
      case ScriptEvent::Verb::kScreenshot:
        screenshots.push_back(e.argument);
        break;
      case ScriptEvent::Verb::kQuit:
        quit = true;
        break;
    }
  }
}

void ScriptPlayer::Tap(engine::Engine& engine, engine::Vec2 at) {
  engine.input().QueuePointerDown(0, at);
  releases_.push_back(at);
}

void ScriptPlayer::Click(engine::Engine& engine, const ScriptEvent& e) {
  engine::GameObject* found = nullptr;
  engine.scene().Walk([&](engine::GameObject& o) {
    if (found != nullptr || !o.activeSelf())
      return false;
    if (o.name() == e.argument)
      found = &o;
    return found == nullptr;
  });
  if (found == nullptr) {
    engine.log().Error("script line " + std::to_string(e.line) + ": no active object named " +
                       e.argument + " to click");
    return;
  }
  Tap(engine, found->transform().position().xy());
}

}  // namespace app
