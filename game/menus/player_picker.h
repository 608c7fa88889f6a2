// The player picker over the home screen: the animals nobody has yet, one tap to add a player
// with that picture, and, behind the grown-up gate, naming the current player and (after a
// confirmation) removing them (player one is emptied instead).
#pragma once

#include <array>
#include <functional>

#include "game/gameplay/players.h"
#include "game/menus/name_entry.h"
#include "platform/engine/core/component.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/object_ref.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text_label.h"

class PlayerPicker : public engine::Component {
 public:
  engine::Ref<engine::GameObject> shown;  // shade, card and buttons
  std::array<engine::Ref<engine::Button>, kPlayerAnimals.size()> animals;
  engine::Ref<engine::TextLabel> heading;
  engine::Ref<engine::TextLabel> nameLabel;
  engine::Ref<NameEntry> nameEntry;
  engine::Ref<engine::Button> removeButton;
  engine::Ref<engine::TextLabel> removeLabel;
  engine::Ref<engine::GameObject> confirm;  // the question before a removal
  engine::Ref<engine::TextLabel> confirmName;
  engine::Ref<engine::TextLabel> confirmText;
  // Runs after every change of the players, so the home row shows it.
  std::function<void()> onChanged;

  void OnCreated() override;
  void OnFrame() override;

  void Open();
  void Close();
  bool open() const;
  bool naming() const;

  void PickAnimal(int picture);
  // Asks a grown-up, then for the current player's name.
  void AskName();
  // Asks a grown-up, then whether to remove the current player.
  void AskRemove();
  void AnswerRemove(bool remove);

 private:
  void Changed();
};
