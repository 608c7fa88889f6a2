// The row of players, the picker with its name entry, and the gate: objects, layout, art
// names and words.
#include "game/scene/player_panels.h"

#include <string>

#include "game/gameplay/players.h"
#include "game/menus/home_panel.h"
#include "game/menus/name_entry.h"
#include "game/menus/player_picker.h"
#include "game/scene/layout.h"
#include "game/shell/grown_up_gate.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text_label.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using layout::ArtButton;
using layout::ButtonOn;
using layout::Centred;
using layout::kCream;
using layout::kInk;
using layout::Label;
using layout::Picture;
using layout::Stretched;
using layout::WordLabel;

// The player-visible words of these screens, in one place.
// TRANSLATORS: the heading of the sum a grown-up answers before the game leaves for the web or
// removes a player.
constexpr const char* kGateHeading = N_("Ask a grown-up");
// TRANSLATORS: the answers to "Remove Fox and all of their scores?".
constexpr const char* kYes = N_("Yes");
constexpr const char* kNo = N_("No");
constexpr const char* kNameHeading = N_("Type a name");
// TRANSLATORS: the name box's buttons: keep the typed name, or leave it as it was.
constexpr const char* kOk = N_("OK");
constexpr const char* kCancel = N_("Cancel");

constexpr float kRowY = 850.0f;
// A card's heading stays clear of the close button in the card's corner.
constexpr Vec2 kHeadingSize{600, 150};
constexpr Vec2 kSlot{140, 140};
constexpr Vec2 kRing{164, 164};
const Color kShade = Color::FromBytes(20, 30, 20, 170);
const Color kRingColour = Color::FromBytes(255, 210, 74);
const Color kWordButton = Color::FromBytes(234, 90, 72);
const Color kFieldColour = Color::FromBytes(255, 255, 255);

// A dimmed backdrop over the whole screen that takes every press; a press on it cancels.
template <class Handler>
GameObject& Shade(GameObject& parent, Handler cancel) {
  GameObject& shade = Stretched(parent, "Shade");
  shade.AddComponent<engine::Image>().color = kShade;
  ButtonOn(shade, cancel);
  return shade;
}

// The part of a pop-up under `root` that shows and hides (kept in `shown`): the shade, which
// cancels, and on it a card of `size`, which is returned.
template <class Handler>
GameObject& ShadedCard(GameObject& root, const SceneAssets& assets, Vec2 size,
                       engine::Ref<GameObject>& shown, Handler cancel) {
  GameObject& part = Stretched(root, "Shown");
  shown = part.ref();
  Shade(part, cancel);
  GameObject& card = Centred(part, "Card", {0, 0}, size);
  Picture(card, assets.Loose("settings-card"), false);
  return card;
}

// A plain coloured button with a word on it: the words stay out of the art.
template <class Handler>
engine::Button& WordButton(GameObject& parent, const char* name, Vec2 at, Vec2 size,
                           engine::TextLabel** label, Handler handler) {
  GameObject& button = Centred(parent, name, at, size);
  button.AddComponent<engine::Image>().color = kWordButton;
  engine::TextLabel& word = Label(Stretched(button, "Text"), 56, kCream);
  word.overflow = engine::TextOverflow::kShrink;
  if (label != nullptr)
    *label = &word;
  return ButtonOn(button, handler);
}

// The name entry over the picker: the player's animal, the box the name is typed into, who
// they are without a name, and OK and Cancel.
NameEntry& BuildNameEntry(GameObject& parent, const SceneAssets& assets) {
  GameObject& root = Stretched(parent, "NameEntry");
  auto& entry = root.AddComponent<NameEntry>();
  GameObject& card =
      ShadedCard(root, assets, {900, 860}, entry.shown, [&entry] { entry.Cancel(); });
  WordLabel(Centred(card, "Heading", {0, 320}, {640, 120}), 80, kInk, kNameHeading);
  GameObject& face = Centred(card, "Picture", {0, 170}, {160, 160});
  auto& face_image = face.AddComponent<engine::Image>();
  face_image.raycastTarget = false;
  entry.picture = engine::MakeRef(face_image);
  GameObject& box = Centred(card, "Field", {0, 0}, {780, 130});
  box.AddComponent<engine::Image>().color = kFieldColour;
  // The whole name stays in view as it grows: the letters shrink to fit the box.
  engine::TextLabel& field =
      Label(layout::Place(box, "Text", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -20}), 64, kInk);
  field.overflow = engine::TextOverflow::kShrink;
  entry.field = engine::MakeRef(field);
  engine::TextLabel& hint = Label(Centred(card, "Hint", {0, -125}, {760, 70}), 44, kInk);
  hint.overflow = engine::TextOverflow::kShrink;
  entry.hint = engine::MakeRef(hint);
  engine::TextLabel* cancel = nullptr;
  engine::TextLabel* ok = nullptr;
  WordButton(card, "ButtonCancel", {-190, -280}, {300, 130}, &cancel, [&entry] { entry.Cancel(); });
  WordButton(card, "ButtonOk", {190, -280}, {300, 130}, &ok, [&entry] { entry.Keep(); });
  SetWords(*cancel, kCancel);
  SetWords(*ok, kOk);
  return entry;
}

}  // namespace

void BuildPlayerRow(GameObject& panel, HomePanel& home, const SceneAssets& assets) {
  GameObject& row = Centred(panel, "PlayerRow", {0, kRowY}, {1080, 180});
  for (std::size_t i = 0; i < Players::kMaxPlayers; ++i) {
    GameObject& slot = Centred(row, ("Player" + std::to_string(i + 1)).c_str(), {0, 0}, kRing);
    // The ring is a disc behind the picture, gold around the current player only.
    auto& ring = slot.AddComponent<engine::Image>();
    ring.sprite = assets.Loose("player-ring");
    ring.color = kRingColour;
    GameObject& picture = Centred(slot, "Picture", {0, 0}, kSlot);
    auto& image = picture.AddComponent<engine::Image>();
    image.raycastTarget = false;
    // A screen's focus lands on its own choices (PLAY), not on the row of players above them.
    ButtonOn(slot, [&home, i] { home.OnClick_PlayerSlot(i); }).focusOnArrival = false;
    home.playerSlots.push_back(
        {.object = slot.ref(), .ring = engine::MakeRef(ring), .picture = engine::MakeRef(image)});
  }
  GameObject& plus = Centred(row, "AddPlayer", {0, 0}, kSlot);
  ArtButton(plus, assets.Loose("btn-add-player"), "+", 80);
  ButtonOn(plus, [&home] { home.OnClick_AddPlayer(); }).focusOnArrival = false;
  home.addPlayer = plus.ref();
  engine::TextLabel& name = Label(Centred(panel, "PlayerName", {0, -375}, {800, 90}), 60, kInk);
  name.overflow = engine::TextOverflow::kEllipsis;
  name.outlineColor = kCream;
  name.outlineWidth = 8.0f;
  home.playerName = engine::MakeRef(name);
}

GameObject& BuildPlayerPicker(GameObject& canvas, HomePanel& home, const SceneAssets& assets) {
  GameObject& root = Stretched(canvas, "PlayerPicker");
  auto& picker = root.AddComponent<PlayerPicker>();
  GameObject& card =
      ShadedCard(root, assets, {900, 1100}, picker.shown, [&picker] { picker.Close(); });
  GameObject& shown = *picker.shown.get();
  engine::TextLabel& heading = Label(Centred(card, "Heading", {0, 420}, kHeadingSize), 80, kInk);
  heading.overflow = engine::TextOverflow::kShrink;
  picker.heading = engine::MakeRef(heading);
  for (std::size_t i = 0; i < kPlayerAnimals.size(); ++i) {
    const Vec2 at{-260.0f + 260.0f * static_cast<float>(i % 3), 210.0f - 260.0f * (i / 3)};
    GameObject& animal = Centred(card, kPlayerAnimals[i].name, at, {220, 220});
    Picture(animal, assets.Loose(Players::SpriteOf(static_cast<int>(i))), false);
    picker.animals[i] =
        engine::MakeRef(ButtonOn(animal, [&picker, i] { picker.PickAnimal(static_cast<int>(i)); }));
  }
  engine::TextLabel* name = nullptr;
  WordButton(card, "ButtonName", {0, -290}, {640, 120}, &name, [&picker] { picker.AskName(); });
  name->overflow = engine::TextOverflow::kEllipsis;
  picker.nameLabel = engine::MakeRef(*name);
  engine::TextLabel* remove = nullptr;
  picker.removeButton = engine::MakeRef(WordButton(card, "ButtonRemove", {0, -430}, {640, 120},
                                                   &remove, [&picker] { picker.AskRemove(); }));
  remove->overflow = engine::TextOverflow::kEllipsis;
  picker.removeLabel = engine::MakeRef(*remove);
  GameObject& close =
      layout::Place(card, "ButtonClose", {1, 1}, {1, 1}, {0.5f, 0.5f}, {-70, -70}, {140, 140});
  ArtButton(close, assets.Loose("btn-close"), "X", 60);
  ButtonOn(close, [&picker] { picker.Close(); });

  GameObject& confirm = Stretched(shown, "Confirm");
  Shade(confirm, [&picker] { picker.AnswerRemove(false); });
  GameObject& box = Centred(confirm, "Card", {0, 0}, {840, 640});
  Picture(box, assets.Loose("settings-card"), false);
  // The player's name heads the card, on its own line, so a long one leaves the question legible.
  engine::TextLabel& whom = Label(Centred(box, "Name", {0, 235}, {640, 120}), 72, kInk);
  whom.overflow = engine::TextOverflow::kEllipsis;
  picker.confirmName = engine::MakeRef(whom);
  engine::TextLabel& question = Label(Centred(box, "Question", {0, 20}, {720, 220}), 60, kInk);
  question.overflow = engine::TextOverflow::kWrap;
  picker.confirmText = engine::MakeRef(question);
  engine::TextLabel* yes = nullptr;
  engine::TextLabel* no = nullptr;
  WordButton(box, "ButtonYes", {-190, -200}, {300, 130}, &yes,
             [&picker] { picker.AnswerRemove(true); });
  WordButton(box, "ButtonNo", {190, -200}, {300, 130}, &no,
             [&picker] { picker.AnswerRemove(false); });
  SetWords(*yes, kYes);
  SetWords(*no, kNo);
  picker.confirm = confirm.ref();
  NameEntry& entry = BuildNameEntry(shown, assets);
  entry.onNamed = [&picker] {
    if (picker.onChanged)
      picker.onChanged();
    picker.Close();
  };
  picker.nameEntry = engine::MakeRef(entry);
  picker.onChanged = [&home] { home.RefreshPlayers(); };
  home.picker = engine::MakeRef(picker);
  return root;
}

GameObject& BuildGrownUpGate(GameObject& canvas, const SceneAssets& assets) {
  GameObject& root = Stretched(canvas, "GrownUpGate");
  auto& gate = root.AddComponent<GrownUpGate>();
  GameObject& card = ShadedCard(root, assets, {900, 1100}, gate.card, [&gate] { gate.Cancel(); });
  layout::WordLabel(Centred(card, "Heading", {0, 420}, kHeadingSize), 80, kInk, kGateHeading);
  engine::TextLabel& question = Label(Centred(card, "Question", {0, 230}, {780, 200}), 64, kInk);
  // Numbers written out make long questions: two lines before any shrinking.
  question.overflow = engine::TextOverflow::kWrap;
  gate.question = engine::MakeRef(question);
  gate.answer = engine::MakeRef(Label(Centred(card, "Answer", {0, 70}, {400, 120}), 90, kInk));
  for (int digit = 0; digit <= 9; ++digit) {
    const int column = (digit + 9) % 10 % 5;  // 1 2 3 4 5 / 6 7 8 9 0
    const int line = (digit + 9) % 10 / 5;
    const Vec2 at{-320.0f + 160.0f * static_cast<float>(column), -110.0f - 170.0f * line};
    const std::string name = "Digit" + std::to_string(digit);
    GameObject& key = Centred(card, name.c_str(), at, {150, 150});
    Picture(key, assets.Loose("btn-key"), false);
    Label(Stretched(key, "Text"), 76, kInk).text = std::to_string(digit);
    ButtonOn(key, [&gate, digit] { gate.PressDigit(digit); });
  }
  GameObject& close =
      layout::Place(card, "ButtonClose", {1, 1}, {1, 1}, {0.5f, 0.5f}, {-70, -70}, {140, 140});
  ArtButton(close, assets.Loose("btn-close"), "X", 60);
  ButtonOn(close, [&gate] { gate.Cancel(); });
  return root;
}
