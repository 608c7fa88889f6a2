// Tests for the seedable generator: replayable sequences, range bounds and evenness.
#include "platform/engine/core/random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <set>
#include <vector>

namespace engine {
namespace {

// Checks that a seed replays the same numbers, that ranges keep to their bounds and that values
// are spread evenly. Drawing advances the generator passed in, so the order of calls within a test
// matters. Bounds are tested with many draws per pair of ends, while FloatInRangeFromBits is given
// chosen bit patterns, since random draws would seldom hit the exact ends. The seeds are fixed, so
// the evenness tests see the same counts on each run.
std::vector<std::uint32_t> Draw(Random& random, int count) {
  std::vector<std::uint32_t> out;
  for (int i = 0; i < count; ++i)
    out.push_back(random.NextU32());
  return out;
}

TEST(RandomTest, SameSeedReplaysTheSameSequence) {
  Random a(77);
  Random b(77);
  EXPECT_EQ(Draw(a, 64), Draw(b, 64));

  // Only one generator draws here, so the two are now 16 values apart. Seeding must discard that
  // position for them to agree again.
  const std::vector<std::uint32_t> first = Draw(a, 16);
  a.Seed(5);
  b.Seed(5);
  EXPECT_EQ(a.seed(), 5u);
  EXPECT_EQ(Draw(a, 16), Draw(b, 16));
  EXPECT_NE(Draw(a, 16), first);
}

TEST(RandomTest, NearbySeedsGiveUnrelatedSequences) {
  Random zero(0);
  Random one(1);
  const std::vector<std::uint32_t> a = Draw(zero, 8);
  const std::vector<std::uint32_t> b = Draw(one, 8);
  for (std::size_t i = 0; i < a.size(); ++i)
    EXPECT_NE(a[i], b[i]) << i;
}

// Saved replays and level layouts depend on these exact numbers; a change here breaks them.
TEST(RandomTest, SequenceIsPinned) {
  Random random(20240601);
  EXPECT_EQ(Draw(random, 4),
            (std::vector<std::uint32_t>{0xa63c310eu, 0xc3d415a1u, 0xa91a4fd9u, 0xe42ef1beu}));
  std::vector<int> ranged;
  // Continues from the state left by the four raw draws, so the order of the two blocks is part of
  // what is pinned.
  for (int i = 0; i < 8; ++i)
    ranged.push_back(random.Range(0, 100));
  EXPECT_EQ(ranged, (std::vector<int>{33, 77, 40, 40, 47, 98, 24, 1}));

  // A default-constructed generator has to behave as if seeded with 0.
  Random by_default;
  EXPECT_EQ(by_default.seed(), 0u);
  EXPECT_EQ(by_default.NextU32(), 0x90644221u);
}

struct IntRangeCase {
  int a;
  int b;
};

class RandomIntRangeTest : public ::testing::TestWithParam<IntRangeCase> {};

TEST_P(RandomIntRangeTest, StaysWithinHalfOpenRange) {
  const auto [a, b] = GetParam();
  // The ends are sorted because a pair may be given in reverse: Range(5, 2) yields 2 to 4, with
  // the lower end included and the higher one excluded.
  const long long low = std::min(a, b);
  const long long high = std::max(a, b);
  Random random(3);
  for (int i = 0; i < 20000; ++i) {
    const int value = random.Range(a, b);
    // Equal ends leave a half-open range empty, so the rule for this case is to return that end.
    if (a == b) {
      ASSERT_EQ(value, a);
    } else {
      ASSERT_GE(value, low);
      ASSERT_LT(value, high);
    }
  }
}

// INT_MIN to INT_MAX is 2^32 - 1 wide, more than an int can hold, so these rows fail if the width
// is computed in int. The rows whose ends differ by 1 allow a single value.
INSTANTIATE_TEST_SUITE_P(
    Ranges, RandomIntRangeTest,
    ::testing::Values(IntRangeCase{0, 10}, IntRangeCase{5, 5}, IntRangeCase{5, 2},
                      IntRangeCase{-10, -3}, IntRangeCase{-1, 0}, IntRangeCase{INT_MIN, INT_MAX},
                      IntRangeCase{INT_MAX, INT_MIN}, IntRangeCase{INT_MIN, INT_MIN + 1},
                      IntRangeCase{INT_MAX - 1, INT_MAX}, IntRangeCase{INT_MAX, INT_MAX},
                      IntRangeCase{INT_MIN, 0}, IntRangeCase{0, INT_MAX}));

TEST(RandomTest, ReversedSmallRangeReachesEveryValue) {
  Random random(9);
  std::set<int> seen;
  // With three possible values, the chance that 200 even draws miss a given one is (2/3)^200,
  // which is negligible.
  for (int i = 0; i < 200; ++i)
    seen.insert(random.Range(5, 2));
  EXPECT_EQ(seen, (std::set<int>{2, 3, 4}));
}

TEST(RandomTest, IntRangeIsRoughlyEven) {
  Random random(11);
  constexpr int kDraws = 100000;
  std::array<int, 10> counts{};
  for (int i = 0; i < kDraws; ++i)
    ++counts[random.Range(0, 10)];
  // Each bucket expects 10000 draws and may be off by 1000. The standard deviation is about 95, so
  // only a real skew fails.
  for (int count : counts)
    EXPECT_NEAR(count, kDraws / 10, kDraws / 100);
}

// A width of 3 * 2^30 is where mapping by plain modulo would pick the lowest third half of
// the time instead of a third.
TEST(RandomTest, WideIntRangeHasNoModuloBias) {
  Random random(13);
  constexpr int kDraws = 60000;
  // The range runs from INT_MIN to 2^30, so its first third ends at -2^30. An even spread puts
  // about 20000 draws there and plain modulo about 30000, far outside the tolerance of 1200.
  constexpr int kFirstThirdEnd = INT_MIN + (1 << 30);
  int low = 0;
  for (int i = 0; i < kDraws; ++i) {
    if (random.Range(INT_MIN, 1 << 30) < kFirstThirdEnd)
      ++low;
  }
  EXPECT_NEAR(low, kDraws / 3, kDraws / 50);
}

struct FloatEndsCase {
  float from;
  float to;
};

class FloatFromBitsEndsTest : public ::testing::TestWithParam<FloatEndsCase> {};

TEST_P(FloatFromBitsEndsTest, ExtremeBitsGiveExactlyTheEnds) {
  const auto [from, to] = GetParam();
  // The ends are not sorted here: for the pair 5 and -5, zero bits give 5 and all ones give -5.
  EXPECT_EQ(FloatInRangeFromBits(0u, from, to), from);
  EXPECT_EQ(FloatInRangeFromBits(0xFFFFFFFFu, from, to), to);
  // Patterns between the extremes are held to the bounds only, as rounding may land them on an
  // end.
  for (const std::uint32_t bits : {0x00000100u, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFEFFu}) {
    const float value = FloatInRangeFromBits(bits, from, to);
    EXPECT_GE(value, std::min(from, to)) << bits;
    EXPECT_LE(value, std::max(from, to)) << bits;
  }
}

INSTANTIATE_TEST_SUITE_P(Ends, FloatFromBitsEndsTest,
                         ::testing::Values(FloatEndsCase{0.0f, 1.0f}, FloatEndsCase{-5.0f, 5.0f},
                                           FloatEndsCase{5.0f, -5.0f}, FloatEndsCase{0.1f, 0.3f},
                                           FloatEndsCase{1e-30f, 1e30f},
                                           FloatEndsCase{-std::numeric_limits<float>::max(),
                                                         std::numeric_limits<float>::max()}));

TEST(FloatFromBitsTest, MiddleBitsGiveTheMiddle) {
  // 0x80000000 is half of 2^32, so the result is 10 + 0.5 * 10 = 15, give or take rounding.
  EXPECT_NEAR(FloatInRangeFromBits(0x80000000u, 10.0f, 20.0f), 15.0f, 1e-5f);
}

struct FloatRangeCase {
  float a;
  float b;
};

class RandomFloatRangeTest : public ::testing::TestWithParam<FloatRangeCase> {};

TEST_P(RandomFloatRangeTest, StaysWithinClosedRange) {
  const auto [a, b] = GetParam();
  Random random(17);
  for (int i = 0; i < 20000; ++i) {
    const float value = random.Range(a, b);
    if (a == b) {
      ASSERT_EQ(value, a);
    } else {
      ASSERT_GE(value, std::min(a, b));
      // Unlike the int version, the float range may return its upper end.
      ASSERT_LE(value, std::max(a, b));
    }
  }
}

// The pair from nextafter has no float between its ends, so any rounding error would fall outside
// the range.
INSTANTIATE_TEST_SUITE_P(Ranges, RandomFloatRangeTest,
                         ::testing::Values(FloatRangeCase{0.0f, 1.0f}, FloatRangeCase{2.5f, 2.5f},
                                           FloatRangeCase{3.0f, -3.0f},
                                           FloatRangeCase{-8.0f, -7.5f},
                                           FloatRangeCase{1.0f, std::nextafter(1.0f, 2.0f)},
                                           FloatRangeCase{-std::numeric_limits<float>::max(),
                                                          std::numeric_limits<float>::max()}));

TEST(RandomTest, FloatRangeIsRoughlyEven) {
  Random random(19);
  constexpr int kDraws = 100000;
  std::array<int, 10> counts{};
  double sum = 0.0;
  for (int i = 0; i < kDraws; ++i) {
    const float value = random.Range(-1.0f, 1.0f);
    sum += value;
    // Maps -1..1 onto ten buckets: 0.5 gives 1.5 * 5 = 7.5 and so bucket 7. A draw of exactly 1.0
    // gives 10, which is clamped to 9 to stay inside the array.
    ++counts[std::min(9, static_cast<int>((value + 1.0f) * 5.0f))];
  }
  EXPECT_NEAR(sum / kDraws, 0.0, 0.01);
  for (int count : counts)
    EXPECT_NEAR(count, kDraws / 10, kDraws / 100);
}

}  // namespace
}  // namespace engine
