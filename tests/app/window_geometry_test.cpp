// Fitting the window to displays of many sizes and refitting a remembered one, and the file that
// remembers it: whatever a damaged, foreign or oversized file holds, the window still fits.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <fstream>
#include <map>

#include "app/window_geometry.h"
#include "platform/engine/core/log.h"

namespace {

using app::Decorations;
using app::Size;
using app::WindowRect;
using app::WindowState;

// Checks the window's arithmetic with worked rects and its file with good and bad texts. A first
// start goes through FitNewWindow, a remembered window through RefitWindow, and PlanWindow chooses
// between them and settles full screen. The state is formatted and parsed as text, then saved and
// loaded through a real folder with the log captured. This minimum is shared by the fitting and
// the parsing tests, so changing it moves expected rects as well as which files are refused.
constexpr Size kMinimum{270, 480};

// The window with the room kept for its frame lies inside the usable area.
void ExpectOnScreen(const WindowRect& r, const WindowRect& usable) {
  const Decorations d;
  // The position is the frame's outer corner while width and height are the content's, so the
  // frame is added once, on the far side. On the 768 high laptop 0 + 720 + 48 just reaches the
  // edge.
  EXPECT_GE(r.x, usable.x);
  EXPECT_GE(r.y, usable.y);
  EXPECT_LE(r.x + r.width + 2 * d.side, usable.x + usable.width);
  EXPECT_LE(r.y + r.height + d.top + d.bottom, usable.y + usable.height);
}

struct FitCase {
  // Becomes part of the test's name, so it must be unique and hold only letters, digits or
  // underscores.
  const char* name;
  WindowRect usable;
  WindowRect expected;
};

class FitNewWindowTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(FitNewWindowTest, KeepsThePortraitShapeAndFitsWithItsFrame) {
  const FitCase& c = GetParam();
  const WindowRect r = app::FitNewWindow({540, 960}, c.usable, kMinimum);
  EXPECT_EQ(r, c.expected) << r.width << "x" << r.height << " at " << r.x << "," << r.y;
  ExpectOnScreen(r, c.usable);
  // The width is cut to whole pixels, which shifts the ratio by less than one pixel's worth: 693
  // high asks for 389.8 wide and gets 389, off by 0.0012 where 0.0014 is allowed.
  EXPECT_NEAR(static_cast<double>(r.width) / r.height, 540.0 / 960.0, 1.0 / r.height);
}

// The rects work out with 8 kept at each side and 48 for top and bottom together. For the laptop
// 768 - 48 gives 720 high, 720 * 9 / 16 gives 405 wide, and (1366 - 405 - 16) / 2 gives x 472. A
// large display leaves 540 x 960 as it is and only centres it: (1080 - 960 - 48) / 2 is 36.
INSTANTIATE_TEST_SUITE_P(
    Displays, FitNewWindowTest,
    ::testing::Values(
        FitCase{"Laptop1366x768", {0, 0, 1366, 768}, {472, 0, 405, 720}},
        FitCase{"Laptop1366x768UnderATopPanel", {0, 27, 1366, 741}, {480, 27, 389, 693}},
        FitCase{"Hd1280x720", {0, 0, 1280, 720}, {443, 0, 378, 672}},
        FitCase{"FullHd1920x1080", {0, 0, 1920, 1080}, {682, 36, 540, 960}},
        FitCase{"Old800x600", {0, 0, 800, 600}, {237, 0, 310, 552}},
        FitCase{"Uhd3840x2160IsNotEnlarged", {0, 0, 3840, 2160}, {1642, 576, 540, 960}},
        FitCase{"SecondDisplayToTheRight", {1920, 0, 1366, 768}, {2392, 0, 405, 720}}),
    [](const auto& info) { return info.param.name; });

TEST(FitNewWindowTest, ADisplayBelowTheMinimumGetsTheMinimumWithItsTitleBarOnScreen) {
  // Only 400 - 48 = 352 is free, which would make the window 198 wide, so the minimum wins. It is
  // centred across, (640 - 270 - 16) / 2 = 177, but y stays at 0 though the bottom hangs over.
  const WindowRect r = app::FitNewWindow({540, 960}, {0, 0, 640, 400}, kMinimum);
  EXPECT_EQ(r, (WindowRect{177, 0, 270, 480}));
}

struct RefitCase {
  const char* name;
  WindowRect remembered;
  WindowRect expected;
};

class RefitWindowTest : public ::testing::TestWithParam<RefitCase> {};

// A desktop of two displays side by side: a 1366 x 768 laptop and a 1920 x 1080 monitor.
TEST_P(RefitWindowTest, OnTheDisplaysOfToday) {
  const RefitCase& c = GetParam();
  // The first display is the primary one, where a window found on none of them goes.
  const WindowRect displays[] = {{0, 0, 1366, 768}, {1366, 0, 1920, 1080}};
  const WindowRect r = app::RefitWindow(c.remembered, displays, kMinimum);
  EXPECT_EQ(r, c.expected) << r.width << "x" << r.height << " at " << r.x << "," << r.y;
}

// A window moves or shrinks no more than it must. The one too tall for the laptop is scaled by 720
// / 960 to 405 x 720 and keeps its x of 690. The straddling one has just 66 of its 540 columns on
// the laptop, so it goes to the monitor, with y at most 1080 - 960 - 48 = 72. The huge one covers
// more of the monitor, and 1032 / 2000 of its 3000 width is 1548.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefitWindowTest,
    ::testing::Values(
        RefitCase{"StillFitsStaysPut", {100, 0, 405, 720}, {100, 0, 405, 720}},
        RefitCase{"AWideWindowThePlayerMadeStays", {10, 10, 1300, 700}, {10, 10, 1300, 700}},
        RefitCase{"OnTheMonitorStays", {2000, 50, 540, 960}, {2000, 50, 540, 960}},
        RefitCase{"TooTallForTheLaptopShrinksInPlace", {690, 76, 540, 960}, {690, 0, 405, 720}},
        RefitCase{"HalfOffTheLeftEdgeMovesIn", {-200, 100, 405, 600}, {0, 100, 405, 600}},
        RefitCase{"StraddlingGoesToTheDisplayItMostlyCovers",
                  {1300, 100, 540, 960},
                  {1366, 72, 540, 960}},
        RefitCase{"OnADisplayNoLongerThereIsFittedToThePrimary",
                  {5000, 100, 540, 960},
                  {472, 0, 405, 720}},
        RefitCase{"HugeShrinksKeepingItsShape", {0, 0, 3000, 2000}, {1366, 0, 1548, 1032}}),
    [](const auto& info) { return info.param.name; });

TEST(PlanWindowTest, AskedSizeRememberedWindowAndFullScreenTakeTheirTurns) {
  const WindowRect laptop[] = {{0, 0, 1366, 768}};
  const WindowState remembered{{100, 10, 400, 700}, false};
  // Nothing asked and nothing remembered: the same rect as a first start on this laptop.
  auto plan = app::PlanWindow(std::nullopt, false, std::nullopt, laptop, kMinimum);
  EXPECT_EQ(plan.state, (WindowState{{472, 0, 405, 720}, false}));
  plan = app::PlanWindow(std::nullopt, false, remembered, laptop, kMinimum);
  EXPECT_EQ(plan.state, remembered);
  EXPECT_EQ(plan.how, "remembered");
  // Full screen asked for changes only the flag; the remembered rect is kept with it.
  plan = app::PlanWindow(std::nullopt, true, remembered, laptop, kMinimum);
  EXPECT_EQ(plan.state, (WindowState{remembered.rect, true}));
  plan = app::PlanWindow(std::nullopt, false, WindowState{{100, 10, 400, 700}, true}, laptop,
                         kMinimum);
  EXPECT_TRUE(plan.state.fullscreen) << "full screen is remembered";
  // An explicit size is fitted too: 1080 x 1920 asked on the laptop.
  plan = app::PlanWindow(Size{1080, 1920}, false, remembered, laptop, kMinimum);
  EXPECT_EQ(plan.state.rect, (WindowRect{472, 0, 405, 720}));
}

TEST(WindowStateFileTest, RoundTripsEveryField) {
  // Covers both values of the flag and a negative x, as on a display left of the primary one.
  for (const WindowState& state :
       {WindowState{{-1200, 35, 405, 720}, true}, WindowState{{690, 76, 540, 960}, false}}) {
    auto parsed = app::ParseWindowState(app::FormatWindowState(state), kMinimum);
    // The message is evaluated only when the check fails, which is when the variant does hold a
    // string; evaluated otherwise, std::get would throw.
    ASSERT_TRUE(std::holds_alternative<WindowState>(parsed)) << std::get<std::string>(parsed);
    EXPECT_EQ(std::get<WindowState>(parsed), state);
  }
}

class BadWindowFileTest : public ::testing::TestWithParam<std::pair<const char*, const char*>> {};

TEST_P(BadWindowFileTest, IsRefusedWithAReason) {
  auto parsed = app::ParseWindowState(GetParam().second, kMinimum);
  ASSERT_TRUE(std::holds_alternative<std::string>(parsed)) << GetParam().first;
  EXPECT_FALSE(std::get<std::string>(parsed).empty());
}

// The cases in this file's own format depart from a complete one in one respect each, so the
// refusal can be put down to that. A repeated or unknown setting is refused, not skipped.
INSTANTIATE_TEST_SUITE_P(
    Files, BadWindowFileTest,
    ::testing::Values(
        std::pair{"Empty", ""}, std::pair{"Json", "{\"x\": 1, \"y\": 2}"},
        std::pair{"AnotherProgramsIni", "[Window]\nwidth=540\n"},
        std::pair{"Binary", "\x89PNG\r\n\x1a\n\0\0\0\rIHDR"},
        std::pair{"LaterVersion", "quibzy-window 2\nx 0\ny 0\nwidth 540\nheight 960\nfullscreen 0"},
        std::pair{"MissingHeight", "quibzy-window 1\nx 0\ny 0\nwidth 540\nfullscreen 0"},
        std::pair{"BelowTheMinimum",
                  "quibzy-window 1\nx 0\ny 0\nwidth 10\nheight 20\nfullscreen 0"},
        std::pair{"Enormous", "quibzy-window 1\nx 0\ny 0\nwidth 99999\nheight 960\nfullscreen 0"},
        std::pair{"FarAway",
                  "quibzy-window 1\nx 2000000\ny 0\nwidth 540\nheight 960\nfullscreen 0"},
        std::pair{"NotANumber",
                  "quibzy-window 1\nx left\ny 0\nwidth 540\nheight 960\nfullscreen 0"},
        std::pair{"Overflow",
                  "quibzy-window 1\nx 99999999999999\ny 0\nwidth 540\nheight 960\nfullscreen 0"},
        std::pair{"Twice", "quibzy-window 1\nx 0\nx 1\ny 0\nwidth 540\nheight 960\nfullscreen 0"},
        std::pair{"FullscreenTwo",
                  "quibzy-window 1\nx 0\ny 0\nwidth 540\nheight 960\nfullscreen 2"},
        std::pair{"UnknownSetting",
                  "quibzy-window 1\nx 0\ny 0\nwidth 540\nheight 960\nfullscreen 0\ncolour 3"}),
    [](const auto& info) { return std::string(info.param.first); });

class WindowStateStorageTest : public ::testing::Test {
 protected:
  WindowStateStorageTest() {
    // mkdtemp writes the unique name over the X's in place, so it needs a writable string and not
    // a literal.
    std::string pattern =
        (std::filesystem::temp_directory_path() / "quibzy-window-XXXXXX").string();
    folder_ = mkdtemp(pattern.data());
    log_.SetCapture(true);
    log_.SetEcho(false);
  }
  ~WindowStateStorageTest() override { std::filesystem::remove_all(folder_); }
  // Two folders deep and not there at the start, so saving has to make them.
  std::filesystem::path file() const { return folder_ / "config" / "quibzy" / "window.conf"; }
  void Write(const std::string& text) {
    std::filesystem::create_directories(file().parent_path());
    std::ofstream(file(), std::ios::binary) << text;
  }

  std::filesystem::path folder_;
  engine::Log log_;
};

TEST_F(WindowStateStorageTest, SavedStateComesBackAndNoFileIsAQuietFirstStart) {
  EXPECT_FALSE(app::LoadWindowState(file(), kMinimum, log_));
  EXPECT_EQ(log_.CountAtLeast(engine::LogLevel::kWarning), 0u);
  const WindowState state{{300, 60, 420, 746}, true};
  app::SaveWindowState(file(), state, log_);  // makes the folder
  // An empty result never equals a state, so this also proves that something was loaded.
  EXPECT_EQ(app::LoadWindowState(file(), kMinimum, log_), state);
  EXPECT_EQ(log_.CountAtLeast(engine::LogLevel::kWarning), 0u);
}

TEST_F(WindowStateStorageTest, OversizedForeignOrDamagedFilesWarnAndAreIgnored) {
  const std::string valid = app::FormatWindowState({{300, 60, 420, 746}, false});
  // Too long, foreign, and cut off after 40 characters as if the writing had stopped halfway. Each
  // gives one warning, which names the file so that the player can find it.
  for (const std::string& text :
       {valid + std::string(5000, '#'), std::string("not ours\n"), valid.substr(0, 40)}) {
    Write(text);
    log_.ClearCaptured();
    EXPECT_FALSE(app::LoadWindowState(file(), kMinimum, log_));
    ASSERT_EQ(log_.CountAtLeast(engine::LogLevel::kWarning), 1u);
    EXPECT_NE(log_.CapturedLines().back().text.find(file().string()), std::string::npos);
  }
  // The file goes first, because a folder cannot be made where a file of that name stands.
  std::filesystem::remove(file());
  std::filesystem::create_directories(file());
  log_.ClearCaptured();
  EXPECT_FALSE(app::LoadWindowState(file(), kMinimum, log_)) << "a folder in its place";
  EXPECT_EQ(log_.CountAtLeast(engine::LogLevel::kWarning), 1u);
}

TEST(WindowStateFileTest, LivesInTheDataDirOrTheConfigFolder) {
  const auto env = [](std::map<std::string, std::string> vars) -> engine::EnvLookup {
    // The map is captured by value, so the lookup stays valid after the call that made it.
    return [vars](std::string_view name) -> std::optional<std::string> {
      auto it = vars.find(std::string(name));
      return it == vars.end() ? std::nullopt : std::optional(it->second);
    };
  };
  // The data folder goes before the environment, then XDG_CONFIG_HOME before HOME. A relative
  // XDG_CONFIG_HOME is passed over in favour of .config under HOME, and with none of them set
  // there is no path at all.
  EXPECT_EQ(app::WindowStateFile(std::filesystem::path("/d"), env({{"HOME", "/h"}})),
            std::filesystem::path("/d/window.conf"));
  EXPECT_EQ(app::WindowStateFile(std::nullopt, env({{"XDG_CONFIG_HOME", "/c"}, {"HOME", "/h"}})),
            std::filesystem::path("/c/quibzy/window.conf"));
  EXPECT_EQ(app::WindowStateFile(std::nullopt, env({{"XDG_CONFIG_HOME", "rel"}, {"HOME", "/h"}})),
            std::filesystem::path("/h/.config/quibzy/window.conf"));
  EXPECT_FALSE(app::WindowStateFile(std::nullopt, env({})));
}

}  // namespace
