/*
 * Checks a seeded random source: its exact conversion of a known engine output, repeatability by
 * seed, and the bounds and spread of uniform and range. Seeds are fixed, so a result is the same
 * on every run.
 */
#include "engine/system/random.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <map>
#include <vector>

using skidline::engine::Random;

namespace {

// The C++ standard fixes that std::mt19937_64 with its default seed, 5489, gives
// 9981545732273789042 as its 10000th number. The expected values below are that number
// converted by hand: its top 53 bits over 2^53, and its remainder by 2^40.
constexpr uint64_t kStandardSeed = 5489;

TEST(Random, ConvertsTheStandardsFixedDrawTheSameOnEveryLibrary) {
    Random forUniform(kStandardSeed);
    // Throws away 9999 numbers, which puts the next call on the 10000th. This works because a
    // uniform call uses up exactly one engine number.
    for (int i = 0; i < 9999; ++i) forUniform.uniform();
    EXPECT_EQ(forUniform.uniform(), 0.5411006783847329);

    Random forRange(kStandardSeed);
    for (int i = 0; i < 9999; ++i) forRange.uniform();
    EXPECT_EQ(forRange.range(0, (int64_t{1} << 40) - 1), 1054439561330);
}

TEST(Random, SameSeedSameNumbersOtherSeedOtherNumbers) {
    auto draws = [](uint64_t seed) {
        Random random(seed);
        std::vector<int64_t> values;
        for (int i = 0; i < 50; ++i) values.push_back(random.range(1000000000, 9999999999));
        return values;
    };
    EXPECT_EQ(draws(42), draws(42));
    EXPECT_NE(draws(42), draws(43));
}

TEST(Random, UniformStaysInUnitIntervalAndSpreadsOverIt) {
    Random random(7);
    double sum = 0;
    int lowHalf = 0;
    constexpr int kDraws = 20000;
    for (int i = 0; i < kDraws; ++i) {
        double u = random.uniform();
        ASSERT_GE(u, 0.0);
        ASSERT_LT(u, 1.0);
        sum += u;
        lowHalf += u < 0.5;
    }
    EXPECT_NEAR(sum / kDraws, 0.5, 0.01);
    // Allows 400 either side of 10000. The standard deviation is about 71, so an even generator
    // stays well inside.
    EXPECT_NEAR(lowHalf, kDraws / 2, kDraws / 50);
}

// The expected bounds are separate from the arguments because these may come in reverse: 6, 1 must
// draw from 1 to 6.
struct RangeCase {
    int64_t lo, hi;
    int64_t expectedMin, expectedMax;  // both bounds must come up
};

class RandomRange : public ::testing::TestWithParam<RangeCase> {};

TEST_P(RandomRange, DrawsEveryValueOfTheRangeAndNothingOutside) {
    const auto& c = GetParam();
    Random random(11);
    std::map<int64_t, int> seen;
    for (int i = 0; i < 3000; ++i) {
        int64_t v = random.range(c.lo, c.hi);
        ASSERT_GE(v, c.expectedMin);
        ASSERT_LE(v, c.expectedMax);
        ++seen[v];
    }
    // Every value seen lies within the bounds, so a count of max - min + 1 means none was missed;
    // 1 to 6 needs 6.
    EXPECT_EQ(seen.size(), static_cast<size_t>(c.expectedMax - c.expectedMin + 1));
}

INSTANTIATE_TEST_SUITE_P(Ranges, RandomRange,
                         ::testing::Values(RangeCase{1, 6, 1, 6}, RangeCase{-2, 2, -2, 2},
                                           RangeCase{5, 5, 5, 5}, RangeCase{6, 1, 1, 6},
                                           RangeCase{0, 1, 0, 1}));

// The bounds are the smallest and the largest number of ten digits.
TEST(Random, TenDigitIdentifiersAlwaysHaveTenDigits) {
    Random random(3);
    for (int i = 0; i < 10000; ++i) {
        int64_t id = random.range(1000000000, 9999999999);
        ASSERT_EQ(std::to_string(id).size(), 10u) << id;
    }
}

TEST(Random, WidestRangesWork) {
    Random random(5);
    constexpr auto kMin = std::numeric_limits<int64_t>::min();
    constexpr auto kMax = std::numeric_limits<int64_t>::max();
    bool negative = false, positive = false;
    for (int i = 0; i < 100; ++i) {
        // This range has 2^64 values, a count that wraps to 0 in 64 bits.
        int64_t v = random.range(kMin, kMax);
        negative |= v < 0;
        positive |= v > 0;
        // One past the upper bound does not fit in int64_t, so the draw must manage without it.
        int64_t top = random.range(kMax - 1, kMax);
        ASSERT_GE(top, kMax - 1);
    }
    EXPECT_TRUE(negative && positive);
}

}  // namespace
