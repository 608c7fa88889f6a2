// The row of players, the picker and the gate: objects, layout, art names and words.
#include "game/scene/player_panels.h"

#include <string>

#include "game/gameplay/players.h"
#include "game/menus/home_panel.h"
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

// The player-visible words of these screens, in one place.
// TRANSLATORS: the heading of the sum a grown-up answers before the game leaves for the web or
// removes a player.
constexpr const char* kGateHeading = N_("Ask a grown-up");
// TRANSLATORS: the answers to "Remove Fox and all of their scores?".
constexpr const char* kYes = N_("Yes");
constexpr const char* kNo = N_("No");

constexpr float kRowY = 850.0f;
// A card's heading stays clear of the close button in the card's corner.
constexpr Vec2 kHeadingSize{600, 150};
constexpr Vec2 kSlot{140, 140};
constexpr Vec2 kRing{164, 164};
const Color kShade = Color::FromBytes(20, 30, 20, 170);
const Color kRingColour = Color::FromBytes(255, 210, 74);
const Color kWordButton = Color::FromBytes(234, 90, 72);

// A dimmed backdrop over the whole screen that takes every press; a press on it cancels.
template <class Handler>
GameObject& Shade(GameObject& parent, Handler cancel) {
  GameObject& shade = Stretched(parent, "Shade");
  shade.AddComponent<engine::Image>().color = kShade;
  ButtonOn(shade, cancel);
  return shade;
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
  name.overflow = engine::TextOverflow::kShrink;
  name.outlineColor = kCream;
  name.outlineWidth = 8.0f;
  home.playerName = engine::MakeRef(name);
}

GameObject& BuildPlayerPicker(GameObject& canvas, HomePanel& home, const SceneAssets& assets) {
  GameObject& root = Stretched(canvas, "PlayerPicker");
  auto& picker = root.AddComponent<PlayerPicker>();
  GameObject& shown = Stretched(root, "Shown");
  picker.shown = shown.ref();
  Shade(shown, [&picker] { picker.Close(); });
  GameObject& card = Centred(shown, "Card", {0, 0}, {900, 1100});
  Picture(card, assets.Loose("settings-card"), false);
  engine::TextLabel& heading = Label(Centred(card, "Heading", {0, 420}, kHeadingSize), 80, kInk);
  heading.overflow = engine::TextOverflow::kShrink;
  picker.heading = engine::MakeRef(heading);
  for (std::size_t i = 0; i < kPlayerAnimals.size(); ++i) {
    const Vec2 at{-260.0f + 260.0f * static_cast<float>(i % 3), 170.0f - 260.0f * (i / 3)};
    GameObject& animal = Centred(card, kPlayerAnimals[i].name, at, {220, 220});
    Picture(animal, assets.Loose(Players::SpriteOf(static_cast<int>(i))), false);
    picker.animals[i] =
        engine::MakeRef(ButtonOn(animal, [&picker, i] { picker.PickAnimal(static_cast<int>(i)); }));
  }
  engine::TextLabel* remove = nullptr;
  picker.removeButton = engine::MakeRef(WordButton(card, "ButtonRemove", {0, -370}, {640, 120},
                                                   &remove, [&picker] { picker.AskRemove(); }));
  picker.removeLabel = engine::MakeRef(*remove);
  GameObject& close =
      layout::Place(card, "ButtonClose", {1, 1}, {1, 1}, {0.5f, 0.5f}, {-70, -70}, {140, 140});
  ArtButton(close, assets.Loose("btn-close"), "X", 60);
  ButtonOn(close, [&picker] { picker.Close(); });

  GameObject& confirm = Stretched(shown, "Confirm");
  Shade(confirm, [&picker] { picker.AnswerRemove(false); });
  GameObject& box = Centred(confirm, "Card", {0, 0}, {840, 640});
  Picture(box, assets.Loose("settings-card"), false);
  engine::TextLabel& question = Label(Centred(box, "Question", {0, 30}, {720, 240}), 60, kInk);
  // The question names the player: it breaks into lines rather than shrinking to one.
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
  picker.onChanged = [&home] { home.RefreshPlayers(); };
  home.picker = engine::MakeRef(picker);
  return root;
}

GameObject& BuildGrownUpGate(GameObject& canvas, const SceneAssets& assets) {
  GameObject& root = Stretched(canvas, "GrownUpGate");
  auto& gate = root.AddComponent<GrownUpGate>();
  GameObject& shown = Stretched(root, "Shown");
  gate.card = shown.ref();
  Shade(shown, [&gate] { gate.Cancel(); });
  GameObject& card = Centred(shown, "Card", {0, 0}, {900, 1100});
  Picture(card, assets.Loose("settings-card"), false);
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
