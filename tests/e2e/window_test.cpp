// The windowed program as a player meets it: a real window on a virtual display, real mouse
// and keyboard input, the window closed, minimised and restored through the window manager,
// and every way of quitting ending with status 0, the store saved and the leaderboard database
// closed (no -wal or -shm file left). The event log shows what the game did.
#include <gtest/gtest.h>
#include <signal.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "tests/e2e/quibzy_runner.h"
#include "tests/e2e/x_session.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using nlohmann::json;

std::vector<json> ReadEvents(const fs::path& file) {
  std::vector<json> out;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    json e = json::parse(line, nullptr, false);
    if (!e.is_discarded())
      out.push_back(std::move(e));
  }
  return out;
}

bool Matches(const json& e, const std::string& name, const std::string& key, const json& value) {
  return e.value("event", "") == name && (key.empty() || (e.contains(key) && e[key] == value));
}

// The files SQLite leaves beside a database that was not closed.
std::vector<fs::path> LeftJournals(const fs::path& folder) {
  std::vector<fs::path> out;
  std::error_code ec;
  for (const auto& entry : fs::recursive_directory_iterator(folder, ec)) {
    const std::string name = entry.path().filename().string();
    if (name.ends_with("-wal") || name.ends_with("-shm") || name.ends_with("-journal"))
      out.push_back(entry.path());
  }
  return out;
}

// How long the art and sounds made in the background at start-up may take: a sanitiser build on
// a busy machine takes a minute for what a release build does in seconds.
constexpr std::chrono::seconds kBackgroundWorkTimeout{180};

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (auto missing = XSession::MissingTool())
      GTEST_SKIP() << *missing;
    std::string why_not;
    x_ = XSession::Start(&why_not);
    ASSERT_TRUE(x_) << why_not;
  }

  // Starts the windowed program; false when it shows no window.
  bool Launch(std::vector<std::string> args, std::vector<std::string> env = {}) {
    std::vector<std::string> argv{QUIBZY_BINARY, "--data-dir", data().string(), "--events",
                                  events().string()};
    argv.insert(argv.end(), args.begin(), args.end());
    env.push_back(x_->displayVariable());
    // SDL loads the X11, D-Bus and GL libraries itself and unloads them at its end, so the
    // leak checker cannot tell what they leave from what the game would: here it checks bad
    // accesses only, and the headless runs and the memcheck test check the game's leaks.
    if (const char* asan = std::getenv("ASAN_OPTIONS"))
      env.push_back(std::string("ASAN_OPTIONS=") + asan + ":detect_leaks=0");
    game_ = Child::Start(argv, env, w_.File("output.txt"));
    if (!game_)
      return false;
    const auto window = x_->WindowOf(game_->pid(), 60s);
    if (window)
      window_ = *window;
    return window.has_value();
  }

  // Waits for an event of the game; the event, or null after `timeout`.
  json WaitFor(const std::string& name, const std::string& key = {}, const json& value = {},
               std::chrono::milliseconds timeout = 20s) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    do {
      for (const json& e : ReadEvents(events())) {
        if (Matches(e, name, key, value))
          return e;
      }
      std::this_thread::sleep_for(20ms);
    } while (std::chrono::steady_clock::now() < end);
    return nullptr;
  }

  std::vector<json> Named(const std::string& name) {
    std::vector<json> out;
    for (const json& e : ReadEvents(events())) {
      if (Matches(e, name, {}, {}))
        out.push_back(e);
    }
    return out;
  }

  std::string Output() {
    std::ifstream in(w_.File("output.txt"));
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  // A picture of the display, kept in $QUIBZY_E2E_SHOTS when that is set.
  void Screenshot(const std::string& name) {
    const fs::path file = w_.File(name + ".xwd");
    x_->Screenshot(file);
    EXPECT_GT(fs::exists(file) ? fs::file_size(file) : 0, 100000u) << name;
    if (const char* keep = std::getenv("QUIBZY_E2E_SHOTS"))
      fs::copy_file(file, fs::path(keep) / file.filename(), fs::copy_options::overwrite_existing);
  }

  // The program ended with status 0 by `cause`, the store saved, no journal left. The quit waits
  // for the pictures being made in the background, which on a busy machine get little time.
  void ExpectCleanExit(const std::string& cause) {
    ASSERT_TRUE(game_);
    const std::optional<int> status = game_->Wait(30s);
    ASSERT_TRUE(status.has_value()) << "still running";
    EXPECT_EQ(*status, 0) << Output();
    const json quit = WaitFor("quit", {}, {}, 0ms);
    ASSERT_FALSE(quit.is_null());
    EXPECT_EQ(quit.value("by", ""), cause);
    EXPECT_TRUE(fs::exists(data() / "store.txt"));
    EXPECT_TRUE(fs::exists(data() / "leaderboards.sqlite3"));
    EXPECT_EQ(LeftJournals(data()), std::vector<fs::path>{});
  }

  fs::path data() const { return w_.path() / "data"; }
  fs::path events() const { return w_.File("events.jsonl"); }

  Workspace w_;
  std::unique_ptr<XSession> x_;
  std::unique_ptr<Child> game_;
  std::string window_;
};

enum class Quit { kWindowClose, kEscapeOnHome, kSigterm, kQuitAfter };

struct QuitCase {
  const char* name;
  const char* env;  // the renderer's path
  Quit quit;
  const char* cause;
};

void PrintTo(const QuitCase& c, std::ostream* os) {
  *os << c.name;
}

class WindowQuitTest : public WindowTest, public ::testing::WithParamInterface<QuitCase> {};

TEST_P(WindowQuitTest, EndsWithStatusZeroAndEverythingClosed) {
  const QuitCase& c = GetParam();
  std::vector<std::string> args;
  if (c.quit == Quit::kQuitAfter)
    args = {"--quit-after", "2"};
  std::vector<std::string> env;
  if (*c.env != '\0')
    env.push_back(c.env);
  ASSERT_TRUE(Launch(args, env)) << Output();
  ASSERT_FALSE(WaitFor("panel_opened", "panel", "HomePanel").is_null());
  std::this_thread::sleep_for(300ms);
  switch (c.quit) {
    case Quit::kWindowClose:
      x_->Run({"wmctrl", "-i", "-c", window_});
      break;
    case Quit::kEscapeOnHome:
      x_->Key(window_, "Escape");
      break;
    case Quit::kSigterm:
      game_->Signal(SIGTERM);
      break;
    case Quit::kQuitAfter:
      break;
  }
  ExpectCleanExit(c.cause);
  if (std::string(c.env) == "SDL_RENDER_DRIVER=software") {
    EXPECT_NE(Output().find("service: renderer: SDL software renderer"), std::string::npos)
        << Output();
  }
}

constexpr const char* kGlx = "";
constexpr const char* kEgl = "SDL_VIDEO_X11_FORCE_EGL=1";
constexpr const char* kSoftware = "SDL_RENDER_DRIVER=software";

INSTANTIATE_TEST_SUITE_P(
    Paths, WindowQuitTest,
    ::testing::Values(QuitCase{"GlxClose", kGlx, Quit::kWindowClose, "window"},
                      QuitCase{"GlxEscape", kGlx, Quit::kEscapeOnHome, "game"},
                      QuitCase{"GlxSigterm", kGlx, Quit::kSigterm, "signal"},
                      QuitCase{"GlxQuitAfter", kGlx, Quit::kQuitAfter, "quit_after"},
                      QuitCase{"EglClose", kEgl, Quit::kWindowClose, "window"},
                      QuitCase{"EglEscape", kEgl, Quit::kEscapeOnHome, "game"},
                      QuitCase{"EglSigterm", kEgl, Quit::kSigterm, "signal"},
                      QuitCase{"EglQuitAfter", kEgl, Quit::kQuitAfter, "quit_after"},
                      QuitCase{"SoftwareClose", kSoftware, Quit::kWindowClose, "window"},
                      QuitCase{"SoftwareEscape", kSoftware, Quit::kEscapeOnHome, "game"},
                      QuitCase{"SoftwareSigterm", kSoftware, Quit::kSigterm, "signal"},
                      QuitCase{"SoftwareQuitAfter", kSoftware, Quit::kQuitAfter, "quit_after"}),
    [](const auto& info) { return std::string(info.param.name); });

// Home, the mode chooser, a survival game paused with Escape and resumed with the panel's
// button, to the result screen, by mouse and keyboard; three steps of game time a frame keep it
// short.
TEST_F(WindowTest, MouseAndKeysLeadFromHomeThroughAPauseToTheResult) {
  ASSERT_TRUE(Launch({"--fixed-dt", "0.05", "--seed", "12"})) << Output();
  ASSERT_FALSE(WaitFor("panel_opened", "panel", "HomePanel").is_null());
  Screenshot("home");
  x_->ClickScreenPoint(window_, 540, 880);  // PLAY
  ASSERT_FALSE(WaitFor("panel_opened", "panel", "ModesPanel").is_null());
  std::this_thread::sleep_for(200ms);
  x_->ClickScreenPoint(window_, 540, 960);  // SURVIVAL
  ASSERT_FALSE(WaitFor("panel_opened", "panel", "SelectionPanel").is_null());
  std::this_thread::sleep_for(200ms);
  x_->ClickScreenPoint(window_, 540, 260);  // Start
  ASSERT_FALSE(WaitFor("game_started", "mode", "SURVIVAL").is_null());
  x_->Key(window_, "Escape");
  ASSERT_FALSE(WaitFor("paused", "by", "back").is_null());
  std::this_thread::sleep_for(200ms);
  Screenshot("paused");
  x_->ClickScreenPoint(window_, 280, 880);  // the pause panel's Go
  // The countdown and the game take a fixed number of frames, which a sanitiser build on a busy
  // machine draws a few times slower than a release build alone.
  ASSERT_FALSE(WaitFor("countdown", "text", "Tap!", 60s).is_null());
  ASSERT_FALSE(WaitFor("panel_opened", "panel", "GameOverPanel", 180s).is_null());
  std::this_thread::sleep_for(500ms);
  Screenshot("result");
  x_->Run({"wmctrl", "-i", "-c", window_});
  ExpectCleanExit("window");
}

// A name typed on the real keyboard into the box behind the gate (which the script answers):
// the letters, a slip taken back with Backspace, Enter. Escape then quits from the home screen.
TEST_F(WindowTest, ANameIsTypedOnTheKeyboard) {
  const fs::path script = w_.Script("1 click Player1\n1.5 click ButtonName\n2 answer-gate\n");
  // Game time in fixed steps: a slow frame on a busy machine cannot run two clicks at once.
  ASSERT_TRUE(Launch({"--seed", "5", "--fixed-dt", "0.02", "--script", script.string()}))
      << Output();
  ASSERT_FALSE(WaitFor("gate", "purpose", "name_player").is_null());
  std::this_thread::sleep_for(300ms);
  x_->Run({"xdotool", "windowactivate", "--sync", window_});
  x_->Run({"xdotool", "type", "--delay", "40", "Mia Sofia Sandsx"});
  x_->Key(window_, "BackSpace");
  std::this_thread::sleep_for(200ms);
  Screenshot("typed");
  x_->Key(window_, "Return");
  ASSERT_FALSE(WaitFor("player_named", "player", 1).is_null());
  std::this_thread::sleep_for(300ms);
  Screenshot("named");
  x_->Key(window_, "Escape");
  ExpectCleanExit("game");
  std::ifstream in(data() / "store.txt");
  const std::string store{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  EXPECT_NE(store.find("\nplayer.1.name.Mia Sofia Sands=1\n"), std::string::npos) << store;
}

// Minimised during a timed game: the clock stands still, the program sleeps, and the pause
// panel is there when the window comes back; nothing resumes on its own. The background art and
// sound work still going at start-up is held: the pictures and clips being made when the window
// went are finished ("asleep" says when; a sanitiser build on a busy machine takes long for one),
// and from then on nothing runs.
TEST_F(WindowTest, MinimisingPausesATimedGameAndTheProgramSleeps) {
  ASSERT_TRUE(Launch({"--panel", "TimeModePanel", "--seed", "5"})) << Output();
  ASSERT_FALSE(WaitFor("game_started", "mode", "TIME").is_null());
  ASSERT_FALSE(WaitFor("time_label", "text", "00:59").is_null());
  x_->Run({"xdotool", "windowminimize", "--sync", window_});
  const json away = WaitFor("window", "state", "away");
  ASSERT_FALSE(away.is_null());
  const json paused = WaitFor("paused", "by", "window");
  ASSERT_FALSE(paused.is_null());
  const std::size_t labels = Named("time_label").size();
  ASSERT_FALSE(WaitFor("asleep", {}, {}, kBackgroundWorkTimeout).is_null());
  const double cpu_before = game_->CpuSeconds();
  std::this_thread::sleep_for(5s);
  const double cpu = game_->CpuSeconds() - cpu_before;
  EXPECT_LT(cpu / 5.0, 0.02) << cpu << " s of CPU in 5 s minimised";
  EXPECT_EQ(Named("time_label").size(), labels) << "the clock moved while minimised";

  x_->Run({"wmctrl", "-i", "-a", window_});
  const json back = WaitFor("window", "state", "back");
  ASSERT_FALSE(back.is_null());
  // The game's clock stood still for the 5 s the window was away: it moved by the one frame
  // that runs after the window went (a long one for a sanitiser build on a busy machine).
  EXPECT_NEAR(back["t"].get<double>(), away["t"].get<double>(), 1.0);
  std::this_thread::sleep_for(1500ms);
  EXPECT_EQ(Named("time_label").size(), labels) << "the game went on by itself";
  EXPECT_EQ(Named("countdown").size(), 4u) << "only the countdown of the start";
  Screenshot("restored");
  game_->Signal(SIGTERM);
  ExpectCleanExit("signal");
}

// The settings screen does not change, so after its first frames nothing is drawn. The art and
// sounds made in the background at start-up are waited out first (a sanitiser build on a busy
// machine takes long for them).
TEST_F(WindowTest, TheStillSettingsScreenCostsAlmostNothing) {
  ASSERT_TRUE(Launch({"--panel", "SettingPanel"})) << Output();
  ASSERT_FALSE(WaitFor("panel_opened", "panel", "SettingPanel").is_null());
  ASSERT_FALSE(WaitFor("made_ahead", {}, {}, kBackgroundWorkTimeout).is_null()) << Output();
  const double before = game_->CpuSeconds();
  std::this_thread::sleep_for(10s);
  const double cpu = game_->CpuSeconds() - before;
  EXPECT_LT(cpu / 10.0, 0.10) << cpu << " s of CPU in 10 s";
  x_->Run({"wmctrl", "-i", "-c", window_});
  ExpectCleanExit("window");
}

// SIGTERM to a headless game ends it, with status 0 and the store saved. The limit only tells a
// signal that is ignored from one that is taken: a loaded machine leaves the background workers,
// which finish their piece before the quit, little time.
TEST(HeadlessSignalTest, SigtermEndsAHeadlessRunAndSaves) {
  Workspace w;
  const fs::path events = w.File("events.jsonl");
  auto game = Child::Start(
      {QUIBZY_BINARY, "--headless", "--data-dir", (w.path() / "data").string(), "--events",
       events.string(), "--panel", "TimeModePanel", "--autoplay", "--fixed-dt", "0.0001"},
      {}, w.File("output.txt"));
  ASSERT_TRUE(game);
  // Running: the game has drawn its first frame.
  const auto opened = [&] {
    for (const json& e : ReadEvents(events)) {
      if (e.value("event", "") == "panel_opened")
        return true;
    }
    return false;
  };
  for (int i = 0; i < 1000 && !opened(); ++i)
    std::this_thread::sleep_for(20ms);
  ASSERT_TRUE(opened());
  const auto limit = std::getenv("ASAN_OPTIONS") != nullptr ? 60s : 20s;
  const auto sent = std::chrono::steady_clock::now();
  game->Signal(SIGTERM);
  const std::optional<int> status = game->Wait(limit);
  ASSERT_TRUE(status.has_value()) << "still running after SIGTERM";
  EXPECT_LT(std::chrono::steady_clock::now() - sent, limit);
  EXPECT_EQ(*status, 0);
  json quit;
  for (const json& e : ReadEvents(events)) {
    if (e.value("event", "") == "quit")
      quit = e;
  }
  ASSERT_FALSE(quit.is_null());
  EXPECT_EQ(quit.value("by", ""), "signal");
  EXPECT_TRUE(fs::exists(w.path() / "data" / "store.txt"));
  EXPECT_EQ(LeftJournals(w.path() / "data"), std::vector<fs::path>{});
}

}  // namespace
}  // namespace e2e
