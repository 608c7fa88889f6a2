// Tests of rendered effects and music: pitch, timing, length, silence, level, pan and echo.
#include "platform/synth/render.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/synth/level.h"
#include "tests/platform/synth/clip_analysis.h"

namespace synth {
namespace {

using testing::Channel;
using testing::Frame;
using testing::Peak;
using testing::RenderOk;
using testing::Rms;
using testing::ZeroCrossings;

// A steady tone lasting one second.
std::string Tone(std::string_view freq, std::string_view wave = "sine") {
  // The text ends inside the open voice, so callers can append further voice settings such as a
  // gain or pan line. The wave argument may carry its own values, as in "fm 1 0.8".
  return "voice\n  wave " + std::string(wave) + "\n  freq " + std::string(freq) +
         "\n  env 1ms 0 1 1ms\n  hold 1\n";
}

TEST(RenderTest, SameScoreGivesTheSameSamplesAndTheSeedChangesNoise) {
  const std::string score = R"(
instrument hat
  voice
    wave noise
    env perc 1ms 30ms
instrument tone
  voice
    wave fm 1.41 3 > 0
    env 2ms 50ms 0.5 80ms
    vibrato 6 0.3
pattern p
  hat  x x x x
  tone C4 - E4 G4
song p
)";
  const engine::AudioClip first = RenderOk(score);
  const engine::AudioClip second = RenderOk(score);
  // Without this, two failed renders would compare equal and the test would pass on nothing.
  ASSERT_FALSE(first.samples.empty());
  EXPECT_EQ(first.samples, second.samples);
  EXPECT_NE(RenderOk("seed 7\n" + score).samples, first.samples);

  // Every hit of a noise instrument gets its own noise, so repeated hits do not sound frozen.
  const engine::AudioClip hats = RenderOk(
      "instrument h\n voice\n  wave noise\n  env perc 0 20ms\npattern p\n h x x\nsong p\n");
  // One step at the default tempo. Both slices start 10 samples into their hit and cover the same
  // stretch of it, so a difference can come only from the noise, not from the envelope.
  const std::size_t step = Frame(0.125);
  const std::vector<std::int16_t> a(hats.samples.begin() + 10, hats.samples.begin() + 400);
  const std::vector<std::int16_t> b(hats.samples.begin() + step + 10,
                                    hats.samples.begin() + step + 400);
  EXPECT_NE(a, b);
}

TEST(RenderTest, ToneHasItsFrequency) {
  const struct {
    const char* freq;
    const char* wave;
    double hz;
  } kCases[] = {{"55", "sine", 55},       {"440", "sine", 440}, {"1000", "sine", 1000},
                {"3520", "sine", 3520},   {"A5", "sine", 880},  {"C4", "sine", 261.63},
                {"440", "triangle", 440}, {"440", "saw", 440},  {"300", "square", 300},
                {"200", "fm 1 0.8", 200}};
  // At 440 Hz half a second holds 220 cycles and so 440 crossings: the count equals the frequency.
  // The margin of 2 covers crossings at the window's edges and frequencies that are not whole,
  // such as 261.63.
  for (const auto& c : kCases) {
    const engine::AudioClip clip = RenderOk(Tone(c.freq, c.wave));
    const std::vector<std::int16_t> s = Channel(clip, 0);
    // Two crossings per cycle over the steady middle half second.
    EXPECT_NEAR(ZeroCrossings(s, Frame(0.25), Frame(0.75)), c.hz, 2) << c.freq << " " << c.wave;
  }
}

TEST(RenderTest, PitchGlidesExponentiallyThenHolds) {
  // The count measures the mean frequency of the window. The exponential glide averages 401 Hz
  // there, about 80 crossings in 0.1 s; a straight one would average 500 Hz and give 100, well
  // outside the margin.
  const std::vector<std::int16_t> s =
      Channel(RenderOk("voice\n  freq 200 > 800 in 0.5\n  env 1ms 0 1 1ms\n  hold 1\n"), 0);
  // From 0.2 to 0.3 s an exponential glide passes 348..459 Hz (a straight one 440..560).
  EXPECT_NEAR(ZeroCrossings(s, Frame(0.2), Frame(0.3)), 2 * 0.1 * 401, 3);
  EXPECT_NEAR(ZeroCrossings(s, Frame(0.5), Frame(1.0)), 2 * 0.5 * 800, 3);

  // In an instrument the glide is in semitones from the note: an octave up to the note.
  const std::vector<std::int16_t> n =
      Channel(RenderOk("tempo 60\nsteps 1\ninstrument i\n voice\n  pitch 12 > 0 in 0.2\n"
                       "  env 1ms 0 1 1ms\npattern p\n i A4\nsong p\n"),
              0);
  // The note starts at 880 Hz and falls to 440 in 0.2 s. After 0.05 s it has reached 880 *
  // 2^(-0.25), or 740 Hz, and the mean on the way is 808.
  EXPECT_NEAR(ZeroCrossings(n, 0, Frame(0.05)), 2 * 0.05 * 808, 3);
  EXPECT_NEAR(ZeroCrossings(n, Frame(0.5), Frame(1.0)), 2 * 0.5 * 440, 3);
}

// A percussive voice lasts attack plus decay: 10 + 90 ms. With a hold, attack and decay run inside
// it and only the release is added: 200 + 100 ms. With neither hold nor sustain, all three stages
// add up: 5 + 95 + 10 ms.
TEST(RenderTest, EffectLastsUntilItsLastVoiceIsSilent) {
  const struct {
    const char* what;
    std::string score;
    double seconds;   // clip length
    double sounding;  // sound ends here; the rest must be exact silence
  } kCases[] = {
      {"percussive", "voice\n  wave square\n  env perc 10ms 90ms\n", 0.1, 0.1},
      {"with a start offset", "voice\n  wave square\n  at 50ms\n  env perc 10ms 90ms\n", 0.15,
       0.15},
      {"held then released", "voice\n  wave saw\n  env 10ms 20ms 0.5 100ms\n  hold 200ms\n", 0.3,
       0.3},
      {"longest voice wins",
       "voice\n  env perc 1ms 10ms\nvoice\n  wave saw\n  env 1ms 0 1 50ms\n  hold 0.1\n", 0.15,
       0.15},
      {"fixed length past the sound", "length 0.5\nvoice\n  wave square\n  env perc 1ms 99ms\n",
       0.5, 0.1},
      {"decay with no sustain holds until it ends", "voice\n  env 5ms 95ms 0 10ms\n", 0.11, 0.11},
  };
  for (const auto& c : kCases) {
    const engine::AudioClip clip = RenderOk(c.score);
    EXPECT_EQ(clip.samples.size(), Frame(c.seconds)) << c.what;
    EXPECT_GT(Peak(clip.samples, 0, Frame(c.sounding)), 1000) << c.what;
    // Where the sound fills the clip this range is empty and the peak is 0 by definition. The
    // check bites in the fixed-length case, where 0.4 s of silence must follow the sound.
    EXPECT_EQ(Peak(clip.samples, Frame(c.sounding)), 0) << c.what;
    // The release lands on silence instead of stopping mid-wave.
    EXPECT_LT(Peak(clip.samples, Frame(c.sounding) - 20, Frame(c.sounding)), 40) << c.what;
  }
}

TEST(RenderTest, FixedLengthCutsSoundShortWithoutAClick) {
  const engine::AudioClip clip =
      RenderOk("length 0.1\nvoice\n  wave square\n  env 1ms 0 1 1ms\n  hold 1\n");
  ASSERT_EQ(clip.samples.size(), Frame(0.1));
  EXPECT_GT(Peak(clip.samples, 0, Frame(0.05)), 10000);
  // The voice is still held at 0.1 s, so a bare cut would leave the last sample near the square's
  // full level.
  EXPECT_LT(std::abs(clip.samples.back()), 100);
}

TEST(RenderTest, NotesStartOnTheirStepAndGateShortensThem) {
  // 120 beats a minute, 4 steps a beat: a step is 0.125 s.
  const std::string score = R"(
instrument i
  gate 0.5
  voice
    wave square
    env 1ms 0 1 1ms
pattern p
  i . . . . C5 - - - . . . .
song p
)";
  const engine::AudioClip clip = RenderOk(score);
  // Rests at the end count towards the length: 12 steps of 0.125 s make 1.5 s.
  EXPECT_EQ(clip.samples.size(), Frame(1.5));
  EXPECT_EQ(Peak(clip.samples, 0, Frame(0.5)), 0);
  // The attack starts from zero, so the first sample may be silent; a few samples are allowed for
  // the note to show.
  EXPECT_GT(Peak(clip.samples, Frame(0.5), Frame(0.5) + 3), 0);
  // Starts 100 samples in to skip the attack and stops before the gate ends the note at 0.75 s:
  // four steps last 0.5 s, and the gate halves that.
  EXPECT_GT(Rms(clip.samples, Frame(0.5) + 100, Frame(0.74)), 0.5);
  EXPECT_EQ(Peak(clip.samples, Frame(0.75) + Frame(0.002) + 1), 0);  // half the note, then release
}

TEST(RenderTest, PieceThatDoesNotLoopKeepsItsLastRelease) {
  const engine::AudioClip clip =
      RenderOk("instrument i\n voice\n  env 1ms 0 1 300ms\npattern p\n i . . . C4\nsong p\n");
  // The note fills the last of four steps and ends with the pattern at 0.5 s, so its whole release
  // lies past the end of the music.
  EXPECT_EQ(clip.samples.size(), Frame(0.5) + Frame(0.3));
  EXPECT_GT(Peak(clip.samples, Frame(0.5), Frame(0.6)), 1000);
}

TEST(RenderTest, LoudMixesAreScaledBelowFullScaleAndQuietOnesKeepTheirLevel) {
  std::string loud;
  for (int i = 0; i < 4; ++i)
    loud += Tone("220", "square") + "  gain 8\n";
  const engine::AudioClip clipped = RenderOk(loud);
  EXPECT_NEAR(Peak(clipped.samples), kPeakCeiling * 32767, 1);
  // Scaled as a whole, not squashed: the square keeps its flat top.
  EXPECT_NEAR(Rms(clipped.samples, Frame(0.25), Frame(0.75)), kPeakCeiling, 0.02);

  // 0.5 * 0.6 gives a peak of 0.3, low enough that no scaling applies and the product must come
  // out unchanged.
  const engine::AudioClip quiet = RenderOk("volume 0.5\n" + Tone("440") + "  gain 0.6\n");
  EXPECT_NEAR(Peak(quiet.samples), 0.3 * 32767, 20);
}

TEST(RenderTest, StereoPansWithEqualPower) {
  const engine::AudioClip left = RenderOk("stereo\n" + Tone("440") + "  pan -1\n");
  ASSERT_EQ(left.channels, 2);
  // Two samples a frame. The length is the 1 s hold plus 2 ms, because a release of 1 ms is
  // stretched to the shortest fall the envelope allows.
  EXPECT_EQ(left.samples.size(), 2 * Frame(1.002));
  const int full = static_cast<int>(kPeakCeiling * 32767);  // a full-scale tone is limited
  EXPECT_NEAR(Peak(Channel(left, 0)), full, 2);
  EXPECT_EQ(Peak(Channel(left, 1)), 0);

  const engine::AudioClip centre = RenderOk("stereo\n" + Tone("440"));
  EXPECT_EQ(Channel(centre, 0), Channel(centre, 1));
  // Equal power gives each side the square root of one half, so the two powers add up to that of a
  // single full side.
  EXPECT_NEAR(Peak(Channel(centre, 0)), 0.7071 * 32767, 30);

  // Mono ignores the pan: the tone keeps its full level and does not drop to a side's share.
  const engine::AudioClip mono = RenderOk(Tone("440") + "  pan -1\n");
  EXPECT_EQ(mono.channels, 1);
  EXPECT_NEAR(Peak(mono.samples), full, 2);
}

TEST(RenderTest, EchoRepeatsAtItsDelayEachTimeQuieter) {
  const engine::AudioClip clip =
      RenderOk("echo 100ms 0.5 0.5\nvoice\n  freq 1000\n  env 1ms 0 1 1ms\n  hold 20ms\n");
  const std::vector<std::int16_t>& s = clip.samples;
  const double dry = Rms(s, 0, Frame(0.02));
  // Guards the ratios below against dividing by silence.
  ASSERT_GT(dry, 0.1);
  // The dry tone is over after 20 ms of hold and a 2 ms release, so nothing may sound until the
  // first repeat at 100 ms.
  EXPECT_EQ(Peak(s, Frame(0.025), Frame(0.1)), 0);
  // With both echo values at 0.5, the first repeat has half the dry level and each one after it
  // half of the one before: 0.5, 0.25, 0.125.
  EXPECT_NEAR(Rms(s, Frame(0.1), Frame(0.12)) / dry, 0.5, 0.02);
  EXPECT_NEAR(Rms(s, Frame(0.2), Frame(0.22)) / dry, 0.25, 0.02);
  EXPECT_NEAR(Rms(s, Frame(0.3), Frame(0.32)) / dry, 0.125, 0.02);
  EXPECT_LT(Peak(s, s.size() - 50), 30);  // the tail fades out
}

}  // namespace
}  // namespace synth
