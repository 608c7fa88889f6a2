// Script playback and input recording.
#include "app/script_player.h"

#include "game/shell/grown_up_gate.h"

#include "platform/engine/core/engine.h"

namespace app {

// Plays script events into the engine's input queue and writes queued input back out as script
// lines. On each call Feed handles the events that have come due, moving next_ forward through
// events_ in list order without sorting, so an event with a later time holds back those behind it.
// Tap and Click press at once and leave the release in releases_ for the next Feed. Recorder works
// from the input events themselves, so a played tap or click that reaches it is written as a press
// and a release.
void ScriptPlayer::Feed(engine::Engine& engine, double frame_time,
                        std::vector<std::string>& screenshots, bool& quit) {
  // The releases of the last call go out before anything new, so pointer 0 is up again before
  // another tap presses it. The list is emptied before the loop because Tap refills it there.
  for (const engine::Vec2& at : releases_)
    engine.input().QueuePointerUp(0, at);
  releases_.clear();
  // The tolerance absorbs rounding: an event at 0.5000000005 is still due in the frame at 0.5.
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
        if (const std::optional<engine::Key> key = engine::KeyFromName(e.argument))
          engine.input().QueueKeyDown(*key);
        break;
      case ScriptEvent::Verb::kScreenshot:
        screenshots.push_back(e.argument);
        break;
      case ScriptEvent::Verb::kAnswerGate:
        AnswerGate(engine, e);
        break;
      case ScriptEvent::Verb::kType:
        Type(engine, e);
        break;
      case ScriptEvent::Verb::kQuit:
        // The loop goes on after this, so later events due in the same frame are still handled.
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
  // The first active object visited with this name wins; once it is found, later visits change
  // nothing.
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
  // Only a position is passed on, not the object, so the click is ordinary pointer input at that
  // point.
  Tap(engine, found->transform().position().xy());
}

// The script stands for the grown-up at the keyboard: it types the open gate's answer.
void ScriptPlayer::AnswerGate(engine::Engine& engine, const ScriptEvent& e) {
  GrownUpGate* gate = GrownUpGate::Instance();
  if (gate == nullptr || !gate->open()) {
    engine.log().Error("script line " + std::to_string(e.line) + ": no grown-up gate is open");
    return;
  }
  // Digits go in from the left: an expected 42 presses 4, then 2.
  for (const char digit : std::to_string(gate->expected()))
    gate->PressDigit(digit - '0');
}

// The keyboard's typing: runs of text, and Backspace and Enter where the script has them.
void ScriptPlayer::Type(engine::Engine& engine, const ScriptEvent& e) {
  engine::Input& input = engine.input();
  if (!input.textEntry()) {
    engine.log().Error("script line " + std::to_string(e.line) + ": nothing takes typing now");
    return;
  }
  std::size_t start = 0;
  // Runs one step past the end so that the last stretch of text is sent too. "ab", a Backspace and
  // "c" become the text "ab", an erase and the text "c".
  for (std::size_t i = 0; i <= e.argument.size(); ++i) {
    const bool end = i == e.argument.size();
    const char c = end ? '\0' : e.argument[i];
    if (!end && c != ScriptEvent::kBackspace && c != ScriptEvent::kEnter)
      continue;
    input.QueueText(std::string_view(e.argument).substr(start, i - start));
    if (c == ScriptEvent::kBackspace)
      input.QueueTextErase();
    if (c == ScriptEvent::kEnter)
      input.QueueTextEnter();
    start = i + 1;
  }
}

// The header starts with '#', so the parser skips it when the recording is played back.
Recorder::Recorder(std::ofstream out, std::uint64_t seed) : out_(std::move(out)) {
  out_ << "# quibzy input recording; replay with --seed " << seed << " --script FILE\n";
}

// All events of one call get the same time, so a replay feeds them in one frame and in the same
// order. Position and pointer are filled in for every type, but FormatScriptEvent writes them only
// for presses and releases.
void Recorder::Record(double frame_time, const std::vector<engine::InputEvent>& events) {
  for (const engine::InputEvent& e : events) {
    ScriptEvent s;
    s.time = frame_time;
    s.x = e.position.x;
    s.y = e.position.y;
    s.pointer = e.pointerId;
    switch (e.type) {
      case engine::InputEvent::Type::kPointerDown:
        s.verb = ScriptEvent::Verb::kPress;
        break;
      case engine::InputEvent::Type::kPointerUp:
        s.verb = ScriptEvent::Verb::kRelease;
        break;
      case engine::InputEvent::Type::kKeyDown:
        s.verb = ScriptEvent::Verb::kKey;
        s.argument = std::string(engine::KeyName(e.key));
        break;
      case engine::InputEvent::Type::kText:
        s.verb = ScriptEvent::Verb::kType;
        s.argument = e.text;
        break;
      case engine::InputEvent::Type::kTextErase:
        s.verb = ScriptEvent::Verb::kType;
        // Erase and Enter become type events of one byte, which Escape writes as \b and \n.
        s.argument = ScriptEvent::kBackspace;
        break;
      case engine::InputEvent::Type::kTextEnter:
        s.verb = ScriptEvent::Verb::kType;
        s.argument = ScriptEvent::kEnter;
        break;
    }
    out_ << FormatScriptEvent(s) << '\n';
  }
  // Flushed on every call, so lines already recorded are not left in the stream's buffer if the
  // program ends abruptly.
  out_.flush();
}

}  // namespace app
