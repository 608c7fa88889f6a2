// Tests that the game's own scores parse and render to clean, audible clips of the right length.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/synth/level.h"
#include "tests/platform/synth/clip_analysis.h"

namespace synth {
namespace {

std::filesystem::path SoundFolder() {
  return std::filesystem::path(__FILE__).parent_path() / "../../../assets/sound";
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(ShippedScoresTest, RenderCleanAndTheExpectedLength) {
  const struct {
    const char* name;
    double min_seconds;
    double max_seconds;
  } kScores[] = {{"button", 0.08, 0.12}, {"splat3", 0.2, 0.3}};
  for (const auto& expected : kScores) {
    const std::filesystem::path path = SoundFolder() / (std::string(expected.name) + ".score");
    const std::string text = ReadFile(path);
    ASSERT_FALSE(text.empty()) << path;
    auto result = RenderScore(text, expected.name);
    const ScoreError* error = std::get_if<ScoreError>(&result);
    ASSERT_EQ(error, nullptr) << path << ":" << error->line << ": " << error->message;
    const engine::AudioClip& clip = std::get<engine::AudioClip>(result);

    EXPECT_EQ(clip.name, expected.name);
    EXPECT_EQ(clip.sampleRate, 44100);
    EXPECT_GE(clip.lengthSeconds(), expected.min_seconds) << expected.name;
    EXPECT_LE(clip.lengthSeconds(), expected.max_seconds) << expected.name;
    const int peak = testing::Peak(clip.samples);
    EXPECT_GT(peak, 0.25 * 32767) << expected.name;  // clearly audible
    EXPECT_LE(peak, kPeakCeiling * 32767 + 1) << expected.name;
    EXPECT_LT(testing::Peak(clip.samples, clip.samples.size() - 44), 100)  // ends in silence
        << expected.name;
    EXPECT_LT(std::abs(clip.samples.front()), 100) << expected.name;  // starts without a click
  }
}

}  // namespace
}  // namespace synth
