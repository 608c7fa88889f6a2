// Tests the game's own sound set: every sound the game asks for is there and renders cleanly,
// the effects share one loudness, and the music sits below them and loops without a click.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "platform/synth/arrangement.h"
#include "platform/synth/level.h"
#include "platform/synth/parser.h"
#include "platform/synth/voice_renderer.h"
#include "tests/platform/synth/clip_analysis.h"
#include "tests/support/source_tree.h"

namespace synth {
namespace {

constexpr int kRate = 44100;

struct Expected {
  const char* name;
  bool music;
  double min_seconds;
  double max_seconds;
};

constexpr Expected kSounds[] = {
    {"button", false, 0.08, 0.12},
    {"splat3", false, 0.2, 0.3},
    {"splat2", false, 0.25, 0.4},
    {"splat1", false, 0.35, 0.7},
    {"bite", false, 0.2, 0.4},
    {"tiktik", false, 0.1, 0.2},
    {"timebonusgaining", false, 0.45, 0.8},
    {"highscore", false, 1.2, 1.8},
    {"scoreboard", false, 2, 4},
    {"menu-bg", true, 30, 90},
    {"survivals-music-1", true, 30, 90},
    {"survivals-music-2", true, 30, 90},
    {"survivals-music-3", true, 30, 90},
    {"kids-music-1", true, 30, 90},
    {"kids-music-2", true, 30, 90},
    {"kids-music-3", true, 30, 90},
};

std::filesystem::path SoundFolder() {
  return testsupport::ShippedAssets() / "sound";
}

std::string ReadScore(const std::string& name) {
  std::ifstream in(SoundFolder() / (name + ".score"), std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Every sound rendered once and shared by the tests: the set takes a while in a debug build.
const std::map<std::string, std::variant<engine::AudioClip, ScoreError>>& Rendered() {
  static const auto* rendered = [] {
    auto* all = new std::map<std::string, std::variant<engine::AudioClip, ScoreError>>;
    for (const Expected& sound : kSounds)
      all->emplace(sound.name, RenderScore(ReadScore(sound.name), sound.name, kRate));
    return all;
  }();
  return *rendered;
}

// Every test reads the shipped scores, so each stops at once when they cannot be found.
class ShippedScoresTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(testsupport::Found(SoundFolder() / "button.score")); }
};

const engine::AudioClip* Clip(const std::string& name) {
  return std::get_if<engine::AudioClip>(&Rendered().at(name));
}

double Db(double fraction_of_full_scale) {
  return 20 * std::log10(std::max(fraction_of_full_scale, 1e-9));
}

double PeakDb(const engine::AudioClip& clip) {
  return Db(testing::Peak(clip.samples) / 32767.0);
}

// The level of the loudest 50 ms: how loud a short sound seems, whatever its length.
double LoudestDb(const engine::AudioClip& clip) {
  const std::size_t window = testing::Frame(0.05) * static_cast<std::size_t>(clip.channels);
  const std::size_t hop = window / 5;
  double loudest = testing::Rms(clip.samples, 0, window);
  for (std::size_t begin = hop; begin + window <= clip.samples.size(); begin += hop)
    loudest = std::max(loudest, testing::Rms(clip.samples, begin, begin + window));
  return Db(loudest);
}

// The longest run of samples at (or within one step of) the clip's peak: a flat top is clipping.
int LongestRunAtPeak(const std::vector<std::int16_t>& s) {
  const int level = testing::Peak(s) - 1;
  int run = 0;
  int longest = 0;
  for (std::int16_t sample : s) {
    run = std::abs(static_cast<int>(sample)) >= level ? run + 1 : 0;
    longest = std::max(longest, run);
  }
  return longest;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

std::vector<double> EffectValues(double (*measure)(const engine::AudioClip&)) {
  std::vector<double> values;
  for (const Expected& sound : kSounds)
    if (const engine::AudioClip* clip = Clip(sound.name); clip && !sound.music)
      values.push_back(measure(*clip));
  return values;
}

TEST_F(ShippedScoresTest, SoundSetIsExactlyTheNamesTheGameUses) {
  std::set<std::string> expected;
  for (const Expected& sound : kSounds)
    expected.insert(sound.name);
  std::set<std::string> shipped;
  for (const auto& entry : std::filesystem::directory_iterator(SoundFolder()))
    if (entry.path().extension() == ".score")
      shipped.insert(entry.path().stem().string());
  EXPECT_EQ(shipped, expected);  // a misspelt file would be loaded under a name nobody plays

  for (const auto& [name, result] : Rendered()) {
    const ScoreError* error = std::get_if<ScoreError>(&result);
    EXPECT_EQ(error, nullptr) << name << ".score:" << error->line << ": " << error->message;
  }
}

TEST_F(ShippedScoresTest, EachSoundIsAudibleUnclippedAndTheExpectedLength) {
  for (const Expected& sound : kSounds) {
    SCOPED_TRACE(sound.name);
    const engine::AudioClip* clip = Clip(sound.name);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name, sound.name);
    EXPECT_EQ(clip->sampleRate, kRate);
    EXPECT_GE(clip->lengthSeconds(), sound.min_seconds);
    EXPECT_LE(clip->lengthSeconds(), sound.max_seconds);

    EXPECT_GT(PeakDb(*clip), -20);
    EXPECT_LE(testing::Peak(clip->samples), kPeakCeiling * 32767 + 1);
    EXPECT_LE(LongestRunAtPeak(clip->samples), 3);
    if (!sound.music) {  // effects start and end in silence, so they never click
      EXPECT_LT(std::abs(clip->samples.front()), 100);
      EXPECT_LT(testing::Peak(clip->samples, clip->samples.size() - 44), 100);
    }
  }
}

TEST_F(ShippedScoresTest, EffectsShareOneLoudness) {
  const double loudness = Median(EffectValues(LoudestDb));
  const double peak = Median(EffectValues(PeakDb));
  for (const Expected& sound : kSounds) {
    const engine::AudioClip* clip = Clip(sound.name);
    if (sound.music || clip == nullptr)
      continue;
    EXPECT_NEAR(LoudestDb(*clip), loudness, 2.5) << sound.name;
    EXPECT_NEAR(PeakDb(*clip), peak, 4) << sound.name;
  }
}

TEST_F(ShippedScoresTest, MusicSitsBelowTheEffectsAtOneLevel) {
  const double effect_peak = Median(EffectValues(PeakDb));
  const double effect_loudness = Median(EffectValues(LoudestDb));
  std::vector<double> music_rms;
  for (const Expected& sound : kSounds) {
    const engine::AudioClip* clip = Clip(sound.name);
    if (!sound.music || clip == nullptr)
      continue;
    SCOPED_TRACE(sound.name);
    const double below = effect_peak - PeakDb(*clip);
    EXPECT_GE(below, 5.5);  // quiet enough that every effect stands out over it
    EXPECT_LE(below, 10);   // yet not lost under them
    EXPECT_LE(LoudestDb(*clip), effect_loudness - 4);
    music_rms.push_back(Db(testing::Rms(clip->samples, 0, clip->samples.size())));
  }
  ASSERT_FALSE(music_rms.empty());
  // Switching from one piece to another should not jump in level.
  const auto [quietest, loudest] = std::minmax_element(music_rms.begin(), music_rms.end());
  EXPECT_LE(*loudest - *quietest, 3);
}

TEST_F(ShippedScoresTest, MusicLoopsWithoutAClick) {
  for (const Expected& sound : kSounds) {
    const engine::AudioClip* clip = Clip(sound.name);
    if (!sound.music || clip == nullptr)
      continue;
    // Without `loop` a piece ends in its tails and plays round with a gap in the beat.
    auto parsed = ParseScore(ReadScore(sound.name));
    ASSERT_TRUE(std::holds_alternative<Score>(parsed)) << sound.name;
    EXPECT_TRUE(std::get<Score>(parsed).loop) << sound.name;
    for (int channel = 0; channel < clip->channels; ++channel) {
      const std::vector<std::int16_t> s = testing::Channel(*clip, channel);
      const std::size_t near = testing::Frame(0.01);
      ASSERT_GT(s.size(), 2 * near);
      const auto span = static_cast<std::ptrdiff_t>(near);
      const int before = testing::LargestStep(std::vector<std::int16_t>(s.end() - span, s.end()));
      const int after =
          testing::LargestStep(std::vector<std::int16_t>(s.begin(), s.begin() + span));
      EXPECT_LE(std::abs(s.front() - s.back()), std::max(before, after))
          << sound.name << " channel " << channel;
    }
  }
}

// Every piece is rendered while the game starts, so the music set must stay cheap: rendering
// costs about a millisecond of one core per second of one voice sounding.
TEST_F(ShippedScoresTest, MusicStaysCheapToRender) {
  double voice_seconds = 0;
  for (const Expected& sound : kSounds) {
    if (!sound.music)
      continue;
    auto parsed = ParseScore(ReadScore(sound.name));
    ASSERT_TRUE(std::holds_alternative<Score>(parsed)) << sound.name;
    auto arranged = Arrange(std::get<Score>(parsed), kRate);
    ASSERT_TRUE(std::holds_alternative<Arrangement>(arranged)) << sound.name;
    for (const Sounding& sounding : std::get<Arrangement>(arranged).soundings)
      voice_seconds += static_cast<double>(SoundingEnd(sounding, kRate)) / kRate;
  }
  EXPECT_LT(voice_seconds, 900);
}

}  // namespace
}  // namespace synth
