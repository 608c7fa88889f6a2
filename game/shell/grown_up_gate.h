// The grown-up gate in front of everything that leaves the game or changes the players: a sum
// written out in words, answered with number buttons. A reader of nine can do it; a small
// child tapping at random cannot: one wrong digit closes the gate, and a tap beside the card,
// the close button or the back key cancels it. Only menus ask for it, never a game.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/engine/core/component.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/object_ref.h"
#include "platform/engine/ui/text_label.h"

class GrownUpGate : public engine::Component {
 public:
  static GrownUpGate* Instance();
  // Opens the gate for `purpose` (the event log's name for what waits behind it); `on_pass`
  // runs once the answer is right. Without a gate in the scene nothing passes.
  static void Ask(std::string_view purpose, std::function<void()> on_pass);
  static bool IsOpen();

  // The question in the language in use, its addends written out: "What is twenty-three plus
  // fourteen?". The gate's addends are from 11 to 48; others are taken as the nearest of those.
  static std::string QuestionFor(int a, int b);

  engine::Ref<engine::GameObject> card;  // the shown part: shade, card and buttons
  engine::Ref<engine::TextLabel> question;
  engine::Ref<engine::TextLabel> answer;

  void OnCreated() override;
  void OnFrame() override;

  void Open(std::string_view purpose, std::function<void()> on_pass);
  void PressDigit(int digit);
  void Cancel();

  bool open() const { return open_; }
  int expected() const { return first_ + second_; }
  const std::string& purpose() const { return purpose_; }

 private:
  void Close(bool passed);
  void ShowAnswer();

  bool open_ = false;
  int first_ = 0;
  int second_ = 0;
  std::string typed_;
  std::string purpose_;
  std::function<void()> on_pass_;
};
