// Random play on the real scene: minutes of seeded random input over every screen, with the
// scene's invariants checked after every frame. QUIBZY_RANDOM_PLAY_MINUTES sets how many
// simulated minutes to play and QUIBZY_RANDOM_PLAY_SEED the seed; a failure names the frame,
// the clock and the last inputs, and replays with the same seed.
// The back key on the home screen quits; the game is then launched again on the same data.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "game/scene/process_state.h"
#include "platform/sdl/png_encoder.h"
#include "tests/game/scene/random_player.h"
#include "tests/game/scene/scene_watch.h"
#include "tests/game/scene_fixture.h"

namespace {

using random_play::RandomPlayer;
using random_play::SceneWatch;

// About ten seconds under the sanitiser build. From an hour on every screen must be reached;
// shorter runs only print how often each was.
constexpr double kDefaultMinutes = 30.0;
constexpr double kEveryScreenMinutes = 60.0;
constexpr std::uint64_t kDefaultSeed = 20240611;

std::optional<std::string> Environment(const char* name) {
  const char* text = std::getenv(name);
  if (text == nullptr || *text == '\0')
    return std::nullopt;
  return text;
}

double Minutes() {
  const std::optional<std::string> text = Environment("QUIBZY_RANDOM_PLAY_MINUTES");
  const double minutes = text ? std::strtod(text->c_str(), nullptr) : 0.0;
  return minutes > 0.0 ? minutes : kDefaultMinutes;
}

std::uint64_t Seed() {
  const std::optional<std::string> text = Environment("QUIBZY_RANDOM_PLAY_SEED");
  return text ? std::strtoull(text->c_str(), nullptr, 10) : kDefaultSeed;
}

// One launch of the game: its own engine on the shared data folder, and the watch on it.
struct Launch {
  Launch(const std::filesystem::path& folder, std::uint64_t seed, const SceneAssets& assets)
      : h({.seed = seed, .dataFolder = folder}), watch(h) {
    // Shares write their picture, as in the program.
    h.engine().SetImageEncoder(std::make_unique<sdl::PngEncoder>());
    BuildGameScene(h.scene(), assets);
    h.Start();
  }
  engine::testing::Harness h;
  SceneWatch watch;
};

// Every launch plays on the data folder of the fixture's harness, which outlives them all.
class RandomPlayTest : public GameSceneTest {
 protected:
  ~RandomPlayTest() override { launch_.reset(); }

  // A fresh process starts from the statics' start values.
  void Start(std::uint64_t seed) {
    launch_.reset();
    ResetProcessState();
    launch_ = std::make_unique<Launch>(h.dataFolder(), seed, assets);
  }

  // Over a leaderboard or an ad the back key is theirs: no screen beneath acts on it (each
  // does with the button sound) and the game does not quit. Only the bare home screen quits.
  std::string CheckBackKey(const std::set<std::string>& seen, bool quit) const {
    std::string shown;
    for (const std::string& view : seen)
      shown += " " + view;
    const bool covered = seen.contains("Leaderboard") || seen.contains("Ad");
    const auto sounds = launch_->h.EventsNamed("sound");
    const bool panel_acted = std::any_of(sounds.begin(), sounds.end(), [](const auto& e) {
      return e.Field("name") == "button" && e.Field("op").starts_with("Play");
    });
    if (covered && panel_acted)
      return "the back key reached a screen beneath:" + shown;
    if (quit && seen != std::set<std::string>{"HomePanel"})
      return "the back key quit the game from:" + shown;
    return {};
  }

  std::unique_ptr<Launch> launch_;
};

TEST_F(RandomPlayTest, EveryFrameKeepsTheInvariants) {
  const double minutes = Minutes();
  const std::uint64_t seed = Seed();
  const long frames = static_cast<long>(minutes * 60.0 * 60.0);
  RandomPlayer player(seed);
  std::map<std::string, int> visits;
  int launches = 1;
  int gates = 0;
  Start(seed);
  const auto fail = [&](const std::string& broken, long frame) {
    FAIL() << broken << "\nat frame " << frame << " (launch " << launches
           << ", t=" << launch_->h.now() << " s, " << static_cast<double>(frame) / 3600.0
           << " simulated minutes in) with seed " << seed << "; the last inputs:\n"
           << player.Recent();
  };
  // The screens on show when the input of the coming frame is handled.
  std::set<std::string> seen;
  for (long frame = 1; frame <= frames; ++frame) {
    player.BeforeFrame(launch_->h, frame);
    const std::vector<engine::InputEvent>& queued = launch_->h.engine().input().queued();
    const auto any = [&queued](engine::InputEvent::Type type) {
      return std::any_of(queued.begin(), queued.end(),
                         [type](const engine::InputEvent& e) { return e.type == type; });
    };
    // A click in the same frame may change the screens before the back key is handled.
    const bool lone_back =
        any(engine::InputEvent::Type::kKeyDown) && !any(engine::InputEvent::Type::kPointerUp);
    launch_->h.ClearEvents();
    launch_->h.Step();
    if (const std::string broken = launch_->watch.Check(); !broken.empty())
      return fail(broken, frame);
    for (const auto& gate : launch_->h.EventsNamed("gate")) {
      ++gates;
      if (gate.Field("passed") != "false")
        return fail("random presses passed the grown-up gate for " + gate.Field("purpose"), frame);
    }
    if (!launch_->h.EventsNamed("player_named").empty())
      return fail("random presses named a player", frame);
    const bool quit = launch_->h.engine().application().quitRequested();
    if (lone_back) {
      if (const std::string broken = CheckBackKey(seen, quit); !broken.empty())
        return fail(broken, frame);
    }
    if (quit) {
      launch_->h.engine().Quit();
      Start(seed + static_cast<std::uint64_t>(launches++));
      player.Relaunched(launch_->h);
    }
    seen = launch_->watch.CountVisits(visits);
  }
  std::string counts;
  for (const std::string& view : random_play::AllViews())
    counts += "  " + view + ": " + std::to_string(visits[view]) + "\n";
  std::printf(
      "%.1f simulated minutes, seed %llu, %d launches, %d grown-up gates, none passed; screens "
      "reached:\n%s",
      minutes, static_cast<unsigned long long>(seed), launches, gates, counts.c_str());
  if (minutes < kEveryScreenMinutes)
    return;
  for (const std::string& view : random_play::AllViews())
    EXPECT_GT(visits[view], 0) << view << " was never reached";
}

}  // namespace
