// The command line: accepted forms and the errors that stop the program before it runs.
#include <gtest/gtest.h>

#include <utility>

#include "app/command_line.h"

namespace {

using app::CommandLineError;
using app::Options;
using app::ParseCommandLine;

// Feeds argument lists to ParseCommandLine and looks at which alternative of the returned variant
// comes back: Options for an accepted list, CommandLineError for a refused one. The accepted lists
// are then checked through the fields they set, with values given both as a separate argument and
// after an equals sign. The refused lists are the parameters of BadArgumentTest, whose one body
// runs once for each of them.
TEST(CommandLineTest, ReadsEveryOption) {
  auto parsed =
      ParseCommandLine({"--headless", "--seed", "7", "--fixed-dt=0.02", "--data-dir", "/tmp/q",
                        "--screen", "540x960", "--window=600x1000", "--quit-after", "75",
                        "--contact-sheet", "sheet.png", "--fullscreen"});
  // The streamed text is evaluated only when the assertion fails, so std::get does not throw on a
  // successful parse.
  ASSERT_TRUE(std::holds_alternative<Options>(parsed))
      << std::get<CommandLineError>(parsed).message;
  const Options& o = std::get<Options>(parsed);
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.seed, 7u);
  EXPECT_DOUBLE_EQ(*o.fixedDt, 0.02);
  EXPECT_EQ(o.dataDir, std::filesystem::path("/tmp/q"));
  EXPECT_EQ(o.screen.width, 540);
  EXPECT_EQ(o.window->height, 1000);
  EXPECT_TRUE(o.fullscreen);
  EXPECT_DOUBLE_EQ(*o.quitAfter, 75.0);
  EXPECT_EQ(o.contactSheet, std::filesystem::path("sheet.png"));
}

TEST(CommandLineTest, DefaultsWithoutArguments) {
  const Options o = std::get<Options>(ParseCommandLine({}));
  EXPECT_FALSE(o.headless);
  EXPECT_FALSE(o.seed);
  EXPECT_EQ(o.screen.width, 1080);
  EXPECT_EQ(o.screen.height, 1920);
  EXPECT_FALSE(o.window);
  EXPECT_FALSE(o.fullscreen);
}

TEST(CommandLineTest, AutoplaySkillIsAnyNumberFromZeroToOne) {
  // A bare --autoplay means 0.7. The zero cases show that a skill of 0 is a held value, distinct
  // from no autoplay at all.
  const std::pair<const char*, float> cases[] = {{"--autoplay", 0.7f},
                                                 {"--autoplay=0", 0.0f},
                                                 {"--autoplay=0.0", 0.0f},
                                                 {"--autoplay=1", 1.0f},
                                                 {"--autoplay=0.25", 0.25f}};
  for (const auto& [arg, skill] : cases) {
    auto parsed = ParseCommandLine({arg});
    ASSERT_TRUE(std::holds_alternative<Options>(parsed)) << arg;
    EXPECT_FLOAT_EQ(*std::get<Options>(parsed).autoplay, skill) << arg;
  }
}

TEST(CommandLineTest, FixedStepFromATenthOfAMillisecondToOneSecond) {
  // Both limits are inclusive; 0.00009 and 1.5 in the refused cases below lie just outside them.
  for (const char* step : {"0.0001", "1"}) {
    auto parsed = ParseCommandLine({"--fixed-dt", step});
    ASSERT_TRUE(std::holds_alternative<Options>(parsed)) << step;
  }
}

// Each parameter is a whole argument list and must not be empty, because the test body reads its
// front().
class BadArgumentTest : public ::testing::TestWithParam<std::vector<std::string>> {};

TEST_P(BadArgumentTest, IsAnErrorNamingTheArgument) {
  auto parsed = ParseCommandLine(GetParam());
  ASSERT_TRUE(std::holds_alternative<CommandLineError>(parsed));
  const std::string& message = std::get<CommandLineError>(parsed).message;
  // Only the part before '=' has to appear in the message: "--autoplay=1.5" is searched for as
  // "--autoplay". Without an '=', find gives npos and substr keeps the whole argument.
  EXPECT_NE(message.find(GetParam().front().substr(0, GetParam().front().find('='))),
            std::string::npos)
      << message;
}

// Some of these parse as numbers and fail only on range: nan compares false with both limits, and
// 1e-320 is positive but far below the smallest step.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadArgumentTest,
    ::testing::Values(
        std::vector<std::string>{"--seed"}, std::vector<std::string>{"--seed", "-3"},
        std::vector<std::string>{"--seed", "7x"}, std::vector<std::string>{"--fixed-dt", "0"},
        std::vector<std::string>{"--fixed-dt", "nan"},
        std::vector<std::string>{"--fixed-dt", "1e-320"},
        std::vector<std::string>{"--fixed-dt", "0.00009"},
        std::vector<std::string>{"--fixed-dt", "1.5"}, std::vector<std::string>{"--autoplay=1.5"},
        std::vector<std::string>{"--autoplay=-0.1"}, std::vector<std::string>{"--autoplay=x"},
        std::vector<std::string>{"--screen", "1080"}, std::vector<std::string>{"--screen", "10x10"},
        std::vector<std::string>{"--window=100x100"},
        std::vector<std::string>{"--quit-after", "-1"}, std::vector<std::string>{"--data-dir="},
        std::vector<std::string>{"--bogus"}));

}  // namespace
