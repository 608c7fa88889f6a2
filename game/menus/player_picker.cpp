// Adding a player by a picture, and naming and removing one behind the gate.
#include "game/menus/player_picker.h"

#include <algorithm>

#include "game/menus/button_sound.h"
#include "game/shell/grown_up_gate.h"
#include "game/shell/words.h"
#include "platform/engine/core/engine.h"

namespace {

// The player-visible words of the picker, in one place; %s is the current player's name.
constexpr const char* kPickHeading = N_("Pick your animal");
constexpr const char* kFullHeading = N_("Six players already");
// TRANSLATORS: the picker's button that opens the grown-up's name box for the current player.
constexpr const char* kGiveName = N_("Give %s a name");
constexpr const char* kRename = N_("Rename %s");
// TRANSLATORS: the picker's button that removes the current player, "Remove Fox".
constexpr const char* kRemove = N_("Remove %s");
// TRANSLATORS: the same button for the first player, who stays and loses only the scores.
constexpr const char* kEmpty = N_("Clear the scores of %s");
// TRANSLATORS: asked after the grown-up gate, under the player's name, answered by Yes or No.
constexpr const char* kRemoveQuestion = N_("Remove this player and all of their scores?");
constexpr const char* kEmptyQuestion = N_("Clear all the scores of this player?");

}  // namespace

void PlayerPicker::OnCreated() {
  if (engine::GameObject* object = shown.get())
    object->SetActive(false);
}

bool PlayerPicker::open() const {
  const engine::GameObject* object = shown.get();
  return object != nullptr && object->activeSelf();
}

void PlayerPicker::Open() {
  const Players* players = Players::Instance();
  if (players == nullptr)
    return;
  const std::vector<int> free = players->FreePictures();
  for (std::size_t i = 0; i < animals.size(); ++i) {
    engine::Button* button = animals[i].get();
    if (button == nullptr)
      continue;
    const bool available =
        !players->full() && std::find(free.begin(), free.end(), static_cast<int>(i)) != free.end();
    button->interactable = available;
    if (auto* image = button->gameObject().GetComponent<engine::Image>())
      image->color = engine::Color{1, 1, 1, available ? 1.0f : 0.25f};
  }
  if (engine::TextLabel* label = heading.get())
    label->text = Translate(players->full() ? kFullHeading : kPickHeading);
  const Player& current = players->current();
  if (engine::TextLabel* label = nameLabel.get())
    label->text =
        Fill(Translate(current.name.empty() ? kGiveName : kRename), {players->NameOf(current)});
  if (engine::TextLabel* label = removeLabel.get())
    label->text = Fill(Translate(current.id == Players::kFirst ? kEmpty : kRemove),
                       {players->NameOf(current)});
  if (engine::GameObject* object = confirm.get())
    object->SetActive(false);
  if (engine::GameObject* object = shown.get())
    object->SetActive(true);
}

void PlayerPicker::Close() {
  if (engine::GameObject* object = shown.get())
    object->SetActive(false);
}

void PlayerPicker::PickAnimal(int picture) {
  PlayButtonSound();
  if (Players* players = Players::Instance()) {
    if (players->Add(picture))
      Changed();
  }
  Close();
}

bool PlayerPicker::naming() const {
  const NameEntry* entry = nameEntry.get();
  return entry != nullptr && entry->open();
}

void PlayerPicker::AskName() {
  PlayButtonSound();
  GrownUpGate::Ask("name_player", [this] {
    const Players* players = Players::Instance();
    if (NameEntry* entry = nameEntry.get(); entry != nullptr && players != nullptr)
      entry->Open(players->current().id);
  });
}

void PlayerPicker::AskRemove() {
  PlayButtonSound();
  GrownUpGate::Ask("remove_player", [this] {
    const Players* players = Players::Instance();
    if (players == nullptr)
      return;
    const Player& current = players->current();
    if (engine::TextLabel* label = confirmName.get())
      label->text = players->NameOf(current);
    if (engine::TextLabel* label = confirmText.get())
      label->text = Translate(current.id == Players::kFirst ? kEmptyQuestion : kRemoveQuestion);
    if (engine::GameObject* object = confirm.get())
      object->SetActive(true);
  });
}

void PlayerPicker::AnswerRemove(bool remove) {
  PlayButtonSound();
  if (engine::GameObject* object = confirm.get())
    object->SetActive(false);
  if (!remove)
    return;
  if (Players* players = Players::Instance())
    players->Remove(players->current().id);
  Changed();
  Close();
}

void PlayerPicker::Changed() {
  if (onChanged)
    onChanged();
}

void PlayerPicker::OnFrame() {
  if (open() && !GrownUpGate::IsOpen() && !naming() &&
      engine::Engine::Current().input().backKeyDown())
    Close();
}
