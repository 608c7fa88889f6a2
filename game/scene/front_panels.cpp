// The home, settings, credits and demo panels: objects, layout, art names and scene values.
#include "game/scene/front_panels.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/ants/base_ants.h"
#include "game/menus/credit_pop_up.h"
#include "game/menus/demo_panel.h"
#include "game/menus/home_panel.h"
#include "game/menus/setting_panel.h"
#include "game/presentation/simple_sprite_animator.h"
#include "game/presentation/sprite_animation.h"
#include "game/scene/art_words.h"
#include "game/scene/layout.h"
#include "game/scene/player_panels.h"
#include "game/scene/settings_rows.h"
#include "game/shell/words.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/fade_group.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text_label.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;

using layout::ArtButton;
using layout::ArtWord;
using layout::Backdrop;
using layout::ButtonOn;
using layout::Centred;
using layout::kCream;
using layout::kInk;
using layout::Label;
using layout::Picture;
using layout::Place;
using layout::Stretched;
using layout::WordLabel;

// The home panel's lower rows: the first holds share, leaderboard and settings, or in the
// same places back and the two social pages; the store button sits below.
constexpr float kRowY = -560.0f;
constexpr float kStoreY = -800.0f;
// Distance of the outer columns from the middle one: buttons 180 wide at -300, 0 and 300 leave
// gaps of 120.
constexpr float kColumn = 300.0f;
constexpr Vec2 kRoundButton{180, 180};

// Builds one panel per call and keeps nothing but a reference to the assets. Each public method
// makes the panel's objects under the canvas, hands references to the panel's own component and
// returns the root object. The functions at the end of the file use the builder as a temporary, so
// a button callback must capture the component or plain values, never the builder itself.
class FrontBuilder {
 public:
  explicit FrontBuilder(const SceneAssets& assets) : assets_(assets) {}

  // The links are stored in the component and also decide, through showOutsideButtons, which group
  // of round buttons starts active.
  GameObject& Home(GameObject& canvas, const HomeLinks& links) {
    GameObject& panel = Stretched(canvas, "HomePanel");
    auto& home = panel.AddComponent<HomePanel>();
    home.links = links;
    home.buttonAnimationTime = 0.25f;
    Backdrop(panel, assets_.Loose("menu-background"));
    Picture(Centred(panel, "Title", {0, 560}, {900, 360}), assets_.Loose("title"));
    home.AllAnts = Stretched(panel, "AllAnts").ref();
    home.MenuAnts = Stretched(panel, "MenuAnts").ref();

    // Its listener belongs to the panel, which arms it after every fade-in.
    GameObject& play = Centred(panel, "ButtonModes", {0, -80}, {460, 460});
    Picture(play, assets_.Loose("btn-modes"));
    ArtWord(play, N_("PLAY"), art_words::kPlay);
    home.ButtonModes = engine::MakeRef(play.AddComponent<engine::Button>());

    // The member pointers let one loop store each button in its own field of HomePanel and bind
    // its own handler. A new button needs a row in the table plus a field and a handler in the
    // panel.
    struct Entry {
      const char* name;
      const char* sprite;
      const char* word;
      Vec2 at;
      void (HomePanel::*handler)();
      engine::Ref<engine::Button> HomePanel::*field;
      bool outside;  // one of the buttons that lead out of the game, or the one folding them
    };
    // The first three entries and the next three use the same three places. That works because
    // their `outside` flags differ, so only one of the two groups is active when the panel is
    // built. The store button has a row to itself and goes with the second group.
    const Entry entries[] = {
        {"ButtonOption",
         "btn-share",
         N_("Share"),
         {-kColumn, kRowY},
         &HomePanel::OnClick_OptionButton,
         &HomePanel::ButtonOption,
         false},
        {"ButtonLeaderBoard",
         "btn-leaderboard",
         N_("Best"),
         {0, kRowY},
         &HomePanel::OnButtonClick_LeaderBoard,
         &HomePanel::ButtonLeaderBoard,
         false},
        {"ButtonSettings",
         "btn-settings",
         N_("Set"),
         {kColumn, kRowY},
         &HomePanel::OnButtonClick_Setting,
         &HomePanel::ButtonSettings,
         false},
        {"ButtonBack",
         "btn-back",
         N_("Back"),
         {-kColumn, kRowY},
         &HomePanel::OnButtonClick_Back,
         &HomePanel::ButtonBack,
         true},
        {"ButtonFacebook",
         "btn-social-1",
         N_("Page"),
         {0, kRowY},
         &HomePanel::OnButtonClick_FacceBook,
         &HomePanel::ButtonFacebook,
         true},
        {"ButtonTwitter",
         "btn-social-2",
         N_("Page"),
         {kColumn, kRowY},
         &HomePanel::OnButtonClick_Twitter,
         &HomePanel::ButtonTwitter,
         true},
        {"ButtonMail",
         "btn-store",
         N_("Store"),
         {0, kStoreY},
         &HomePanel::OnButtonClick_Mail,
         &HomePanel::ButtonMail,
         true},
    };
    for (const Entry& e : entries) {
      GameObject& button = Centred(panel, e.name, e.at, kRoundButton);
      ArtButton(button, assets_.Loose(e.sprite), e.word, 44);
      // The callback runs long after this loop, so it copies the handler out of the entry. It
      // holds the panel component by reference, which must therefore stay alive as long as the
      // button can be pressed.
      home.*e.field =
          engine::MakeRef(ButtonOn(button, [&home, handler = e.handler] { (home.*handler)(); }));
      // Equal flags mean active. With showOutsideButtons false, share, leaderboard and settings
      // show and the four outside buttons are hidden; with true it is the other way round.
      button.SetActive(e.outside == links.showOutsideButtons);
    }
    BuildPlayerRow(panel, home, assets_);
    return panel;
  }

  // The rows run down the card at fixed heights: heading 580, sound 360 with its volume steps at
  // 220, music 60 with its steps at -80, calm motion -230, language -370 and credits -530. Moving
  // or adding a row means checking its neighbours, since nothing here spaces them automatically.
  GameObject& Settings(GameObject& canvas) {
    GameObject& panel = Stretched(canvas, "SettingPanel");
    auto& settings = panel.AddComponent<SettingPanel>();
    settings.panelId = Korvel::PanelId::SettingPanel;
    Backdrop(panel, assets_.Loose("menu-background"));
    GameObject& card = Centred(panel, "Card", {0, 0}, {900, 1400});
    Picture(card, assets_.Loose("settings-card"));
    WordLabel(Centred(card, "Heading", {0, 580}, {800, 150}), 100, kInk, N_("Settings"));

    // Describes one switch: its label, its two pictures and the fields of SettingPanel that
    // receive the button and both state images. Sound and music then share one piece of building
    // code.
    struct Row {
      const char* name;
      const char* labelName;
      const char* word;
      float y;
      const char* on;
      const char* off;
      void (SettingPanel::*handler)();
      engine::Ref<engine::Button> SettingPanel::*button;
      engine::Ref<engine::Image> SettingPanel::*onImage;
      engine::Ref<engine::Image> SettingPanel::*offImage;
    };
    // Each switch sits 140 above its own volume steps: 360 against 220, and 60 against -80.
    const Row rows[] = {
        {"ButtonSound", "Sound", N_("Sound"), 360, "switch-sound-on", "switch-sound-off",
         &SettingPanel::OnClick_SoundButton, &SettingPanel::buttonSound,
         &SettingPanel::ImageSoundOn, &SettingPanel::ImageSoundOff},
        {"ButtonMusic", "Music", N_("Music"), 60, "switch-music-on", "switch-music-off",
         &SettingPanel::OnClick_MusicButton, &SettingPanel::buttonMusic,
         &SettingPanel::ImageMusicOn, &SettingPanel::ImageMusicOff},
    };
    for (const Row& r : rows) {
      WordLabel(Centred(card, r.labelName, {-200, r.y}, {360, 140}), 70, kInk, r.word,
                engine::TextAlignment::kMiddleLeft);
      // The button's own picture is a clear hit area; the two states sit on top of it.
      GameObject& button = Centred(card, r.name, {220, r.y}, {260, 140});
      engine::Image& hit = button.AddComponent<engine::Image>();
      hit.color = Color::FromBytes(255, 255, 255, 0);
      settings.*r.button =
          engine::MakeRef(ButtonOn(button, [&settings, h = r.handler] { (settings.*h)(); }));
      // Both states are built and left active here. The panel receives a reference to each image,
      // so it can tell the two apart when the switch changes.
      settings.*r.onImage =
          engine::MakeRef(State(button, "On", r.on, N_("ON"), art_words::SwitchOn()));
      settings.*r.offImage =
          engine::MakeRef(State(button, "Off", r.off, N_("OFF"), art_words::SwitchOff()));
    }
    LanguageRow(card, settings);

    BuildVolumeSteps(card, "SoundVolume", 220, VolumeSteps::Channel::kSound, assets_);
    BuildVolumeSteps(card, "MusicVolume", -80, VolumeSteps::Channel::kMusic, assets_);
    BuildCalmMotionRow(card, -230, assets_);

    GameObject& credits = Centred(card, "ButtonCredits", {0, -530}, {140, 140});
    ArtButton(credits, assets_.Loose("btn-credits"), "i", 60);
    ButtonOn(credits, [&settings] { settings.OnClick_CreditButton(); });
    // Anchored to the top left corner of the panel, not to the card, so it stays 40 in and 60 down
    // from that corner whatever the panel's size.
    GameObject& back = Place(panel, "ButtonBack", {0, 1}, {0, 1}, {0, 1}, {40, -60}, {180, 180});
    ArtButton(back, assets_.Loose("btn-back"), N_("Back"), 50);
    settings.buttonBack =
        engine::MakeRef(ButtonOn(back, [&settings] { settings.OnCLick_ButtonBack(); }));
    // Keys land on the first setting; Escape is the way back.
    settings.buttonBack->focusOnArrival = false;
    return panel;
  }

  // The shade's alpha is 150 of 255, about 59 percent, so the settings stay faintly visible
  // beneath the card.
  GameObject& Credits(GameObject& canvas) {
    GameObject& panel = Stretched(canvas, "CreditPopUp");
    // Its own fade group, taken by the pop-up when it is created.
    panel.AddComponent<engine::FadeGroup>();
    auto& popup = panel.AddComponent<CreditPopUp>();
    // The dimmed backdrop takes every press meant for the settings beneath.
    Stretched(panel, "Shade").AddComponent<engine::Image>().color =
        Color::FromBytes(20, 30, 20, 150);
    GameObject& card = Centred(panel, "ImageCreditPopUP", {0, 0}, {900, 1200});
    Picture(card, assets_.Loose("credits-card"));
    popup.ImageCreditPopUP = card.ref();
    WordLabel(Centred(card, "Heading", {0, 460}, {800, 150}), 100, kInk, N_("Credits"));
    // The box is 760 wide on a card of 900, which leaves 70 on either side. Wrapping keeps a long
    // line inside it, while the newlines in the text still separate the paragraphs.
    WordLabel(Centred(card, "Text", {0, -20}, {760, 760}), 54, kInk,
              N_("Quibzy\n\nGame, pictures and sounds\nby the Quibzy team\n\nThank you for "
                 "playing!"))
        .overflow = engine::TextOverflow::kWrap;
    // The cross is 140 wide and its centre lies 70 in from the card's top right corner on both
    // axes, so its edges meet the card's edges.
    GameObject& cross =
        Place(card, "ButtonCross", {1, 1}, {1, 1}, {0.5f, 0.5f}, {-70, -70}, {140, 140});
    ArtButton(cross, assets_.Loose("btn-close"), "X", 60);
    ButtonOn(cross, [&popup] { popup.OnCLick_BtnCross(); });
    popup.ButtonCross = cross.ref();
    return panel;
  }

  // Sets up two things: a preview that holds all three sequences itself, and a template that
  // furnishes a bare object as an ant. The template adds an animator with an atlas but no
  // sequences, so these have to be given to each ant separately.
  GameObject& Demo(GameObject& canvas) {
    GameObject& panel = Stretched(canvas, "DemoPanel");
    auto& demo = panel.AddComponent<DemoPanel>();
    Backdrop(panel, assets_.Loose("menu-background"));
    Label(Centred(panel, "Keys", {0, 700}, {1000, 200}), 56, kInk).text =
        "A: new ant + Idle   S: Walk   D: Dash";

    GameObject& preview = Centred(panel, "Preview", {0, 200}, {120, 160});
    engine::Image& image = Picture(preview, Ant("demo_idle_1"));
    image.raycastTarget = false;
    // The animator looks for an Image on its own object when playback starts, so it has to share
    // the object with the picture above.
    auto& animator = preview.AddComponent<Korvel::SimpleSpriteAnimator>();
    animator.spriteAtlas = assets_.antAtlas;
    // The count must match the pictures in the atlas: 2 stands for demo_idle_1 and demo_idle_2. A
    // count too high would ask the atlas for a name it lacks.
    animator.AddAnimation(Sequence("Idle", "demo_idle_", 2, 0.5f));
    animator.AddAnimation(Sequence("Walk", "demo_walk_", 4, 1.0f));
    animator.AddAnimation(Sequence("Dash", "demo_dash_", 3, 1.5f));
    demo.spriteAnimator = engine::MakeRef(animator);

    // Runs after the builder is gone, so it keeps its own share of the atlas instead of reaching
    // through assets_.
    demo.antTemplate = [atlas = assets_.antAtlas](GameObject& ant) {
      engine::Transform& rect = ant.transform();
      rect.SetSizeDelta({120, 160});
      rect.SetAnchoredPosition({0, -400});
      auto& picture = ant.AddComponent<engine::Image>();
      picture.sprite = atlas->Get("demo_idle_1");
      picture.raycastTarget = false;
      ant.AddComponent<engine::FadeGroup>();
      ant.AddComponent<Korvel::SimpleSpriteAnimator>().spriteAtlas = atlas;
      ant.AddComponent<BaseAnts>().currentAntState = AntState::kAntIdle;
    };
    return panel;
  }

 private:
  // Dereferences the atlas without a test, so the ant atlas must be loaded before the demo panel
  // is built.
  engine::SpriteRef Ant(std::string_view name) const { return assets_.antAtlas->Get(name); }

  // Frame names count from 1: the prefix demo_walk_ with 4 frames gives demo_walk_1 to
  // demo_walk_4. The speed passed in is cut to a quarter, so the walk's 1.0 becomes 0.25 and each
  // frame lasts 0.042 / 0.25 = 0.168 seconds, while the idle's 0.5 gives 0.336 seconds. Every
  // sequence made here loops.
  static Korvel::SpriteAnimation Sequence(const char* name, const char* prefix, int frames,
                                          float speed) {
    auto list = std::make_shared<std::vector<std::string>>();
    for (int n = 1; n <= frames; ++n)
      list->push_back(prefix + std::to_string(n));
    // A slower speed keeps the idle breathing calm next to the walk.
    return Korvel::SpriteAnimation(name, speed * 0.25f, true, list);
  }

  // Makes one face of a switch as a child stretched over the button and returns its image for the
  // panel to keep. The style places the word on the side that the knob leaves free in that state.
  engine::Image& State(GameObject& button, const char* name, const char* sprite, const char* word,
                       const layout::ArtWordStyle& style) const {
    GameObject& state = Stretched(button, name);
    engine::Image& image = Picture(state, assets_.Loose(sprite), false);
    // The face covers the whole button, so it is taken out of hit testing and the press reaches
    // the clear picture on the button itself.
    image.raycastTarget = false;
    ArtWord(state, word, style);
    return image;
  }

  // The language chooser: the language in use, by its own name, between two arrows that step
  // through the others.
  void LanguageRow(GameObject& card, SettingPanel& settings) const {
    // The name spans -250 to 250 and the arrows, 120 wide at -340 and 340, begin at 280 on either
    // side. That leaves a gap of 30 and ends at 400, just inside the row's half width of 410.
    GameObject& row = Centred(card, "Language", {0, -370}, {820, 130});
    engine::TextLabel& name = Label(Centred(row, "Name", {0, 0}, {500, 120}), 70, kInk);
    // No text is set here; the panel gets the label so that it can write the name of the language
    // in use.
    settings.languageName = engine::MakeRef(name);
    struct Arrow {
      const char* name;
      const char* sprite;
      const char* word;
      float x;
      int step;
    };
    // The sign of the step is the direction, -1 for the previous language and 1 for the next. The
    // callback copies it because this list lives only as long as the loop.
    for (const Arrow& a : {Arrow{"ButtonLanguagePrevious", "arrow-left", "<", -340, -1},
                           Arrow{"ButtonLanguageNext", "arrow-right", ">", 340, 1}}) {
      GameObject& button = Centred(row, a.name, {a.x, 0}, {120, 120});
      Picture(button, assets_.Loose(a.sprite), false);
      // When the arrow's art is absent, a plain sign takes its place so that the button can still
      // be recognised.
      if (!assets_.Loose(a.sprite))
        WordLabel(Stretched(button, "Text"), 70, kInk, a.word);
      ButtonOn(button, [&settings, step = a.step] { settings.OnClick_Language(step); });
    }
  }

  // Not owned. It has to outlive the builder only, since the callbacks made above do not reach
  // through it.
  const SceneAssets& assets_;
};

}  // namespace

// The builder ends with this statement, but the returned reference is to the panel object and not
// to anything inside the builder.
GameObject& BuildHomePanel(GameObject& canvas, const SceneAssets& assets, const HomeLinks& links) {
  return FrontBuilder(assets).Home(canvas, links);
}

GameObject& BuildSettingPanel(GameObject& canvas, const SceneAssets& assets) {
  return FrontBuilder(assets).Settings(canvas);
}

GameObject& BuildCreditPopUp(GameObject& canvas, const SceneAssets& assets) {
  return FrontBuilder(assets).Credits(canvas);
}

GameObject& BuildDemoPanel(GameObject& canvas, const SceneAssets& assets) {
  return FrontBuilder(assets).Demo(canvas);
}
