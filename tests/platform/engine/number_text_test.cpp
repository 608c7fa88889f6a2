// The portable number text must agree with the standard library's to_chars/from_chars wherever
// the latter exists (here, natively), so both builds write and read numbers alike.
#include "platform/engine/core/number_text.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

// Checks the engine's number formatting and parsing against std::to_chars and std::from_chars.
// StdShortest and StdFixed produce the expected texts, and Doubles supplies the values both tests
// share. The first test compares written text for doubles and floats. The second compares parsing,
// first on hand-picked texts, valid and malformed, and then by reading back the shortest text of
// every value.
template <class T>
std::string StdShortest(T value) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  // to_chars writes no terminating zero, so the string is built from the range up to result.ptr.
  return std::string(buffer, result.ptr);
}

std::string StdFixed(float value) {
  // Fixed notation has no exponent to shorten it: the largest float alone takes 39 digits.
  char buffer[128];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
  return std::string(buffer, result.ptr);
}

// Hand-picked values around the plain/scientific switch, ties, powers of ten and the limits,
// then a seeded sample of bit patterns.
std::vector<double> Doubles() {
  std::vector<double> v = {1,
                           0.5,
                           -0.5,
                           100,
                           1e6,
                           1.5e6,
                           1234567,
                           1e15,
                           1e16,
                           1e20,
                           1e21,
                           1e-4,
                           1e-5,
                           0.1,
                           0.3,
                           2.0 / 3,
                           1e-300,
                           5e-324,
                           1.7976931348623157e308,
                           123.45,
                           -1e-7,
                           22050,
                           44100.5,
                           0.00123,
                           1e100,
                           -0.0,
                           0.0};
  // The fixed seed gives the same values on every run, so a failure can be repeated.
  std::mt19937_64 random(7);
  for (int i = 0; i < 20000; ++i) {
    const std::uint64_t bits = random();
    double d;
    // Copying raw bits spreads the sample over the whole exponent range, tiny and huge values
    // alike. Some patterns are infinity or NaN, which the next check drops.
    std::memcpy(&d, &bits, sizeof d);
    if (std::isfinite(d))
      v.push_back(d);
    // Adds everyday values with at most three decimals, from 0 to 1999.999; a remainder of 22050
    // gives 22.05.
    v.push_back(static_cast<double>(random() % 2000000) / 1000.0);
  }
  return v;
}

TEST(NumberTextTest, ShortestTextMatchesToChars) {
  for (double d : Doubles()) {
    ASSERT_EQ(engine::ShortestText(d), StdShortest(d)) << d;
    const float f = static_cast<float>(d);
    if (std::isfinite(f)) {
      // Floats are checked separately because they need fewer digits: 0.1f is written as 0.1, but
      // the same value held as a double needs 0.10000000149011612.
      ASSERT_EQ(engine::ShortestText(f), StdShortest(f)) << f;
      ASSERT_EQ(engine::ShortestFixedText(f), StdFixed(f)) << f;
    }
  }
}

TEST(NumberTextTest, ParseDecimalMatchesFromCharsOnWholeText) {
  const std::vector<std::string> texts = {"1",
                                          "-1",
                                          "0.5",
                                          ".5",
                                          "5.",
                                          "1e5",
                                          "1E-5",
                                          "-0",
                                          "1e400",
                                          "1e-400",
                                          "+1",
                                          " 1",
                                          "1 ",
                                          "",
                                          "-",
                                          ".",
                                          "1e",
                                          "1e+",
                                          "0x10",
                                          "inf",
                                          "nan",
                                          "1.2.3",
                                          "1,5",
                                          "12a",
                                          "3.14159265358979323846",
                                          "0.1e1",
                                          "1e+05",
                                          "00.5",
                                          "1_0",
                                          "e5",
                                          "-.5",
                                          "4.9e-324",
                                          "2.2250738585072011e-308"};
  for (const std::string& text : texts) {
    double expected = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, expected);
    // from_chars succeeds on a valid prefix, so "12a" reads as 12 and stops at the "a". Only a
    // match that uses the whole text counts, which also rules out "1 " and "1e+". Texts out of
    // range, such as "1e400", fail through the error code.
    const bool whole = error == std::errc() && stop == end;
    const std::optional<double> got = engine::ParseDecimal(text);
    // from_chars also reads inf and nan; every caller refuses them, and so does this.
    if (whole && !std::isfinite(expected)) {
      EXPECT_FALSE(got) << text;
      continue;
    }
    // Refusal must match as well as success: a text from_chars does not read whole has to give an
    // empty result.
    ASSERT_EQ(got.has_value(), whole) << text;
    if (got) {
      EXPECT_EQ(*got, expected) << text;
    }
    float expected_float = 0;
    // The float is parsed directly from the text, since going through double could round twice.
    // Texts that fail here, such as "4.9e-324", which is too small for a float, are not compared.
    const auto [fstop, ferror] = std::from_chars(text.data(), end, expected_float);
    if (ferror == std::errc() && fstop == end && std::isfinite(expected_float)) {
      EXPECT_EQ(engine::ParseDecimalFloat(text), expected_float) << text;
    }
  }
  // The shortest text still identifies its double exactly, so parsing must return an equal value;
  // an empty result fails too.
  for (double d : Doubles())
    ASSERT_EQ(engine::ParseDecimal(StdShortest(d)), d) << d;
}

}  // namespace
