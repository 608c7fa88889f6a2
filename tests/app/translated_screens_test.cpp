// Every screen in every language, drawn with the shipped art and font by the software renderer:
// each label's letters stay inside its rect at a readable size, no English is left where a
// translation exists, switching the language on the settings screen rewrites every word in the
// frame of the press, and the catalogues are complete, valid and drawable in the game's font.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <SDL_ttf.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/asset_library.h"
#include "app/saving_notice.h"
#include "game/gameplay/base_game_play.h"
#include "game/gameplay/players.h"
#include "game/menus/game_over_panel.h"
#include "game/menus/home_panel.h"
#include "game/menus/name_entry.h"
#include "game/menus/player_picker.h"
#include "game/menus/setting_panel.h"
#include "game/scene/game_scene.h"
#include "game/services/cloud_once_services.h"
#include "game/shell/grown_up_gate.h"
#include "game/shell/language.h"
#include "game/shell/words.h"
#include "platform/engine/io/folder_lock.h"
#include "platform/engine/media/on_demand_renderer.h"
#include "platform/engine/ui/text_label.h"
#include "platform/sdk/ads/ad_card.h"
#include "platform/sdk/games/leaderboard_overlay.h"
#include "platform/sdk/share/share_toast.h"
#include "platform/sdl/sdl_context.h"
#include "platform/sdl/sdl_renderer.h"
#include "platform/sdl/sdl_text.h"
#include "platform/testing/harness.h"
#include "tests/game/gate_answer.h"
#include "tests/support/source_tree.h"
#include "tests/support/suite_assets.h"

// Builds the real game scene without a window and judges what the software renderer records about
// each text it draws. In the screen tests Open starts a fresh game on one panel in one language, a
// show function brings up the state wanted, and ExpectEveryLabelFits draws a frame and checks its
// list of drawn texts. The loaded art is shared by the whole suite, while the SDL context, folder
// lock and harness are replaced at each Open, in an order that matters. The catalogue tests need
// no panel: they run the gettext tools on the sources and look up each translated character in the
// font.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using Korvel::PanelId;

const fs::path kSource = testsupport::SourceTree();

// Pixels per canvas unit: half the reference screen, so letters are measured at a real size.
constexpr float kPixelScale = 0.5f;

fs::path LocaleFolder() {
  return testsupport::BuiltCatalogues();
}

// Taken from the game's own table, so a language added there is tested here with no change to this
// file.
std::vector<std::string> Languages() {
  std::vector<std::string> codes;
  for (const GameLanguage& language : GameLanguages())
    codes.emplace_back(language.code);
  return codes;
}

// The label's place in the scene, for messages: "SettingPanel/Card/Heading".
std::string PathOf(const engine::GameObject& o) {
  std::string path = o.name();
  for (const engine::GameObject* p = o.parent(); p != nullptr; p = p->parent())
    path = p->name() + "/" + path;
  return path;
}

std::string OneLine(std::string text) {
  // Lets a text broken over lines match its one-line catalogue entry: "Super\nCombo" becomes
  // "Super Combo".
  std::replace(text.begin(), text.end(), '\n', ' ');
  return text;
}

// Runs `argv` with no shell; its exit status.
int RunProgram(const std::vector<std::string>& argv) {
  // The spawn call wants an array of non-const pointers ended by a null. They point into argv's
  // strings, which must stay alive and unchanged until the call returns.
  std::vector<char*> args;
  for (const std::string& a : argv)
    args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  // The program is looked up on PATH. A tool that is not installed gives -1, so a caller expecting
  // 0 fails instead of passing unchecked. The child inherits stdout and stderr, so its complaints
  // land in the test's output.
  if (posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0)
    return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  // A child ended by a signal has no exit status and counts as -1 too.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The members are public because the show functions reach them through a reference to this base
// class, which protected access would not allow from inside a derived test.
class TranslatedScreensTest : public ::testing::Test {
 public:
  static void SetUpTestSuite() {
    // Must be set before SDL starts its video: the dummy driver needs no display.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    suite_ = std::make_unique<testsupport::SuiteAssets>(kSource / "assets", kPixelScale);
  }
  static void TearDownTestSuite() {
    suite_.reset();
    // Open makes this folder for the run with another copy. The process id in its name keeps runs
    // side by side apart, and by now each test's fixture, with its lock, is gone.
    fs::remove_all(fs::temp_directory_path() / ("quibzy-held-" + std::to_string(getpid())));
  }

  // The game in `language` on `panel`, past its entrance. Unless `every_frame`, only the frames
  // whose picture is read are drawn (see Draw).
  // With `other_copy`, another copy holds the data folder, so the run saves nothing.
  void Open(PanelId panel, const std::string& language, bool every_frame = false,
            bool other_copy = false) {
    // Torn down in the reverse order of making: the harness owns the renderer, which needs SDL
    // still running, so the context goes last. The raw sdl pointer is stale from here until it is
    // set again below.
    h.reset();
    holder.reset();
    context.reset();
    context = sdl::SdlContext::Start(false, nullptr);
    engine::testing::HarnessOptions options;
    // The folder must exist before its lock file can be made, and the lock must be held before the
    // harness starts, so that the game's store finds the folder taken.
    if (other_copy) {
      options.dataFolder = fs::temp_directory_path() / ("quibzy-held-" + std::to_string(getpid()));
      fs::create_directories(options.dataFolder);
      holder.emplace(options.dataFolder / engine::KeyValueStore::kLockFileName);
      ASSERT_EQ(holder->TryAcquire(), engine::FolderLock::State::kHeld);
    }
    h = std::make_unique<engine::testing::Harness>(options);
    auto renderer = sdl::SdlRenderer::CreateHeadless(h->engine().screen(), kPixelScale, h->log());
    // Kept before ownership moves to the engine, because drawnTexts is read from the SDL renderer
    // itself, also when the on-demand one wraps it.
    sdl = renderer.get();
    if (every_frame) {
      h->engine().SetRenderer(std::move(renderer));
    } else {
      h->engine().SetRenderer(std::make_unique<engine::OnDemandRenderer>(std::move(renderer)));
    }
    // Catalogues are loaded and the language chosen before the scene is built, so the first frame
    // is already in that language. The count must equal the language table's, so a catalogue that
    // fails to load stops the test here.
    ASSERT_EQ(h->engine().translator().LoadFolder(LocaleFolder(), h->log()),
              static_cast<int>(GameLanguages().size()));
    ASSERT_TRUE(h->engine().translator().Use(language)) << language;
    BuildGameScene(h->scene(), suite_->loaded.scene, {.firstPanel = panel});
    h->Start();
    h->StepSeconds(2.0);
  }

  template <class T>
  T& Get(const std::string& name) {
    engine::GameObject* o = h->scene().Find(name);
    EXPECT_NE(o, nullptr) << name;
    return *o->GetComponent<T>();
  }

  // Checks the frame just drawn: every label inside its rect at no less than its readable
  // size, and no English left that the language has words for.
  void ExpectEveryLabelFits(const std::string& screen, const std::string& language) {
    h->Step();
    // Under the on-demand renderer a step alone paints nothing. Reading one pixel forces the
    // drawing, and that fills drawnTexts.
    h->engine().renderer().ReadPixels(0, 0, 1, 1);  // draws the frame as it stands
    const engine::MessageCatalog* catalog = h->engine().translator().catalog(language);
    ASSERT_FALSE(sdl->drawnTexts().empty()) << screen;
    for (const sdl::SdlRenderer::DrawnText& d : sdl->drawnTexts()) {
      const std::string where = screen + " / " + PathOf(d.label->gameObject()) + " in " + language +
                                ": \"" + OneLine(d.text) + "\"";
      // An edge may lie up to 1 outside: with a rect ending at 500, letters ending at 501 pass and
      // at 501.5 fail.
      constexpr float kSlack = 1.0f;
      EXPECT_TRUE(d.left >= d.rectLeft - kSlack && d.right <= d.rectRight + kSlack &&
                  d.bottom >= d.rectBottom - kSlack && d.top <= d.rectTop + kSlack)
          << where << " is drawn at " << d.left << ".." << d.right << " x " << d.bottom << ".."
          << d.top << ", its rect is " << d.rectLeft << ".." << d.rectRight << " x " << d.rectBottom
          << ".." << d.rectTop;
      // The smaller of the two sizes, since a label may be set below its own minimum: a size of 30
      // with a minimum of 40 is held to 30, and with the tolerance passes from 29.5 up.
      const float floor = static_cast<float>(std::min(d.label->fontSize, d.label->minFontSize));
      EXPECT_GE(d.fontSize, floor - 0.5f) << where << " is drawn too small";
      if (catalog != nullptr && language != engine::Translator::kSourceLanguage) {
        // The catalogue is keyed by the English text, so a label whose text is still a key was not
        // translated. If Frog maps to Frosch, a label reading Frog fails and one reading Frosch is
        // no key and passes. Words spelled alike in both languages pass through the second
        // condition.
        const auto it = catalog->entries().find(OneLine(d.label->text));
        EXPECT_TRUE(it == catalog->entries().end() || it->first == it->second)
            << where << " is left in English";
      }
    }
  }

  static inline std::unique_ptr<testsupport::SuiteAssets> suite_;
  // Members are destroyed from the last to the first, which gives the same order as the resets in
  // Open.
  std::optional<sdl::SdlContext> context;    // outlives the harness and its renderer
  std::optional<engine::FolderLock> holder;  // the other copy's hold on the data folder
  std::unique_ptr<engine::testing::Harness> h;
  // Borrowed from the engine's renderer: null before the first Open, and valid only while h lives.
  sdl::SdlRenderer* sdl = nullptr;
};

// Every animal a player, so the family board and the home row are full.
void AddEveryAnimal() {
  Players& players = *Players::Instance();
  for (int picture = 1; picture < static_cast<int>(kPlayerAnimals.size()); ++picture)
    players.Add(picture);
}

// The gate's question with the longest number words of the language in use, in both places.
std::string LongestGateQuestion() {
  // The same number goes in both places, so the longest word is met twice in one question. Length
  // is counted in bytes, so an accented letter weighs more than a plain one, and of equally long
  // questions the first is kept.
  std::string longest;
  for (int a = 11; a <= 48; ++a) {
    const std::string question = GrownUpGate::QuestionFor(a, a);
    if (question.size() > longest.size())
      longest = question;
  }
  return longest;
}

// A screen and what brings it up once its panel is open.
struct Screen {
  // More than a label for messages: the loop compares it with "result" and "saving note" to decide
  // how a screen is run, so renaming either changes what is tested.
  const char* name;
  PanelId panel;
  std::function<void(TranslatedScreensTest&, engine::testing::Harness&)> show;
};

TEST_F(TranslatedScreensTest, EveryLabelOfEveryScreenFitsItsRectInEveryLanguage) {
  // For panels checked just as Open leaves them; it lets the loop call show without a test for
  // null.
  const auto nothing = [](TranslatedScreensTest&, engine::testing::Harness&) {};
  const auto countdown_word = [](TranslatedScreensTest&, engine::testing::Harness& h) {
    // Counts on the 2 s Open has already stepped, so the word is looked for about 4.2 s after the
    // start. A change to either time can miss it.
    h.StepSeconds(2.2);  // "Tap!" comes after 3, 2, 1
  };
  const auto paused = [](TranslatedScreensTest& t, engine::testing::Harness& h) {
    t.Get<BaseGamePlay>("TimeModePanel").OnClick_GamePauseButton();
    h.StepSeconds(1.0);
  };
  const auto messages = [](const char* message) {
    return [message](TranslatedScreensTest& t, engine::testing::Harness& h) {
      // Together with the 2 s of Open this is 4.5 s, later than the moment the countdown tests
      // read their last word. The short step after the message then catches it while it still
      // shows.
      h.StepSeconds(2.5);
      t.Get<BaseGamePlay>("TimeModePanel").DisplayMessage(message, MessageType::Combo, {540, 960});
      h.StepSeconds(0.3);
    };
  };
  const auto credits = [](TranslatedScreensTest& t, engine::testing::Harness& h) {
    t.Get<SettingPanel>("SettingPanel").OnClick_CreditButton();
    h.StepSeconds(1.0);
  };
  const auto card = [](const char* heading, const char* tagline) {
    // The headings are translated in the inner function, which runs after Open has chosen the
    // language. Translating them in the outer one would fix them once, when the table is built,
    // for all languages.
    return [heading, tagline](TranslatedScreensTest&, engine::testing::Harness& h) {
      ads::NetworkSettings settings;
      settings.cardSprite = TranslatedScreensTest::suite_->loaded.scene.Loose("house-ad-card");
      settings.closeSprite = TranslatedScreensTest::suite_->loaded.scene.Loose("btn-ad-close");
      settings.cardText = Translate(heading);
      settings.cardTagline = Translate(tagline);
      settings.cardButtonText = Translate("OK!");
      ads::BuildFullScreenCard(settings, nullptr);
      h.Step();
    };
  };
  const auto toast = [](TranslatedScreensTest&, engine::testing::Harness& h) {
    // A hard case for fitting: two translated sentences and a path on three lines, and the path
    // has no space to break at.
    share::ShareToast::Show(engine::Translate("Copied! Paste it to your friends.") + "\n" +
                                engine::Translate("Picture saved in") +
                                "\nPictures/Quibzy/quibzy-20261224-090000.png",
                            5.0f, 0.5f);
    h.Step();
  };
  const auto overlay = [](games::OverlayContent content) {
    // The content is held by value, because the caller passes a temporary and the function runs on
    // its own copy.
    return [content](TranslatedScreensTest&, engine::testing::Harness& h) {
      const SceneAssets& art = TranslatedScreensTest::suite_->loaded.scene;
      games::LeaderboardOverlay::Open(content, nullptr,
                                      {.card = art.Loose("leaderboard-card"),
                                       .closeButton = art.Loose("btn-close"),
                                       .openArrow = art.Loose("arrow-right")});
      h.Step();
    };
  };
  // The overlay's words as the games client gives them, in the language in use.
  const auto boards = [] {
    games::OverlayContent c{.title = engine::Translate("Leaderboards"), .footer = "Player"};
    for (const char* title : {"Time Mode", "Survival Mode", "Kids Mode"})
      c.lines.push_back({.text = engine::Translate(title), .value = "26400", .opensBoard = "b"});
    return c;
  };
  const auto empty_board = [] {
    return games::OverlayContent{.board = "b",
                                 .title = engine::Translate("Survival Mode"),
                                 .lines = {{.text = engine::Translate("No scores yet")}},
                                 .footer = engine::Translate("Play a game to get on the board")};
  };
  const auto saving_off = [](TranslatedScreensTest&, engine::testing::Harness& h) {
    // Holds only when Open was told of another copy; otherwise the notice would have nothing to
    // report and the labels checked would be those of the bare home screen.
    EXPECT_FALSE(h.engine().store().notSaving().empty()) << "another copy holds the folder";
    app::ShowSavingNotice(h.engine());
    h.Step();
  };
  // Each animal current in turn, every one of them checked as `shown` brings it up: the longest
  // name of a language shows wherever a name goes.
  const auto as_each_player = [](const char* screen, const auto& shown) {
    return [screen, shown](TranslatedScreensTest& t, engine::testing::Harness& h) {
      AddEveryAnimal();
      Players& players = *Players::Instance();
      // A copy, so that nothing Choose or the shown function does to the players can disturb the
      // loop.
      const std::vector<Player> all = players.all();
      for (const Player& player : all) {
        players.Choose(player.id);
        // The panel was opened before these players were added and chosen, so it is told to show
        // them.
        t.Get<HomePanel>("HomePanel").RefreshPlayers();
        shown(t, h);
        // Checked inside the loop, since the caller's own check after show sees only the last
        // player.
        t.ExpectEveryLabelFits(std::string(screen) + " as " + players.NameOf(player),
                               h.engine().translator().language());
      }
    };
  };
  const auto picker = [](TranslatedScreensTest& t, engine::testing::Harness& h) {
    t.Get<HomePanel>("HomePanel").picker->Open();
    h.Step();
  };
  const auto remove_question = [](TranslatedScreensTest& t, engine::testing::Harness& h) {
    // This runs once for each animal without closing anything, so from the second on the picker is
    // opened while already open.
    PlayerPicker& open = *t.Get<HomePanel>("HomePanel").picker;
    open.Open();
    open.AskRemove();
    // The question comes only after the gate is answered. The check on Confirm proves it did, as
    // otherwise the labels of the wrong screen would be measured and pass.
    PassGrownUpGate();
    h.Step();
    EXPECT_TRUE(h.scene().Find("Confirm")->activeSelf());
  };
  const auto name_box = [](TranslatedScreensTest& t, engine::testing::Harness& h) {
    PlayerPicker& open = *t.Get<HomePanel>("HomePanel").picker;
    open.Open();
    open.nameEntry->Open(Players::Instance()->current().id);
    h.Step();
  };
  const auto gate = [](TranslatedScreensTest& t, engine::testing::Harness& h) {
    GrownUpGate::Ask("share", nullptr);
    // Written over the question after Ask has put its own there, so the longest one is measured
    // and not whichever the gate picked.
    t.Get<GrownUpGate>("GrownUpGate").question->text = LongestGateQuestion();
    h.Step();
  };
  const auto family_board = [](const char* board) {
    return [board](TranslatedScreensTest& t, engine::testing::Harness& h) {
      AddEveryAnimal();
      // Hands the family to the games client before the board opens, because the board shows what
      // the client was last given.
      Players::Instance()->ShareWithLeaderboards();
      // Null takes the player's way, through the home screen's button; a name opens that board
      // directly.
      if (board == nullptr)
        t.Get<engine::Button>("ButtonLeaderBoard").Click();
      else
        CloudOnceServices::Instance().ShowLeaderBoard(board);
      h.StepSeconds(0.5);  // the home screen's board button acts after 0.3 s
      // Without this a board that never opened would go unnoticed, as the home screen's labels fit
      // by themselves.
      EXPECT_NE(h.scene().Find(games::LeaderboardOverlay::kObjectName), nullptr);
    };
  };
  // The show function keeps only a pointer into this string, so it must outlive the table below.
  const std::string kids_board = CloudOnceServices::LeaderBoardFor(Korvel::GamePlayType::Kid);
  const std::vector<Screen> screens = {
      {"home", PanelId::HomePanel, nothing},
      {"home with the family", PanelId::HomePanel, as_each_player("home", nothing)},
      {"player picker", PanelId::HomePanel, as_each_player("player picker", picker)},
      {"removing a player", PanelId::HomePanel, as_each_player("removing", remove_question)},
      {"name box", PanelId::HomePanel, as_each_player("name box", name_box)},
      {"grown-up gate", PanelId::HomePanel, gate},
      {"family board", PanelId::HomePanel, family_board(nullptr)},
      {"family kids board", PanelId::HomePanel, family_board(kids_board.c_str())},
      {"settings", PanelId::SettingPanel, nothing},
      {"credits", PanelId::SettingPanel, credits},
      {"modes", PanelId::ModesPanel, nothing},
      {"selection", PanelId::SelectionPanel, nothing},
      {"timed countdown", PanelId::TimeModePanel, countdown_word},
      {"pause", PanelId::TimeModePanel, paused},
      {"survival countdown", PanelId::SurvivalMode, countdown_word},
      {"kids countdown", PanelId::KidMode, countdown_word},
      {"message Game Over", PanelId::TimeModePanel, messages("Game Over")},
      {"message Super Combo", PanelId::TimeModePanel, messages("Super Combo")},
      {"message NEW HIGHSCORE", PanelId::TimeModePanel, messages("NEW HIGHSCORE")},
      {"result", PanelId::GameOverPanel, nothing},
      {"house card survival", PanelId::GameOverPanel,
       card("Try SURVIVAL mode!", "Save the cake from the hungry ants!")},
      {"house card kids", PanelId::GameOverPanel,
       card("Try KIDS mode!", "Friendly ants for little fingers!")},
      {"house card time", PanelId::GameOverPanel,
       card("Try TIME mode!", "How many ants can you squash in time?")},
      {"share note", PanelId::GameOverPanel, toast},
      {"saving note", PanelId::HomePanel, saving_off},
  };
  // The overlay's content is made in the language in use, so it is made after Open.
  const std::vector<std::pair<const char*, std::function<games::OverlayContent()>>> overlays = {
      {"leaderboards", boards},
      {"empty board", empty_board},
      {"board with a best",
       [] {
         games::OverlayContent c{
             .board = "b",
             .title = engine::Translate("Kids Mode"),
             .footer = engine::Fill(engine::Translate("Your best: %s"), {"9999999"})};
         // Ten rows make the last one the widest, with a two-digit rank, and the third is marked
         // so that a highlighted row is measured as well.
         for (int rank = 1; rank <= 10; ++rank)
           c.lines.push_back({.text = std::to_string(rank) + ".  A player with a long name",
                              .value = "9999999",
                              .marked = rank == 3});
         return c;
       }},
  };
  for (const std::string& language : Languages()) {
    for (const Screen& screen : screens) {
      for (const GameOverType type :
           {GameOverType::TIME, GameOverType::SURVIVAL, GameOverType::KIDS}) {
        // The result screen in each mode, with a long score and a record; once for the rest.
        if (screen.panel != PanelId::GameOverPanel && type != GameOverType::TIME)
          continue;
        // The cards and the share note lie on the result panel too, but only "result" itself is
        // repeated: it runs three times for each language, "share note" once.
        if (screen.panel == PanelId::GameOverPanel && screen.show != nullptr &&
            std::string(screen.name) != "result" && type != GameOverType::TIME)
          continue;
        // Static state that the panel reads, so it is set before Open builds the scene. The score
        // is below 2 to the 24th, so a float holds all seven nines exactly.
        GameOverPanel::currentGameOverSummary = {type, 9999999.0f};
        Open(screen.panel, language, false, std::string(screen.name) == "saving note");
        // A failed ASSERT inside Open leaves only Open. Going on would use a harness or renderer
        // that may not be there.
        if (HasFatalFailure())
          return;
        screen.show(*this, *h);
        ExpectEveryLabelFits(screen.name, language);
      }
    }
    for (const auto& [name, content] : overlays) {
      Open(PanelId::HomePanel, language);
      if (HasFatalFailure())
        return;
      // Calling content here, after Open, is what puts its words in this round's language.
      overlay(content())(*this, *h);
      ExpectEveryLabelFits(name, language);
    }
  }
  // The summary outlives this test, so the long score is cleared for whatever opens the panel next
  // in the same process.
  GameOverPanel::currentGameOverSummary = {GameOverType::TIME, 0.0f};
}

// The press on the language arrow and the words it changes are in one frame: the frame that
// handles the release draws every label in the new language.
TEST_F(TranslatedScreensTest, SwitchingTheLanguageRewritesEveryVisibleLabelInThatFrame) {
  // Each frame must be drawn here, as nothing reads a pixel afterwards to make the on-demand
  // renderer paint the one under test.
  Open(PanelId::SettingPanel, "en", true);
  engine::GameObject& arrow = *h->scene().Find("ButtonLanguageNext");
  const engine::Vec3 centre = arrow.transform().localToWorld().Apply({0, 0, 0});
  // Press and release get a frame each. No step may be added after the release, since one more
  // frame would hide a label that is rewritten too late.
  h->Press({centre.x, centre.y});
  h->Step();
  h->Release({centre.x, centre.y});
  h->Step();
  ASSERT_EQ(h->engine().translator().language(), "de");
  const engine::MessageCatalog& german = *h->engine().translator().catalog("de");
  int checked = 0;
  std::set<std::string> shown;
  for (const sdl::SdlRenderer::DrawnText& d : sdl->drawnTexts()) {
    shown.insert(OneLine(d.label->text));
    // Words keeps the English original to look up. Labels without it, or with a make function that
    // builds their text, have no single entry to compare with and are passed over.
    const Words* words = d.label->gameObject().GetComponent<Words>();
    if (words == nullptr || words->make)
      continue;
    ++checked;
    EXPECT_EQ(OneLine(d.label->text), std::string(german.Translate(words->original)))
        << PathOf(d.label->gameObject());
    // The label can hold the new word while the frame still shows the old one, if it changed after
    // being drawn; comparing the drawn letters rules that out.
    EXPECT_EQ(OneLine(d.text), OneLine(d.label->text)) << PathOf(d.label->gameObject());
  }
  // Keeps the loop from passing because it found almost nothing to compare.
  EXPECT_GE(checked, 5);
  EXPECT_TRUE(shown.contains("Einstellungen"));
  EXPECT_TRUE(shown.contains("Deutsch")) << "the chooser names the language in its own words";
  // The choice is already stored, as the language's storeId and not its place in the table, and
  // one press reports one event.
  EXPECT_EQ(h->engine().store().GetInt(kLanguageKey), FindGameLanguage("de")->storeId);
  ASSERT_EQ(h->EventsNamed("language").size(), 1u);
  EXPECT_EQ(h->EventsNamed("language")[0].Field("code"), "de");
}

// A player's name follows the language, but the scores stay kept under the same name.
TEST_F(TranslatedScreensTest, APlayersScoresKeepTheirNameWhenTheLanguageChanges) {
  Open(PanelId::HomePanel, "en");
  Players& players = *Players::Instance();
  ASSERT_TRUE(players.Add(1));  // the frog
  const auto frog = [] {
    // The client keeps the names it was last given, so the family is handed over again at each
    // call; without that the second call would still see the English name. If no member is
    // current, an empty one comes back and the name checks fail.
    Players::Instance()->ShareWithLeaderboards();
    for (const games::FamilyMember& member : CloudOnceServices::Instance().client().family()) {
      if (member.current)
        return member;
    }
    return games::FamilyMember{};
  };
  const games::FamilyMember english = frog();
  // Set on the translator directly, so the names are shown to follow it without the settings
  // screen.
  ASSERT_TRUE(h->engine().translator().Use("de"));
  const games::FamilyMember german = frog();
  EXPECT_EQ(english.shownName, "Frog");
  EXPECT_EQ(german.shownName, "Frosch");
  EXPECT_EQ(german.rowName, english.rowName);
}

TEST(CataloguesTest, EveryCatalogueIsValidAndTranslatesEveryStringOfTheTemplate) {
  const fs::path po = kSource / "po";
  std::set<std::string> listed;
  std::ifstream linguas(po / "LINGUAS");
  for (std::string line; std::getline(linguas, line);) {
    // One code to a line, with blank lines and comments skipped. Compared as sets, so order does
    // not matter but a language missing on either side fails.
    if (!line.empty() && line[0] != '#')
      listed.insert(line);
  }
  const std::vector<std::string> languages = Languages();
  EXPECT_EQ(listed, std::set<std::string>(languages.begin(), languages.end()));
  for (const std::string& language : languages) {
    SCOPED_TRACE(language);
    const std::string file = (po / (language + ".po")).string();
    // Only the verdict counts, so the compiled catalogue is thrown away.
    EXPECT_EQ(RunProgram({"msgfmt", "--check", "-o", "/dev/null", file}), 0);
    // msgcmp fails on any string of the template that the catalogue lacks or leaves empty
    // (fuzzy ones count as untranslated).
    EXPECT_EQ(RunProgram({"msgcmp", file, (po / "quibzy.pot").string()}), 0);
  }
}

TEST(CataloguesTest, EveryCharacterOfEveryCatalogueIsInTheGamesFont) {
  // Set again here because this test has no fixture to do it.
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  std::optional<sdl::SdlContext> context = sdl::SdlContext::Start(false, nullptr);
  ASSERT_TRUE(context);
  std::string error;
  const std::optional<fs::path> font = sdl::FindGameFont(&error);
  ASSERT_TRUE(font) << error;
  // Another font could have all the glyphs and still not be the one the game ships.
  EXPECT_TRUE(font->filename().string().starts_with("Andika")) << *font;
  engine::testing::Harness h;
  // Nothing is drawn, so the scale hardly matters; the text renderer just needs a renderer to be
  // made with, which must outlive it.
  auto renderer = sdl::SdlRenderer::CreateHeadless(h.engine().screen(), 0.1f, h.log());
  sdl::TextRenderer text(renderer->sdlRenderer(), h.log());
  ASSERT_EQ(h.engine().translator().LoadFolder(LocaleFolder(), h.log()),
            static_cast<int>(GameLanguages().size()));
  for (const GameLanguage& language : GameLanguages()) {
    const engine::MessageCatalog* catalog = h.engine().translator().catalog(language.code);
    ASSERT_NE(catalog, nullptr) << language.code;
    // The chooser shows each language under its own name, which comes from the table and so is
    // added to the translations.
    std::string all = language.name;
    for (const auto& [original, translation] : catalog->entries())
      all += translation;
    // UTF-8 to code points; a bad sequence is a failure of its own.
    for (std::size_t i = 0; i < all.size();) {
      const auto byte = static_cast<unsigned char>(all[i]);
      // The lead byte tells the length: 0xC3 shifted right by 5 is 6, so ü (C3 BC) takes two
      // bytes. The check below keeps a sequence cut off at the end from being read past the
      // string.
      const int length = byte < 0x80 ? 1 : byte >> 5 == 6 ? 2 : byte >> 4 == 14 ? 3 : 4;
      ASSERT_LE(i + length, all.size()) << language.code;
      // The mask drops the length bits: for two bytes it is 0x1F, so C3 gives 3, and 3 shifted by
      // 6 with 0x3C from BC added makes U+00FC.
      char32_t c = length == 1 ? byte : byte & (0x7F >> length);
      for (int k = 1; k < length; ++k)
        c = (c << 6) | (static_cast<unsigned char>(all[i + k]) & 0x3F);
      // A line break moves the text to a new line and needs no glyph.
      if (c != '\n') {
        EXPECT_TRUE(text.HasGlyph(c)) << language.code << ": U+" << std::hex << +c;
      }
      i += length;
    }
  }
}

}  // namespace
