// Tests that a loop is whole bars long and joins its end to its start with no seam.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tests/platform/synth/clip_analysis.h"

namespace synth {
namespace {

using testing::Frame;
using testing::Peak;
using testing::RenderOk;

// One bar (16 steps, 2 s). The last note and the pad ring on past the bar line, the pad for
// longer than the whole bar, and the echo carries further still.
std::string Piece(std::string_view top, std::string_view song) {
  return std::string(top) + R"(
tempo 120
echo 3st 0.5 0.4
instrument tone
  gain 0.3
  voice
    wave triangle
    env 2ms 0 1 300ms
instrument pad
  gain 0.15
  voice
    wave saw
    env 50ms 0 1 3
    filter lowpass 900
pattern p
  tone C5 . . . E5 . . . G5 . . . . . . C6
  pad  G3 - - - - - - - - - - - - - - -
)" + std::string(song) +
         "\n";
}

TEST(LoopTest, LoopSoundsLikeThePiecePlayedOverAndOver) {
  const engine::AudioClip loop = RenderOk(Piece("loop", "song p"));
  const engine::AudioClip played = RenderOk(Piece("", "song p*8"));
  const std::size_t bar = Frame(2.0);
  ASSERT_EQ(loop.samples.size(), bar);
  ASSERT_GE(played.samples.size(), 8 * bar);
  ASSERT_LT(Peak(played.samples), 0.85 * 32767);  // both stay below the limiter

  // By the eighth bar every tail of the bars before has reached its steady state.
  int worst = 0;
  for (std::size_t i = 0; i < bar; ++i)
    worst = std::max(worst, std::abs(loop.samples[i] - played.samples[7 * bar + i]));
  EXPECT_LE(worst, 2);
}

TEST(LoopTest, LoopEndRunsIntoItsStartWithoutAJump) {
  const engine::AudioClip loop = RenderOk(Piece("loop", "song p"));
  const std::vector<std::int16_t>& s = loop.samples;
  ASSERT_GT(s.size(), 64u);
  std::vector<std::int16_t> around(s.end() - 32, s.end());  // end, then start again
  around.insert(around.end(), s.begin(), s.begin() + 32);
  ASSERT_GT(Peak(around), 3000);  // sound is playing across the join
  int largest_elsewhere = 0;
  for (std::size_t i = 1; i < around.size(); ++i) {
    if (i != 32)
      largest_elsewhere = std::max(largest_elsewhere, std::abs(around[i] - around[i - 1]));
  }
  EXPECT_LE(std::abs(around[32] - around[31]), largest_elsewhere * 3 / 2 + 2);
}

TEST(LoopTest, LoopIsExactlyItsBars) {
  const struct {
    int tempo;
    int steps;
    int bar;
    int pattern_steps;
    int bars;
  } kCases[] = {{120, 4, 4, 16, 1}, {90, 3, 3, 18, 2}, {100, 4, 3, 24, 2}, {130, 4, 4, 16, 3}};
  for (const auto& c : kCases) {
    std::string row;
    for (int i = 0; i < c.pattern_steps; ++i)
      row += i == c.pattern_steps - 1 ? "C4 " : ". ";
    const std::string score =
        "loop\ntempo " + std::to_string(c.tempo) + "\nsteps " + std::to_string(c.steps) + "\nbar " +
        std::to_string(c.bar) + "\ninstrument i\n voice\n  env 1ms 0 1 4\npattern p\n i " + row +
        "\nsong p*" + std::to_string(c.bars * c.steps * c.bar / c.pattern_steps) + "\n";
    const double bar_seconds = 60.0 * c.bar / c.tempo;
    EXPECT_EQ(RenderOk(score).samples.size(),
              static_cast<std::size_t>(std::llround(c.bars * bar_seconds * 44100)))
        << c.tempo << " " << c.steps << " " << c.bar;
  }
}

}  // namespace
}  // namespace synth
