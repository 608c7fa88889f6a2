// Tests that score text turns into the model it describes: effects, music and note names.
#include "platform/synth/parser.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <variant>

#include "platform/synth/note_name.h"

namespace synth {
namespace {

// Feeds score text to the parser and compares the resulting model field by field, and checks the
// note-name lookup by itself. ParseOk is the way in for the score tests: on an error it records a
// failure with the line and message, then returns a default Score so the test goes on. For that
// reason the tests assert a vector's size, which stops the test, before they index into it.
Score ParseOk(std::string_view text) {
  auto result = ParseScore(text);
  if (const ScoreError* error = std::get_if<ScoreError>(&result)) {
    ADD_FAILURE() << "line " << error->line << ": " << error->message;
    return {};
  }
  return std::get<Score>(std::move(result));
}

TEST(NoteNameTest, NamesMapToMidiNumbers) {
  // A number is 12 * (octave + 1) plus the semitone above C: D#5 is 12 * 6 + 3 = 75. Accidentals
  // may cross a letter or octave, so Cb4 is the B below, 59. The octave is a single digit, which
  // rules out C10, and the pattern marks x and - must not read as notes.
  const struct {
    const char* name;
    std::optional<int> midi;
  } kCases[] = {
      {"C4", 60},
      {"c4", 60},
      {"A4", 69},
      {"D#5", 75},
      {"Bb3", 58},
      {"Cb4", 59},
      {"E#4", 65},
      {"C0", 12},
      {"B9", 131},
      {"H4", std::nullopt},
      {"C", std::nullopt},
      {"C#", std::nullopt},
      {"C10", std::nullopt},
      {"Cx4", std::nullopt},
      {"x", std::nullopt},
      {"-", std::nullopt},
  };
  for (const auto& c : kCases)
    EXPECT_EQ(ParseNoteName(c.name), c.midi) << c.name;
  // Each 12 semitones double the frequency, counted from A4 at 69: note 60 is 440 * 2^(-9/12),
  // about 261.6256.
  EXPECT_DOUBLE_EQ(NoteFrequency(69), 440.0);
  EXPECT_DOUBLE_EQ(NoteFrequency(81), 880.0);
  EXPECT_NEAR(NoteFrequency(60), 261.6256, 1e-4);
}

TEST(ParserTest, ReadsEveryPartOfAnEffectVoice) {
  const Score score = ParseOk(R"(# a comment line
volume 0.5
echo 80ms 0.4 0.2
stereo
voice            # trailing comment
  wave square 0.25
  freq A5 > 220 in 30ms
  env 1ms 20ms 0.5 0.1s
  filter lowpass 3000 > 500 in 0.2 q 2
  filter highpass 100
  gain 0.7
  pan -0.5
  at 10ms
  hold 0.15
  vibrato 6 0.5 after 50ms
  arp 20 0 4 7
voice
  wave fm 3.5 4 > 0
  env perc 2ms 0.3
)");
  EXPECT_DOUBLE_EQ(score.volume, 0.5);
  EXPECT_TRUE(score.stereo);
  // Asserted because the lines below dereference the optional.
  ASSERT_TRUE(score.echo);
  EXPECT_DOUBLE_EQ(score.echo->delay, 0.08);
  EXPECT_FALSE(score.echo->delay_in_steps);
  EXPECT_FALSE(score.is_music());
  ASSERT_EQ(score.voices.size(), 2u);

  const Voice& v = score.voices[0];
  // Lines count from 1 and the comment line counts too, so four lines come before this voice.
  EXPECT_EQ(v.line, 5);
  EXPECT_EQ(v.wave, Wave::kSquare);
  EXPECT_DOUBLE_EQ(v.pulse_width, 0.25);
  EXPECT_TRUE(v.fixed_pitch);
  // A glide may mix a note name with a plain number: A5 becomes 880 Hz.
  EXPECT_DOUBLE_EQ(v.pitch.from, 880.0);
  EXPECT_DOUBLE_EQ(v.pitch.to, 220.0);
  EXPECT_DOUBLE_EQ(v.pitch.seconds, 0.03);
  EXPECT_DOUBLE_EQ(v.envelope.attack, 0.001);
  EXPECT_DOUBLE_EQ(v.envelope.decay, 0.02);
  EXPECT_DOUBLE_EQ(v.envelope.sustain, 0.5);
  EXPECT_DOUBLE_EQ(v.envelope.release, 0.1);
  ASSERT_EQ(v.filters.size(), 2u);
  EXPECT_EQ(v.filters[0].kind, FilterKind::kLowPass);
  EXPECT_DOUBLE_EQ(v.filters[0].cutoff.from, 3000);
  EXPECT_DOUBLE_EQ(v.filters[0].cutoff.to, 500);
  EXPECT_DOUBLE_EQ(v.filters[0].cutoff.seconds, 0.2);
  EXPECT_DOUBLE_EQ(v.filters[0].q, 2);
  EXPECT_EQ(v.filters[1].kind, FilterKind::kHighPass);
  EXPECT_DOUBLE_EQ(v.filters[1].cutoff.to, 100);
  EXPECT_DOUBLE_EQ(v.gain, 0.7);
  EXPECT_DOUBLE_EQ(v.pan, -0.5);
  EXPECT_DOUBLE_EQ(v.at, 0.01);
  EXPECT_EQ(v.hold, 0.15);
  EXPECT_DOUBLE_EQ(v.vibrato.rate, 6);
  EXPECT_DOUBLE_EQ(v.vibrato.delay, 0.05);
  EXPECT_EQ(v.arpeggio.semitones, (std::vector<double>{0, 4, 7}));

  const Voice& fm = score.voices[1];
  EXPECT_EQ(fm.wave, Wave::kFm);
  EXPECT_DOUBLE_EQ(fm.fm_ratio, 3.5);
  EXPECT_DOUBLE_EQ(fm.fm_index.from, 4);
  EXPECT_DOUBLE_EQ(fm.fm_index.to, 0);
  EXPECT_TRUE(fm.envelope.percussive);
  EXPECT_DOUBLE_EQ(fm.pitch.from, 440.0);  // an effect voice without freq plays A4
  // The percussive voice gives no hold and still parses; its envelope has no sustain to hold.
  EXPECT_FALSE(fm.hold);
}

TEST(ParserTest, ReadsMusicWithNamesUsedBeforeTheyAreDefined) {
  const Score score = ParseOk(R"(tempo 96
steps 2
bar 3
loop
echo 3st 0.3 0.2
song intro verse*2
song intro

pattern verse
  lead  C4 - - . | x D#5 | . .
  lead  . . Bb3 - | - . | . .
  drum  x . x . | x . | x .
pattern intro
  drum  x . . . | . . | . .

instrument lead
  gain 0.5
  gate 0.8
  pan 0.25
  voice
    wave saw
    pitch -12 > 0 in 20ms
  voice
    wave triangle
instrument drum
  note E2
  voice
    freq 60
    env perc 1ms 50ms
)");
  EXPECT_TRUE(score.is_music());
  EXPECT_DOUBLE_EQ(score.tempo, 96);
  EXPECT_EQ(score.steps_per_beat, 2);
  EXPECT_EQ(score.beats_per_bar, 3);
  EXPECT_TRUE(score.loop);
  EXPECT_TRUE(score.echo->delay_in_steps);
  EXPECT_DOUBLE_EQ(score.echo->delay, 3);
  // Patterns are numbered in the order they are defined, so verse is 0 and intro is 1, although
  // the song names intro first. The second song line adds to the first: intro, verse twice, intro.
  EXPECT_EQ(score.song, (std::vector<int>{1, 0, 0, 1}));

  const Pattern& verse = score.patterns[0];
  // Bar marks take up no step: the first row has 4 + 2 + 2 = 8.
  EXPECT_EQ(verse.steps, 8);
  // Two rows for the same instrument stay separate lanes, which is how one instrument can have
  // overlapping notes.
  ASSERT_EQ(verse.lanes.size(), 3u);
  EXPECT_EQ(verse.lanes[0].instrument, 0);
  EXPECT_EQ(verse.lanes[2].instrument, 1);
  const std::vector<Note>& lead = verse.lanes[0].notes;
  ASSERT_EQ(lead.size(), 3u);
  EXPECT_EQ(lead[0].step, 0);
  // The note's own step plus two holds.
  EXPECT_EQ(lead[0].steps, 3);
  EXPECT_EQ(lead[0].midi, 60);
  EXPECT_EQ(lead[1].step, 4);
  EXPECT_FALSE(lead[1].midi);  // x: the instrument's own note
  EXPECT_EQ(lead[2].midi, 75);
  const std::vector<Note>& second = verse.lanes[1].notes;
  ASSERT_EQ(second.size(), 1u);
  EXPECT_EQ(second[0].step, 2);
  EXPECT_EQ(second[0].steps, 3);  // holds run across bar marks

  const Instrument& instrument = score.instruments[0];
  EXPECT_DOUBLE_EQ(instrument.gain, 0.5);
  EXPECT_DOUBLE_EQ(instrument.gate, 0.8);
  EXPECT_DOUBLE_EQ(instrument.pan, 0.25);
  ASSERT_EQ(instrument.voices.size(), 2u);
  EXPECT_FALSE(instrument.voices[0].fixed_pitch);
  // In an instrument, pitch is in semitones from the played note, so -12 starts an octave below. A
  // voice that uses freq instead has a fixed pitch and ignores the note.
  EXPECT_DOUBLE_EQ(instrument.voices[0].pitch.from, -12);
  EXPECT_DOUBLE_EQ(instrument.voices[1].pitch.from, 0);
  // E2 is 12 * 3 + 4 = 40.
  EXPECT_EQ(score.instruments[1].note, 40);
  EXPECT_TRUE(score.instruments[1].voices[0].fixed_pitch);
}

TEST(ParserTest, AcceptsWindowsLineEndingsAndTabs) {
  // If the carriage return stayed on the line it would join the last word, and the wave name would
  // no longer match.
  const Score score = ParseOk("voice\r\n\twave saw\r\n\tenv perc 1ms 10ms\r\n");
  ASSERT_EQ(score.voices.size(), 1u);
  EXPECT_EQ(score.voices[0].wave, Wave::kSaw);
}

}  // namespace
}  // namespace synth
