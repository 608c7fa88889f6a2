// The start-up components: frame rate, the games-played count, the app-services check and the
// online-services routine.
#include <gtest/gtest.h>

#include <string>

#include "game/shell/game_manager.h"
#include "game/shell/initialize_online_services.h"
#include "platform/testing/harness.h"

namespace {

using appservices::DependencyStatus;

// Runs the start-up components, each test in a harness of its own: GameManager with its frame
// rate, game count and dependency check, and InitializeOnlineServices with its wait for an answer.
// Part of this work finishes later than the call that starts it, so the tests step frames, and
// those of the manager call WaitForDependencyCheck before they read the log or end.
TEST(GameManager, AsksForSixtyFramesBeforeTheFirstFrameAndStartsCountingAtZero) {
  engine::testing::Harness h;
  auto& manager = h.CreateObject("GameManager").AddComponent<GameManager>();
  h.Start();
  EXPECT_EQ(h.engine().time().targetFrameRate(), 60);
  EXPECT_EQ(h.engine().time().frameCount(), 0);
  EXPECT_EQ(GameManager::Instance(), &manager);
  EXPECT_EQ(manager.GamePlayCount(), 0);
  h.Step();
  manager.WaitForDependencyCheck();
  EXPECT_TRUE(h.LinesAtLeast(engine::LogLevel::kError).empty());
}

TEST(GameManager, CountStartsAtZeroOnEveryStart) {
  for (int run = 0; run < 2; ++run) {
    engine::testing::Harness h;
    auto& manager = h.CreateObject("GameManager").AddComponent<GameManager>();
    h.Start();
    EXPECT_EQ(manager.GamePlayCount(), 0);
    // If the count outlived its manager, this 5 would show up at the check for zero in the second
    // run.
    manager.SetGamePlayCount(5);
    h.Step();
    manager.WaitForDependencyCheck();
  }
}

TEST(GameManager, AnyDependencyFailureWritesExactlyOneErrorLine) {
  for (DependencyStatus status :
       {DependencyStatus::kUnavailableMissing, DependencyStatus::kUnavailableUpdateRequired,
        DependencyStatus::kUnavailableOther}) {
    engine::testing::Harness h;
    auto& manager = h.CreateObject("GameManager").AddComponent<GameManager>();
    // Set before h.Start(), so the status is in place when the check runs.
    manager.appServicesStatus = status;
    h.Start();
    h.Step();
    manager.WaitForDependencyCheck();
    const auto errors = h.LinesAtLeast(engine::LogLevel::kError);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("not all"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(appservices::DependencyStatusName(status)), std::string::npos);
    // The game goes on.
    h.StepSeconds(0.5);
    // Half a second of further frames adds no line, so the failure is reported once and not per
    // frame.
    EXPECT_EQ(h.LinesAtLeast(engine::LogLevel::kError).size(), 1u);
  }
}

TEST(InitializeOnlineServices, FinishesOnceTheAnswerArrivesThroughTheMainThread) {
  for (const char* environment : {"production", ""}) {
    engine::testing::Harness h;
    auto& online = h.CreateObject("Online").AddComponent<InitializeOnlineServices>();
    EXPECT_EQ(online.environment, "production");
    online.environment = environment;
    h.Start();
    h.Step();
    EXPECT_FALSE(online.finished()) << "the answer is drained at the start of the next frame";
    // The first frame asks and the second receives, so finished() cannot turn true any sooner than
    // this step.
    h.Step();
    EXPECT_TRUE(online.finished()) << environment;
    EXPECT_TRUE(h.LinesAtLeast(engine::LogLevel::kError).empty());
  }
}

}  // namespace
