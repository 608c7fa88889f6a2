// Input as the game sees it: pointer presses and releases (several pointers at once), the back
// key, the keys that move and press the keyboard focus, and a few letter keys, latched for one
// frame, and, while a text entry asks for it, the text typed on the keyboard. Backends and tests
// queue raw events; the engine delivers them at the input step of the next frame.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/core/math.h"

namespace engine {

// kBackTab is Shift+Tab.
enum class Key {
  kBack,
  kA,
  kS,
  kD,
  kF11,
  kTab,
  kBackTab,
  kUp,
  kDown,
  kLeft,
  kRight,
  kEnter,
  kSpace,
  kCount
};

// The key's name in scripts and recordings ("back", "tab", "shift+tab", "enter", ...), and back;
// an unknown name gives none.
std::string_view KeyName(Key key);
std::optional<Key> KeyFromName(std::string_view name);

struct InputEvent {
  // kText carries typed text; kTextErase (Backspace) and kTextEnter (Enter) are the two keys a
  // text entry acts on. They come apart from the keys above, only while text entry is on.
  enum class Type { kPointerDown, kPointerUp, kKeyDown, kText, kTextErase, kTextEnter };
  Type type;
  int pointerId = 0;
  Vec2 position;  // screen pixels, origin bottom left
  Key key = Key::kBack;
  std::string text;  // kText: UTF-8, as the keyboard gave it
};

class Input {
 public:
  void QueuePointerDown(int pointer_id, Vec2 position);
  void QueuePointerUp(int pointer_id, Vec2 position);
  void QueueKeyDown(Key key);
  void QueueText(std::string_view utf8);
  void QueueTextErase();
  void QueueTextEnter();

  // Whether a text entry is open: backends then turn the keyboard's typing into text events
  // (and start the desktop's input method). Text that comes while it is off is dropped.
  void SetTextEntry(bool on) { text_entry_ = on; }
  bool textEntry() const { return text_entry_; }
  // This frame's text events, in the order they were typed.
  const std::vector<InputEvent>& typed() const { return typed_; }

  // True when the key went down in this frame.
  bool GetKeyDown(Key key) const { return latched_[static_cast<int>(key)]; }
  bool backKeyDown() const { return GetKeyDown(Key::kBack); }
  bool IsPointerDown(int pointer_id) const;
  std::size_t pointersDown() const { return down_.size(); }

  // The events waiting for the next frame.
  const std::vector<InputEvent>& queued() const { return queued_; }

  // Frame step 3: clears last frame's latches and hands over the queued events in order
  // (latching keys and tracking held pointers as it goes).
  std::vector<InputEvent> BeginFrame();

 private:
  std::vector<InputEvent> queued_;
  std::vector<InputEvent> typed_;
  std::vector<int> down_;
  std::array<bool, static_cast<int>(Key::kCount)> latched_{};
  bool text_entry_ = false;
};

}  // namespace engine
