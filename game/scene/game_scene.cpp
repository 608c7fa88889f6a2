// The scene: data in code. Behaviour lives in the components; this file only places objects
// and sets their values.
#include "game/scene/game_scene.h"

#include <set>
#include <string>

#include "game/gameplay/best_scores.h"
#include "game/gameplay/confetti.h"
#include "game/gameplay/food_image.h"
#include "game/gameplay/kid_mode.h"
#include "game/gameplay/players.h"
#include "game/gameplay/survival_mode.h"
#include "game/gameplay/time_bonus.h"
#include "game/gameplay/time_mode.h"
#include "game/menus/game_over_panel.h"
#include "game/menus/home_panel.h"
#include "game/presentation/audio_manager.h"
#include "game/presentation/simple_sprite_animator.h"
#include "game/presentation/sprite_manager.h"
#include "game/scene/art_words.h"
#include "game/scene/front_panels.h"
#include "game/scene/layout.h"
#include "game/scene/menu_panels.h"
#include "game/scene/player_panels.h"
#include "game/scene/result_panel.h"
#include "game/shell/background_movement.h"
#include "game/shell/game_manager.h"
#include "game/shell/global_variable.h"
#include "game/shell/initialize_online_services.h"
#include "game/shell/panel_controller.h"
#include "game/shell/up_part.h"
#include "game/shell/words.h"
#include "platform/engine/core/engine.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text_label.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;

// TRANSLATORS: the pause card's button that goes back to the paused game ("go on"), where the
// home screen's PLAY starts one.
constexpr auto kResumeWord = NC_("pause card", "PLAY");

using layout::kCountdownFill;
using layout::kCountdownRing;
using layout::kCream;
using layout::kInk;

using layout::ButtonOn;
using layout::Centred;
using layout::Label;
using layout::Picture;
using layout::Place;
using layout::Stretched;

// Builds everything in one Build call. It holds only references, so the scene and the assets must
// outlive it, while it is itself a temporary in BuildGameScene. The button handlers and templates
// set up here therefore capture mode components or copied handles, never `this`.
class SceneBuilder {
 public:
  SceneBuilder(engine::Scene& scene, const SceneAssets& assets) : scene_(scene), assets_(assets) {}

  // Later children of the canvas draw above earlier ones, so the order of these calls is also the
  // stacking order. Each panel is built whole and then switched on or off from `options`.
  void Build(const GameSceneOptions& options) {
    BuildManagers(options);
    GameObject& canvas = scene_.CreateObject("Canvas");
    // The whole 1080 x 1920 layout stays on screen at any shape: wider screens show more
    // at the sides, taller ones more above and below.
    auto& fit = canvas.AddComponent<engine::Canvas>();
    fit.expand = true;
    fit.Fit(engine::Engine::Current().screen());
    auto& controller = canvas.AddComponent<Korvel::PanelController>();
    controller.canvas = canvas.ref();
    const GameSettings& settings = options.settings;
    HomeLinks links;
    links.shareLink = settings.shareLink;
    links.storeWebAddress = settings.storeWebAddress;
    links.socialPage1 = settings.socialPage1;
    links.socialPage2 = settings.socialPage2;
    links.showOutsideButtons = settings.showOutsideButtons;
    GameObject& home = BuildHomePanel(canvas, assets_, links);
    // `firstPanel` defaults to the home panel, so asking for the demo alone would leave both open
    // without the second test.
    home.SetActive(options.firstPanel == Korvel::PanelId::HomePanel && !options.startOnDemo);
    BuildSettingPanel(canvas, assets_)
        .SetActive(options.firstPanel == Korvel::PanelId::SettingPanel);
    // The credits pop-up comes after the settings panel, so it draws on top of it.
    BuildCreditPopUp(canvas, assets_).SetActive(false);
    BuildModesPanel(canvas, assets_).SetActive(options.firstPanel == Korvel::PanelId::ModesPanel);
    BuildSelectionPage(canvas, assets_)
        .SetActive(options.firstPanel == Korvel::PanelId::SelectionPanel);
    BuildTimeMode(canvas).SetActive(options.firstPanel == Korvel::PanelId::TimeModePanel);
    // The prefix and counts name the pictures to look for: three foods of ten stages here,
    // "survivals-food-1-1" to "survivals-food-3-10", and three foods of six stages for the kids.
    BuildFoodMode<SurvivalMode>(canvas, "SurvivalMode", Korvel::PanelId::SurvivalMode,
                                "survivals-food-", 3, 10)
        .SetActive(options.firstPanel == Korvel::PanelId::SurvivalMode);
    BuildFoodMode<KidMode>(canvas, "KidMode", Korvel::PanelId::KidMode, "kids-food-", 3, 6)
        .SetActive(options.firstPanel == Korvel::PanelId::KidMode);
    GameObject& result = BuildGameOverPanel(canvas, assets_);
    // The home panel got its share link through HomeLinks; this panel gets its own here. The
    // pointer is used unchecked, so BuildGameOverPanel has to return the very object that carries
    // the GameOverPanel component.
    result.GetComponent<GameOverPanel>()->shareLink = settings.shareLink;
    result.SetActive(options.firstPanel == Korvel::PanelId::GameOverPanel);
    BuildDemoPanel(canvas, assets_).SetActive(options.startOnDemo);
    // The picker and the home panel are tied together here: the picker's changes refresh the home
    // row, and the home panel keeps a reference to the picker. So the home panel must exist first.
    // The roots of the picker and the gate stay active, since each component shows and hides a
    // child part instead. Coming last puts both above every panel.
    BuildPlayerPicker(canvas, *home.GetComponent<HomePanel>(), assets_);
    BuildGrownUpGate(canvas, assets_);
  }

 private:
  engine::SpriteRef Ant(std::string_view name) const { return assets_.antAtlas->Get(name); }

  void BuildManagers(const GameSceneOptions& options) {
    GameObject& managers = scene_.CreateObject("Managers");
    auto& sprites = managers.AddChild("SpriteManager").AddComponent<SpriteManager>();
    sprites.antAtlas = assets_.antAtlas;
    sprites.SetSprites(assets_.looseSprites);
    auto& audio = managers.AddChild("AudioManager").AddComponent<AudioManager>();
    for (const engine::AudioClipRef& clip : assets_.clips) {
      // The clip's own name becomes the sound's name, so renaming a clip changes what it is found
      // by. Every entry of `clips` has to be set, as it is dereferenced here.
      audio.sounds.push_back({clip->name, clip, {}});
    }
    managers.AddChild("Players").AddComponent<Players>().startPlayer = options.player;
    auto& manager = managers.AddChild("GameManager").AddComponent<GameManager>();
    manager.AdShowAfterGamePlayCount = options.settings.AdShowAfterGamePlayCount;
    // A setting the parser can't turn into a status counts as available.
    manager.appServicesStatus =
        appservices::ParseDependencyStatus(options.settings.appServicesDependencyStatus)
            .value_or(appservices::DependencyStatus::kAvailable);
    managers.AddChild("InitializeOnlineServices")
        .AddComponent<InitializeOnlineServices>()
        .environment = options.settings.environment;
  }

  GameObject& Panel(GameObject& canvas, const char* name) {
    GameObject& panel = Stretched(canvas, name);
    return panel;
  }

  // The pieces of the top bar: two score halves around the pause button.
  // The top bar: the score on the left half, the pause button, and the right half, which the
  // mode fills with its time or food display.
  GameObject& BuildTopBar(GameObject& panel, BaseGamePlay& mode) {
    // Anchored to both top corners, so a width of 0 means the panel's full width at any screen
    // shape. The bar is 160 high and hangs 20 below the top edge.
    GameObject& bar = Place(panel, "UpPart", {0, 1}, {1, 1}, {0.5f, 1}, {0, -20}, {0, 160});
    // The two halves meet at the bar's centre: this one has its pivot on its right edge, the other
    // on its left. The 465 x 150 rect holds only without art, because Picture switches to the
    // native size when there is a sprite.
    GameObject& left =
        Place(bar, "ScoreLeft", {0.5f, 0.5f}, {0.5f, 0.5f}, {1, 0.5f}, {0, 0}, {465, 150});
    engine::Image& left_image = Picture(left, assets_.Loose("score-left"));
    GameObject& pause = Centred(bar, "ButtonPause", {0, 0}, {150, 150});
    engine::Image& pause_image = Picture(pause, assets_.Loose("pause-button"));
    // Play is by pointer: keys reach the pause button by Tab, and Escape pauses.
    ButtonOn(pause, [&mode] { mode.OnClick_GamePauseButton(); }).focusOnArrival = false;
    GameObject& right =
        Place(bar, "ScoreRight", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0.5f}, {0, 0}, {465, 150});
    engine::Image& right_image = Picture(right, assets_.Loose("score-right"));
    auto& up = bar.AddComponent<UpPart>();
    up.scoreLeft = engine::MakeRef(left_image);
    up.buttonPause = engine::MakeRef(pause_image);
    up.scoreRight = engine::MakeRef(right_image);
    // The score text is a child of the left half and stretched over it, so it follows that
    // picture's final size.
    mode.textScore = engine::MakeRef(Label(Stretched(left, "TextScore"), 70, kInk));
    return right;
  }

  // What every game panel has besides its own field: holders, top bar, countdown, the
  // message and confetti templates and the pause panel. Returns the top bar's right half.
  GameObject& BuildPlayCommon(GameObject& panel, BaseGamePlay& mode) {
    // The holders come in drawing order: ants lowest, then bonus clocks, confetti and messages,
    // with the top bar and the countdown above them.
    mode.AllAntHolder = Stretched(panel, "AllAntHolder").ref();
    GameObject& bonus_holder = Stretched(panel, "TimeBonusIconHolder");
    mode.confettiHolder = Stretched(panel, "ConfettiHolder").ref();
    mode.AllMessageHolder = Stretched(panel, "AllMessageHolder").ref();
    // Only TimeMode has a field for this holder. For the other modes the cast gives null and the
    // holder is simply not linked.
    if (auto* timed = dynamic_cast<TimeMode*>(&mode))
      timed->timeBonusIconHolder = bonus_holder.ref();
    GameObject& right = BuildTopBar(panel, mode);

    // The countdown reads like a title from across the room: a big bold numeral in a deep
    // red, darker than every game field, inside a thick white ring that sets it off.
    GameObject& counter = Centred(panel, "StartTimeCounter", {0, 80}, {1000, 520});
    counter.AddComponent<engine::FadeGroup>();
    engine::TextLabel& count = Label(counter, 380, kCountdownFill);
    count.outlineColor = kCountdownRing;
    count.outlineWidth = 22.0f;
    count.overflow = engine::TextOverflow::kShrink;
    mode.startTimeCounter = engine::MakeRef(count);
    // The templates are functions that fill the object they are given. These two capture nothing,
    // so they can run long after the builder is gone.
    mode.textMessagePrefab = [](GameObject& message) {
      message.transform().SetSizeDelta({900, 160});
      Label(message, 65, kInk);
      message.AddComponent<engine::FadeGroup>();
    };
    mode.confettIPrefab = [](GameObject& burst) {
      burst.transform().SetHasRect(false);
      burst.AddComponent<Confetti>();
    };
    return right;
  }

  // The order is the stacking order: background, common play parts, the time display on the top
  // bar, and the pause panel over it all. BuildPlayCommon has to run before the time display,
  // which sits in the right half it returns.
  GameObject& BuildTimeMode(GameObject& canvas) {
    GameObject& panel = Panel(canvas, "TimeModePanel");
    auto& mode = panel.AddComponent<TimeMode>();
    mode.panelId = Korvel::PanelId::TimeModePanel;

    // The scrolling background: two copies of one picture stacked, the panel's press target.
    GameObject& background = Stretched(panel, "Background");
    auto& movement = background.AddComponent<BackgroundMovement>();
    movement.canvas = canvas.ref();
    for (const char* name : {"Background1", "Background2"}) {
      GameObject& copy = Centred(background, name, {0, 0}, {1080, 1920});
      // Centred gave the copy a fixed size around the middle. Zero size with anchors in the
      // corners makes it fill Background instead, whatever the screen's shape.
      copy.transform().SetSizeDelta({0, 0});
      copy.transform().SetAnchors({0, 0}, {1, 1});
      // `false` keeps the stretched rect; the native size would undo the two lines above.
      engine::Image& image = Picture(copy, assets_.Loose("time-bg-1"), false);
      // Replaces the translucent white that Picture uses for missing art with a green field.
      if (!image.sprite)
        image.color = Color::FromBytes(140, 196, 96);
      // The list keeps Background1 before Background2. The test below goes through string_view so
      // that it compares the letters and not the addresses of the literals.
      mode.backGoundList.push_back(engine::MakeRef(image));
      (std::string_view(name) == "Background1" ? movement.background1 : movement.background2) =
          copy.ref();
    }
    mode.bgMovement = engine::MakeRef(movement);

    GameObject& right = BuildPlayCommon(panel, mode);
    GameObject& display = Stretched(right, "TimeScoreImage");
    mode.timeScoreImage = display.ref();
    mode.textTimeRemain = engine::MakeRef(Label(display, 70, kInk));
    // The atlas handle is copied into the template, because `this` would dangle once the builder
    // is gone.
    mode.timeBonusPrefab = [atlas = assets_.antAtlas](GameObject& clock) {
      clock.transform().SetSizeDelta({150, 150});
      auto& image = clock.AddComponent<engine::Image>();
      image.sprite = atlas->Get("clock_1");
      image.raycastTarget = false;
      clock.AddComponent<Korvel::SimpleSpriteAnimator>();
      clock.AddComponent<TimeBonus>();
    };

    // Has to come last, so that its backdrop covers the field, the top bar and the countdown.
    BuildPausePanel(panel, mode);
    return panel;
  }

  // The survival and kids panels: the chosen background, the food pile at the bottom (its
  // rect's height is the food line) and the food counter on the top bar.
  template <class Mode>
  GameObject& BuildFoodMode(GameObject& canvas, const char* name, Korvel::PanelId id,
                            const char* food_prefix, int foods, int stages) {
    GameObject& panel = Panel(canvas, name);
    // A Mode other than KidMode is treated as survival when the lists and plates are chosen below.
    // `id`, `food_prefix` and the counts are not derived from Mode, so the caller must pass ones
    // that match it.
    auto& mode = panel.AddComponent<Mode>();
    mode.panelId = id;
    GameObject& background = Stretched(panel, "Background");
    auto& image = background.AddComponent<engine::Image>();
    image.color = Color{};
    image.cover = true;
    mode.BackGound = engine::MakeRef(image);

    // Stands on the middle of the panel's bottom edge, so the food line is 420 units up. The image
    // is added without Picture, since a native size would move that line along with the art.
    GameObject& food =
        Place(panel, "FoodImage", {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 0}, {1000, 420});
    food.AddComponent<engine::Image>().raycastTarget = false;
    auto& pile = food.AddComponent<FoodImage>();
    std::vector<ListImages> lists;
    // Each food gets a list even when none of its pictures exist, so food k stays at index k - 1.
    // Within a list a missing stage is skipped: with stages 1, 2 and 4 present, the list has three
    // entries.
    for (int k = 1; k <= foods; ++k) {
      ListImages list;
      for (int n = 1; n <= stages; ++n) {
        const std::string picture =
            std::string(food_prefix) + std::to_string(k) + "-" + std::to_string(n);
        if (engine::SpriteRef sprite = assets_.Loose(picture))
          list.list.push_back(sprite);
      }
      lists.push_back(std::move(list));
    }
    (std::is_same_v<Mode, KidMode> ? pile.KidFoodImages : pile.SurvivalFoodImages) = lists;
    mode.foodImages = engine::MakeRef(pile);

    // Built after the pile, so the ants are drawn over the food.
    GameObject& right = BuildPlayCommon(panel, mode);
    GameObject& counter = Stretched(right, "FoodScoreImages");
    engine::Image& plate =
        Picture(Place(counter, "Plate", {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {40, 0}, {300, 120}),
                assets_.Loose("food-counter"));
    pile.counterPlate = engine::MakeRef(plate);
    const char* mode_name = std::is_same_v<Mode, KidMode> ? "kids" : "survivals";
    // Here a missing picture is still added, as an empty sprite, so the plate of food k stays at
    // index k - 1. For the kids' second food that is "food-counter-kids-2" at index 1.
    for (int k = 1; k <= foods; ++k) {
      (std::is_same_v<Mode, KidMode> ? pile.KidCounterPlates : pile.SurvivalCounterPlates)
          .push_back(
              assets_.Loose("food-counter-" + std::string(mode_name) + "-" + std::to_string(k)));
    }
    mode.foodScoreImages = counter.ref();
    // Added after the plate so that the number is drawn on it. The rect is stretched over the
    // counter and shifted 40 to the right, as far as the plate is.
    mode.textFoodRemain = engine::MakeRef(Label(
        Place(counter, "TextFoodRemain", {0, 0}, {1, 1}, {0.5f, 0.5f}, {40, 0}, {0, 0}), 70, kInk));
    BuildPausePanel(panel, mode);
    return panel;
  }

  // Adds the pause panel as the last child of a finished mode panel and leaves it closed; the mode
  // opens it through its PausePanel reference.
  void BuildPausePanel(GameObject& panel, BaseGamePlay& mode) {
    GameObject& pause = Stretched(panel, "PausePanel");
    // The backdrop takes every press, so nothing reaches the play field while paused.
    pause.AddComponent<engine::Image>().color = Color::FromBytes(20, 30, 20, 150);
    // The button has no listener: it is there to swallow presses. Keys must skip it, or the focus
    // could land on a backdrop that does nothing.
    pause.AddComponent<engine::Button>().focusable = false;
    Picture(Centred(pause, "Card", {0, 0}, {800, 900}), assets_.Loose("pause-card"));
    layout::WordLabel(Centred(pause, "Title", {0, 300}, {700, 150}), 100, kInk, N_("Paused"));
    struct Entry {
      const char* name;
      const char* sprite;
      const char* word;
      Color rim;
      float x;
    };
    // The three 220-wide rects sit 260 apart, which leaves 40 between them.
    const Entry entries[] = {
        {"ButtonResume", "btn-resume", kResumeWord.c_str(), art_words::kGreenRim, -260},
        {"ButtonReload", "btn-reload", N_("RESTART"), art_words::kOrangeRim, 0},
        {"ButtonMainMenu", "btn-main-menu", N_("MENU"), art_words::kBlueRim, 260}};
    for (const Entry& e : entries) {
      GameObject& button = Centred(pause, e.name, {e.x, -80}, {220, 220});
      Picture(button, assets_.Loose(e.sprite));
      layout::ArtWord(button, e.word, art_words::Round(e.rim));
      // `entries` is gone by the time a button is pressed. The view stays valid because it points
      // at a string literal, not into the array.
      const std::string_view which = e.name;
      ButtonOn(button, [&mode, which] {
        if (which == "ButtonResume")
          mode.OnClick_GameResumeButton();
        if (which == "ButtonReload")
          mode.OnClick_GameReloadButton();
        if (which == "ButtonMainMenu")
          mode.OnClick_MainMenuButton();
      });
    }
    pause.SetActive(false);
    mode.PausePanel = pause.ref();
  }

  engine::Scene& scene_;
  const SceneAssets& assets_;
  mutable std::set<std::string> warned_;
};

}  // namespace

// Keep this in step with Build: each id listed here has a panel there that opens for it. Starting
// on any other id would leave every panel closed, unless the demo is asked for.
bool SceneHasPanel(Korvel::PanelId id) {
  using Korvel::PanelId;
  return id == PanelId::HomePanel || id == PanelId::SettingPanel || id == PanelId::ModesPanel ||
         id == PanelId::SelectionPanel || id == PanelId::TimeModePanel ||
         id == PanelId::SurvivalMode || id == PanelId::KidMode || id == PanelId::GameOverPanel;
}

void BuildGameScene(engine::Scene& scene, const SceneAssets& assets,
                    const GameSceneOptions& options) {
  if (engine::Engine::HasCurrent())
    MarkBestScores(engine::Engine::Current().store());
  // Starting on a food mode is coming to it through the mode chooser, which sets the type.
  if (options.firstPanel == Korvel::PanelId::SurvivalMode) {
    // The game type is a global outside the scene, so it is set before Build for whatever reads it
    // while the panels are made and activated. Any other first panel leaves it as it was.
    GlobalVariable::currentGameType = Korvel::GamePlayType::Survival;
  } else if (options.firstPanel == Korvel::PanelId::KidMode) {
    GlobalVariable::currentGameType = Korvel::GamePlayType::Kid;
  }
  SceneBuilder(scene, assets).Build(options);
}
