// Adding a player by a picture, and naming and removing one behind the gate.
#include "game/menus/player_picker.h"

#include <algorithm>

#include "game/menus/button_sound.h"
#include "game/shell/grown_up_gate.h"
#include "platform/engine/core/engine.h"

namespace {

// The player-visible words of the picker, in one place.
constexpr const char* kPickHeading = "Pick your animal";
constexpr const char* kFullHeading = "Six players already";
constexpr const char* kGiveName = "Give %s a name";
constexpr const char* kRename = "Rename %s";
constexpr const char* kRemove = "Remove ";
constexpr const char* kEmpty = "Clear the scores of ";
constexpr const char* kRemoveQuestion = "Remove this player\nand all of their scores?";
constexpr const char* kEmptyQuestion = "Clear all the scores\nof this player?";

std::string Fill(const char* pattern, const std::string& name) {
  std::string text = pattern;
  if (const std::size_t at = text.find("%s"); at != std::string::npos)
    text.replace(at, 2, name);
  return text;
}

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
    label->text = players->full() ? kFullHeading : kPickHeading;
  const Player& current = players->current();
  if (engine::TextLabel* label = nameLabel.get())
    label->text = Fill(current.name.empty() ? kGiveName : kRename, players->NameOf(current));
  if (engine::TextLabel* label = removeLabel.get())
    label->text = (current.id == Players::kFirst ? kEmpty : kRemove) + players->NameOf(current);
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
      label->text = current.id == Players::kFirst ? kEmptyQuestion : kRemoveQuestion;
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
