// The typed name, cleaned as it grows, and keeping it.
#include "game/menus/name_entry.h"

#include "game/gameplay/players.h"
#include "game/menus/button_sound.h"
#include "game/shell/words.h"
#include "platform/engine/core/engine.h"
#include "platform/sdk/games/player_name.h"

namespace {

// The player-visible words of the entry, in one place.
constexpr const char* kCaret = "|";
// TRANSLATORS: the hint under the name box; %s is the animal's name the player keeps.
constexpr const char* kHint = N_("Left empty, the name is %s");

engine::Input& Keyboard() {
  return engine::Engine::Current().input();
}

}  // namespace

void NameEntry::OnCreated() {
  if (engine::GameObject* object = shown.get())
    object->SetActive(false);
}

bool NameEntry::open() const {
  const engine::GameObject* object = shown.get();
  return object != nullptr && object->activeSelf();
}

void NameEntry::Open(int id) {
  const Players* players = Players::Instance();
  const Player* player = players != nullptr ? players->Find(id) : nullptr;
  if (player == nullptr)
    return;
  player_ = id;
  typed_ = player->name;
  if (engine::TextLabel* label = hint.get())
    label->text = Fill(Translate(kHint), {Players::AnimalNameOf(*player)});
  if (engine::Image* image = picture.get())
    image->sprite = players->PictureOf(*player);
  Show();
  if (engine::GameObject* object = shown.get())
    object->SetActive(true);
  Keyboard().SetTextEntry(true);
}

void NameEntry::Show() {
  if (engine::TextLabel* label = field.get())
    label->text = typed_ + kCaret;
}

// The name is cleaned as it is typed, so what the box shows is what is kept (and nothing
// past the longest name is taken).
void NameEntry::Type(std::string_view text) {
  typed_ = games::CleanTypedPlayerName(typed_ + std::string(text));
  Show();
}

// Takes back one character (a code point: the typed name is always whole UTF-8).
void NameEntry::Erase() {
  while (!typed_.empty() && (static_cast<unsigned char>(typed_.back()) & 0xC0) == 0x80)
    typed_.pop_back();
  if (!typed_.empty())
    typed_.pop_back();
  Show();
}

void NameEntry::Keep() {
  if (!open())
    return;
  PlayButtonSound();
  if (Players* players = Players::Instance())
    players->Name(player_, typed_);
  Close();
  if (onNamed)
    onNamed();
}

void NameEntry::Cancel() {
  if (!open())
    return;
  PlayButtonSound();
  Close();
}

void NameEntry::Close() {
  typed_.clear();
  if (engine::GameObject* object = shown.get())
    object->SetActive(false);
  Keyboard().SetTextEntry(false);
}

void NameEntry::OnDeactivated() {
  if (open())
    Close();
}

void NameEntry::OnFrame() {
  if (!open())
    return;
  for (const engine::InputEvent& e : Keyboard().typed()) {
    switch (e.type) {
      case engine::InputEvent::Type::kText:
        Type(e.text);
        break;
      case engine::InputEvent::Type::kTextErase:
        Erase();
        break;
      case engine::InputEvent::Type::kTextEnter:
        Keep();
        return;
      default:
        break;
    }
  }
  if (Keyboard().backKeyDown())
    Cancel();
}
