// The mode chooser and the selection page: objects, layout, art names and scene values.
#include "game/scene/menu_panels.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/menus/modes_panel.h"
#include "game/menus/select_elements.h"
#include "game/menus/selection_page.h"
#include "game/scene/art_words.h"
#include "game/scene/layout.h"
#include "game/shell/enum_names.h"
#include "game/shell/words.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text_label.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;

using layout::kInk;
// The colour layout::Picture gives an image without art, for the images here that are added
// without Picture.
const Color kSoftBlock = Color::FromBytes(255, 255, 255, 90);

using layout::ArtButton;
using layout::Backdrop;
using layout::ButtonOn;
using layout::Centred;
using layout::Label;
using layout::Picture;
using layout::Place;
using layout::Stretched;

// Lives only for the one call that builds a panel. The handlers capture the panel's component, not
// the builder, so they go on working after it is gone.
class MenuBuilder {
 public:
  explicit MenuBuilder(const SceneAssets& assets) : assets_(assets) {}

  GameObject& Modes(GameObject& canvas) {
    GameObject& panel = Stretched(canvas, "ModesPanel");
    auto& modes = panel.AddComponent<ModesPanel>();
    Backdrop(panel, assets_.Loose("menu-background"));
    layout::WordLabel(Centred(panel, "Heading", {0, 620}, {900, 160}), 100, kInk,
                      N_("Choose a game"));
    struct Entry {
      const char* name;
      const char* sprite;
      const char* word;
      Color rim;
      float y;
      // Each entry names its own handler, so a new mode needs one more line in the table and no
      // branch in the loop.
      void (ModesPanel::*handler)();
    };
    const Entry entries[] = {
        {"ButtonTimeMode", "btn-mode-time", N_("TIME"), art_words::kBlueRim, 300,
         &ModesPanel::OnClick_TimeMode},
        {"ButtonSurvivalMode", "btn-mode-survival", N_("SURVIVAL"), art_words::kOrangeRim, 0,
         &ModesPanel::OnClick_SurvivalMode},
        {"ButtonKidMode", "btn-mode-kids", N_("KIDS"), art_words::kPurpleRim, -300,
         &ModesPanel::OnClick_KidMode},
    };
    for (const Entry& e : entries) {
      // Rects 260 high and 300 apart leave 40 between the buttons.
      GameObject& button = Centred(panel, e.name, {0, e.y}, {760, 260});
      Picture(button, assets_.Loose(e.sprite));
      layout::ArtWord(button, e.word, art_words::Mode(e.rim));
      // `e` ends with the loop, so the member pointer is copied into the handler; only the
      // component is held by reference.
      ButtonOn(button, [&modes, handler = e.handler] { (modes.*handler)(); });
    }
    NoArrivalFocus(ButtonOn(BackButton(panel), [&modes] { modes.OnCLick_ButtonBack(); }));
    return panel;
  }

  GameObject& Selection(GameObject& canvas) {
    GameObject& panel = Stretched(canvas, "SelectionPage");
    auto& page = panel.AddComponent<SelectionPage>();
    Backdrop(panel, assets_.Loose("menu-background"));
    // Each row holds both modes' lists and picks one on every activation, from the game type.
    Row(panel, "RowBackground", ELementType::bg, 500, N_("Background"));
    // The rows are 380 high and 440 apart, which leaves 60 between them. The music row ends at
    // -570 and the start button's rect begins at -600, so moving one row means checking its
    // neighbours.
    Row(panel, "RowFood", ELementType::food, 60, N_("Food"));
    Row(panel, "RowMusic", ELementType::music, -380, N_("Music"));
    GameObject& start = Centred(panel, "ButtonStart", {0, -700}, {500, 200});
    Picture(start, assets_.Loose("btn-start"));
    layout::ArtWord(start, N_("START"), art_words::Pill(500));
    ButtonOn(start, [&page] { page.OnClick_ButtonStart(); });
    NoArrivalFocus(ButtonOn(BackButton(panel), [&page] { page.OnCLick_ButtonBack(); }));
    return panel;
  }

 private:
  // "select-survivals-food-1" and on: the row pictures in the order the game loads its assets.
  // A missing picture keeps its place, so the numbers still match.
  std::vector<engine::SpriteRef> Thumbnails(std::string_view mode, std::string_view element) const {
    std::vector<engine::SpriteRef> list;
    for (int n = 1; n <= kChoicesPerElement; ++n) {
      list.push_back(assets_.Loose("select-" + std::string(mode) + "-" + std::string(element) +
                                   "-" + std::to_string(n)));
    }
    return list;
  }

  // Pinned to the panel's top left corner, 40 in and 60 down, so it stays there at any screen
  // shape. The caller adds the listener, as each screen has its own way back.
  GameObject& BackButton(GameObject& panel) const {
    GameObject& back = Place(panel, "ButtonBack", {0, 1}, {0, 1}, {0, 1}, {40, -60}, {180, 180});
    ArtButton(back, assets_.Loose("btn-back"), N_("Back"), 50);
    return back;
  }

  // Keys land on the screen's own choices; Escape is the way back.
  static void NoArrivalFocus(engine::Button& back) { back.focusOnArrival = false; }

  // Builds one row and hands its parts to a SelectElements, which does the choosing. `word` is
  // used only when the row's art is missing.
  void Row(GameObject& panel, const char* name, ELementType type, float y, const char* word) {
    GameObject& row = Centred(panel, name, {0, y}, {1000, 380});
    // The row sets the sprites of its backdrop and picture itself on activation; the soft
    // blocks only stand in when the art is missing.
    engine::Image& backdrop = row.AddComponent<engine::Image>();
    auto& chooser = row.AddComponent<SelectElements>();
    chooser.elementType = type;
    // Every row gets all three backdrops, whatever its type; `elementType` tells the component
    // which one is its own.
    chooser.BgBackGround = assets_.Loose("select-row-bg");
    chooser.FoodBackGround = assets_.Loose("select-row-food");
    chooser.MusicBackGround = assets_.Loose("select-row-music");
    // This name becomes part of the art names below and in Thumbnails, so it must read "bg",
    // "food" or "music", as in the names above.
    const std::string element(EnumName(type));
    if (!assets_.Loose("select-row-" + element)) {
      backdrop.color = kSoftBlock;
      layout::WordLabel(Place(row, "Name", {0, 1}, {0, 1}, {0, 1}, {30, -10}, {300, 70}), 50, kInk,
                        word);
    }

    auto& picture =
        Centred(row, "ElementImage", {0, -10}, {300, 300}).AddComponent<engine::Image>();
    picture.raycastTarget = false;
    // One picture, the first of the survival list, stands for the whole set when deciding on the
    // soft block.
    if (!assets_.Loose("select-survivals-" + element + "-1"))
      picture.color = kSoftBlock;
    chooser.elementImage = engine::MakeRef(picture);

    GameObject& left = Centred(row, "ButtonLeft", {-340, -10}, {140, 140});
    ArtButton(left, assets_.Loose("arrow-left"), "<", 80);
    // The arrows get no listener here; the chooser receives the buttons themselves.
    chooser.ButtonLeft = engine::MakeRef(left.AddComponent<engine::Button>());
    GameObject& right = Centred(row, "ButtonRight", {340, -10}, {140, 140});
    ArtButton(right, assets_.Loose("arrow-right"), ">", 80);
    chooser.ButtonRight = engine::MakeRef(right.AddComponent<engine::Button>());
    // Keys land on the start button; the arrows are a Tab or an arrow key away.
    chooser.ButtonLeft->focusOnArrival = false;
    chooser.ButtonRight->focusOnArrival = false;

    // Called on the spot to pick the pair of lists that belongs to `type`. The written return type
    // matters: it makes the pair hold references, so the assignments below fill the chooser's own
    // lists and not copies.
    auto lists =
        [&]() -> std::pair<std::vector<engine::SpriteRef>&, std::vector<engine::SpriteRef>&> {
      switch (type) {
        case ELementType::food:
          return {chooser.SurvivalFoodList, chooser.KidFoodList};
        case ELementType::music:
          return {chooser.SurvivalMusicList, chooser.KidMusicList};
        // Leaves the switch for the return after it, so every path gives back a pair.
        case ELementType::bg:
          break;
      }
      return {chooser.SurvivalBgList, chooser.KidBgList};
    }();
    // For the food row, SurvivalFoodList gets "select-survivals-food-1" to "-3" and KidFoodList
    // gets "select-kids-food-1" to "-3".
    lists.first = Thumbnails("survivals", element);
    lists.second = Thumbnails("kids", element);
  }

  // Holds for each element in both modes, so raising it asks for new art in all six lists.
  static constexpr int kChoicesPerElement = 3;
  const SceneAssets& assets_;
};

}  // namespace

GameObject& BuildModesPanel(GameObject& canvas, const SceneAssets& assets) {
  return MenuBuilder(assets).Modes(canvas);
}

GameObject& BuildSelectionPage(GameObject& canvas, const SceneAssets& assets) {
  return MenuBuilder(assets).Selection(canvas);
}
