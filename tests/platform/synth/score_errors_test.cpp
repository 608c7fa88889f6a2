// Tests that bad scores fail with an error naming the line, never a crash, hang or huge allocation.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "platform/synth/render.h"

namespace synth {
namespace {

using ::testing::HasSubstr;

// A small piece the music cases below break in one place each.
std::string Music(std::string_view extra_top, std::string_view pattern_rows,
                  std::string_view song = "song a") {
  return std::string(extra_top) +
         "instrument tone\n"          // line +1
         "  voice\n"                  // +2
         "    env perc 1ms 50ms\n"    // +3
         "pattern a\n" +              // +4
         std::string(pattern_rows) +  // +5...
         std::string(song) +
         "\n";
}

std::string Repeat(std::string_view text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i)
    out += text;
  return out;
}

struct ErrorCase {
  const char* what;
  std::string text;
  // Counted from 1; 0 means the error belongs to the score as a whole and not to one line.
  int line;
  // Only a part of the message, so the rest of its wording can change without breaking the case.
  const char* message;
};

TEST(ScoreErrorsTest, EachErrorNamesItsLineAndProblem) {
  const std::string perc = "  env perc 1ms 50ms\n";
  const ErrorCase kCases[] = {
      {"unknown setting", "tempoo 120\n", 1, "unknown setting 'tempoo'"},
      {"voice setting outside a voice", "\nwave sine\n", 2, "belongs in a voice"},
      {"unknown wave", "voice\n  wave sqaure\n", 2, "unknown wave 'sqaure'"},
      {"unknown voice setting", "voice\n" + perc + "  gian 1\n", 3, "unknown voice setting"},
      {"given twice", "voice\n  wave sine\n  wave saw\n" + perc, 3, "wave is given twice"},
      {"not a number", "voice\n  freq loud\n" + perc, 2, "not 'loud'"},
      {"frequency too high", "voice\n  freq 50000\n" + perc, 2, "from 10 to 20000 Hz"},
      {"gain too big", "voice\n" + perc + "  gain 20\n", 3, "gain must be from 0 to 8"},
      {"pulse width", "voice\n  wave square 1.5\n" + perc, 2, "pulse width"},
      {"pitch in an effect", "voice\n  pitch 12\n" + perc, 2, "use freq"},
      {"missing value", "voice\n  env 1ms 0 1\n", 2, "missing release"},
      {"envelope too long", "voice\n  env perc 1ms 11\n", 2, "from 0 to 10 s"},
      {"envelope in ms too long", "voice\n  env perc 1ms 20000ms\n", 2, "from 0 to 10000 ms"},
      {"extra word", "voice\n" + perc + "  gain 0.5 0.6\n", 3, "unexpected '0.6'"},
      {"sustain without hold", "\nvoice\n  env 1ms 0 1 10ms\n", 2, "give hold"},
      {"arpeggio of one note", "voice\n" + perc + "  arp 20 7\n", 3, "at least two"},
      {"too many filters", "voice\n" + perc + Repeat("  filter lowpass 500\n", 5), 7, "at most 4"},
      {"too many voices", Repeat("voice\n" + perc, 33), 65, "at most 32 voices"},
      {"bad echo feedback", "echo 0.1 0.95 0.3\nvoice\n" + perc, 1, "feedback"},
      {"steps echo in an effect", "echo 2st 0.3 0.3\nvoice\n" + perc, 1, "needs a song"},
      {"effect too long", "length 61\nvoice\n" + perc, 1, "from 0 to 60 s"},
      {"voices run too long", "voice\n  at 29\n  hold 29\n  env 0 0 1 10\n", 0,
       "the limit is 60 s"},
      {"empty score", "# nothing here\n", 0, "no voice and no song"},
      {"loop without a song", "loop\nvoice\n" + perc, 1, "only a score with a song"},
      {"tempo out of range", Music("tempo 1000\n", "  tone x\n"), 1, "from 20 to 400"},
      {"steps not whole", Music("steps 2.5\n", "  tone x\n"), 1, "whole number"},
      {"hold in an instrument", "instrument a\n  voice\n    hold 1\n", 3, "note length"},
      {"instrument setting in a voice's place", "instrument a\n  wave saw\n", 2,
       "start one with 'voice'"},
      {"instrument without voices", "instrument a\ninstrument b\n  voice\n", 1, "no voice"},
      {"instrument named by a keyword", "instrument wave\n", 1, "is a keyword"},
      {"instrument defined twice", Music("", "  tone x\n") + "instrument tone\n  voice\n", 7,
       "defined twice"},
      {"not a note", Music("", "  tone C4 . H4 .\n"), 5, "step 3 'H4' is not a note"},
      {"hold after nothing", Music("", "  tone . - C4 .\n"), 5, "no note before it"},
      {"rows differ in length", Music("", "  tone x . . .\n  tone x . .\n"), 6,
       "the row has 3 steps but the pattern's first row has 4"},
      {"unknown instrument", Music("", "  tnoe x . . .\n"), 5, "no instrument is named 'tnoe'"},
      {"unknown pattern", Music("", "  tone x\n", "song a b"), 6, "no pattern is named 'b'"},
      {"bad repeat count", Music("", "  tone x\n", "song a*0"), 6, "repeat count"},
      {"voice outside an instrument", "voice\n" + perc + Music("", "  tone x\n"), 1,
       "in no instrument"},
      {"length in music", Music("length 2\n", "  tone x\n"), 1, "length is for effects"},
      {"patterns but no song", Music("", "  tone x\n", ""), 0, "no song line"},
      {"loop not whole bars", Music("\nloop\n", "  tone x . . . . .\n"), 2,
       "6 steps, not a whole number of bars of 16"},
      {"song too long", Music("tempo 20\n", "  tone x\n", "song a*64\nsong a*64"), 7,
       "the limit is 60 s"},
  };
  for (const ErrorCase& c : kCases) {
    auto result = RenderScore(c.text, "bad");
    const ScoreError* error = std::get_if<ScoreError>(&result);
    // Stops the test here, since the lines below dereference the pointer.
    ASSERT_NE(error, nullptr) << c.what;
    EXPECT_EQ(error->line, c.line) << c.what << ": " << error->message;
    EXPECT_THAT(error->message, HasSubstr(c.message)) << c.what;
  }
}

TEST(ScoreErrorsTest, RefusesWorkThatWouldHangTheGame) {
  // 20 notes x 8 voices x 10 s of release: more sounding time than a render may take.
  std::string heavy = "tempo 400\nsteps 16\ninstrument pad\n";
  heavy += Repeat("  voice\n    env 0 0 1 10\n", 8);
  heavy += "pattern p\n  pad " + Repeat("x ", 20) + "\nsong p\n";
  auto result = RenderScore(heavy, "heavy");
  ASSERT_TRUE(std::holds_alternative<ScoreError>(result));
  EXPECT_THAT(std::get<ScoreError>(result).message, HasSubstr("too much to render"));

  // Two mebibytes of a single comment line. An empty score would also be an error, so the message
  // is checked to show that the size was what stopped it.
  auto huge = RenderScore(std::string(2 << 20, '#'), "huge");
  ASSERT_TRUE(std::holds_alternative<ScoreError>(huge));
  EXPECT_THAT(std::get<ScoreError>(huge).message, HasSubstr("larger than"));

  // The score itself is valid, so the rate alone can cause the error, and no line is to blame. The
  // values cover zero, a negative, one too low and one too high.
  for (int rate : {0, -44100, 1000, 1'000'000}) {
    auto wrong = RenderScore("voice\n  env perc 1ms 5ms\n", "rate", rate);
    ASSERT_TRUE(std::holds_alternative<ScoreError>(wrong)) << rate;
    EXPECT_EQ(std::get<ScoreError>(wrong).line, 0);
    EXPECT_THAT(std::get<ScoreError>(wrong).message, HasSubstr("sample rate")) << rate;
  }
}

TEST(ScoreErrorsTest, SurvivesGarbage) {
  // The explicit length of 9 keeps the bytes after the leading null; built from the pointer alone,
  // the string would be empty.
  const std::string kGarbage[] = {std::string("\0\xff\xfe voice", 9),
                                  "voice\n  freq nan\n",
                                  "voice\n  freq inf\n",
                                  "voice\n  freq 1e400\n",
                                  "voice\n  freq -\n",
                                  "voice\n  freq >\n",
                                  "song *\n",
                                  "pattern\n",
                                  "instrument\n",
                                  "echo st 1 1\n",
                                  "voice\n  at -0ms\n  env perc 1 1\n",
                                  "voice\n  env perc 1ms 5ms\n  vibrato 5\n",
                                  Repeat("voice\n", 40)};
  for (const std::string& text : kGarbage) {
    auto result = RenderScore(text, "garbage");
    // Either outcome passes: some of these texts may be legal scores. What matters is that the
    // call returns, and that an error, if there is one, says something.
    if (const ScoreError* error = std::get_if<ScoreError>(&result)) {
      EXPECT_FALSE(error->message.empty()) << text;
    }
  }
}

}  // namespace
}  // namespace synth
