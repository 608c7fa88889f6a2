// Naming a player, behind the grown-up gate: a box the grown-up types a name into with the
// keyboard. Backspace takes back the last character, Enter or OK keeps the name, the back key,
// Cancel or a tap beside the card leave it as it was. A name kept empty calls the player by
// their animal's name again.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/engine/core/component.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/object_ref.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text_label.h"

class NameEntry : public engine::Component {
 public:
  engine::Ref<engine::GameObject> shown;  // shade, card, box and buttons
  engine::Ref<engine::TextLabel> field;   // what is typed, with the caret
  engine::Ref<engine::TextLabel> hint;    // who the player is without a name
  engine::Ref<engine::Image> picture;     // the player's animal
  // Runs after a name was kept.
  std::function<void()> onNamed;

  void OnCreated() override;
  // This frame's typing, then the back key.
  void OnFrame() override;
  // Text entry stops with the entry, however it goes away.
  void OnDeactivated() override;

  // Opens for player `id`, with their own name (if they have one) to edit.
  void Open(int id);
  void Type(std::string_view text);
  void Erase();
  void Keep();
  void Cancel();

  bool open() const;
  const std::string& typed() const { return typed_; }

 private:
  void Close();
  void Show();

  int player_ = 0;
  std::string typed_;
};
