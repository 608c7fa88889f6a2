// Input queueing and latching.
#include "platform/engine/ui/input.h"

#include <algorithm>

namespace engine {

namespace {

// Collects raw events in a queue and, once per frame, turns them into state that can be polled.
// BeginFrame drops the last frame's key latches and typed text, then replays the queue in order,
// while held pointers carry over until their release. The name table is indexed by Key, so its
// order must match the enum.
constexpr std::array<std::string_view, static_cast<int>(Key::kCount)> kKeyNames = {
    "back", "a",    "s",    "d",     "f11",   "tab",  "shift+tab",
    "up",   "down", "left", "right", "enter", "space"};

}  // namespace

std::string_view KeyName(Key key) {
  const auto index = static_cast<std::size_t>(key);
  // Values outside the table, kCount included, read as "back".
  return index < kKeyNames.size() ? kKeyNames[index] : std::string_view("back");
}

std::optional<Key> KeyFromName(std::string_view name) {
  for (std::size_t i = 0; i < kKeyNames.size(); ++i) {
    if (kKeyNames[i] == name)
      return static_cast<Key>(i);
  }
  return std::nullopt;
}

void Input::QueuePointerDown(int pointer_id, Vec2 position) {
  // The key is a filler here; BeginFrame latches keys for kKeyDown events alone.
  queued_.push_back({InputEvent::Type::kPointerDown, pointer_id, position, Key::kBack});
}

void Input::QueuePointerUp(int pointer_id, Vec2 position) {
  queued_.push_back({InputEvent::Type::kPointerUp, pointer_id, position, Key::kBack});
}

void Input::QueueKeyDown(Key key) {
  queued_.push_back({InputEvent::Type::kKeyDown, 0, {}, key});
}

void Input::QueueText(std::string_view utf8) {
  // Text entry is checked on queueing, so text already queued is still delivered if entry closes
  // before the next frame.
  if (text_entry_ && !utf8.empty())
    queued_.push_back({.type = InputEvent::Type::kText, .text = std::string(utf8)});
}

void Input::QueueTextErase() {
  if (text_entry_)
    queued_.push_back({.type = InputEvent::Type::kTextErase});
}

void Input::QueueTextEnter() {
  if (text_entry_)
    queued_.push_back({.type = InputEvent::Type::kTextEnter});
}

bool Input::IsPointerDown(int pointer_id) const {
  return std::find(down_.begin(), down_.end(), pointer_id) != down_.end();
}

std::vector<InputEvent> Input::BeginFrame() {
  latched_.fill(false);
  typed_.clear();
  std::vector<InputEvent> events;
  // The swap empties the queue, so anything queued from here on waits for the next frame.
  events.swap(queued_);
  for (const InputEvent& e : events) {
    switch (e.type) {
      case InputEvent::Type::kKeyDown:
        latched_[static_cast<int>(e.key)] = true;
        break;
      case InputEvent::Type::kPointerDown:
        // A repeated press without a release is held once, which keeps pointersDown a count of
        // distinct pointers.
        if (!IsPointerDown(e.pointerId))
          down_.push_back(e.pointerId);
        break;
      case InputEvent::Type::kPointerUp:
        std::erase(down_, e.pointerId);
        break;
      case InputEvent::Type::kText:
      case InputEvent::Type::kTextErase:
      case InputEvent::Type::kTextEnter:
        typed_.push_back(e);
        break;
    }
  }
  return events;
}

}  // namespace engine
