/*
 * Checks two sources of random draws: a seeded generator whose results are pinned to exact
 * numbers, and a scripted fake that hands out queued answers and refuses those that do not fit the
 * draw. The generator is tested with known states and outputs, then at the exact ends of its
 * ranges, then by counting over thousands of draws. Each draw that takes an output moves the state
 * on, so the order of calls in a test is part of its expected numbers. The seeds are fixed, so the
 * counting tests give the same counts on each run and their tolerances cannot fail by chance.
 */
#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <map>
#include <set>

#include "platform/core/Exceptions.h"
#include "platform/services/ScriptedRandom.h"
#include "platform/services/SeededRandom.h"
#include "tests/support/Assertions.h"

namespace Qor::Platform::Services {
namespace {

// ---- the generator gives the published xoshiro256** and SplitMix64 outputs ----

TEST(SeededRandom, GivesTheGeneratorsPublishedOutputs) {
    SeededRandom fromState = SeededRandom::FromState({1, 2, 3, 4});
    // The second word alone decides this output: 2 * 5 = 10, rotated left by 7 bits is 1280, and
    // 1280 * 9 = 11520 = 0x2d00. The step that follows turns that word into 0, which is why the
    // next output is 0.
    EXPECT_EQ(fromState.NextUInt64(), 0x0000000000002d00u);
    EXPECT_EQ(fromState.NextUInt64(), 0x0000000000000000u);
    EXPECT_EQ(fromState.NextUInt64(), 0x000000005a007080u);
    EXPECT_EQ(fromState.NextUInt64(), 0x10e0000000009d80u);

    // The seed fills the state with SplitMix64(42)'s first four outputs.
    SeededRandom seeded(42);
    EXPECT_EQ(seeded.NextUInt64(), 0x15780b2e0c2ec716u);
    EXPECT_EQ(seeded.NextUInt64(), 0x6104d9866d113a7eu);
    EXPECT_EQ(seeded.NextUInt64(), 0xae17533239e499a1u);
    EXPECT_EQ(seeded.NextUInt64(), 0xecb8ad4703b360a1u);
}

// From an all-zero state xoshiro256** would give zero forever, so such a state is refused and not
// repaired.
TEST(SeededRandom, RefusesTheAllZeroState) {
    EXPECT_THROW_MESSAGE(SeededRandom::FromState({0, 0, 0, 0}), ArgumentException,
                         "The generator state must not be all zero");
}

// The forms from seed 42 are fixed forever: saved simulations and tests depend on them.
TEST(SeededRandom, FormsAreTheSameEverywhere) {
    SeededRandom values(42);
    // Value is the output modulo 2^24 + 1, divided by 2^24. The first output for seed 42,
    // 0x15780b2e0c2ec716, leaves 0x23ae82, and 0x23ae82 / 2^24 is 0x1.1d741p-3. Hex floats state
    // the expected bits without decimal rounding.
    EXPECT_EQ(values.Value(), 0x1.1d741p-3f);
    EXPECT_EQ(values.Value(), 0x1.c0a8bp-3f);
    EXPECT_EQ(values.Value(), 0x1.242afep-1f);

    SeededRandom range(42);
    // Uses the same first fraction, about 0.13938: 2.5 + 0.13938 * 5 is about 3.1969.
    EXPECT_EQ(range.Range(2.5f, 7.5f), 0x1.993444p+1f);

    SeededRandom ints(42);
    // The range holds 20 values. The first two outputs both leave 2 when divided by 20, so -10 + 2
    // = -8 comes twice; the third leaves 9 and gives -1.
    for (const int expected : {-8, -8, -1, 3, 6}) EXPECT_EQ(ints.Range(-10, 10), expected);

    SeededRandom circle(42);
    // Each coordinate is one Value stretched from 0..1 to -1..1. The first two values, about
    // 0.1394 and 0.2191, give about (-0.7212, -0.5619).
    EXPECT_EQ(circle.InsideUnitCircle(), (Vector2{-0x1.7145f8p-1f, -0x1.1faba8p-1f}));
    EXPECT_EQ(circle.InsideUnitCircle(), (Vector2{0x1.2157fp-3f, -0x1.e3e6a8p-1f}));
}

TEST(SeededRandom, SkipsOutputsThatWouldBiasTheResult) {
    // From this state the first two outputs (0x2d00 and 0) fall below 2^64 mod (2^24 + 1) and are
    // skipped; the third, 0x5a007080, gives 0x5a007080 mod (2^24 + 1) = 28710.
    SeededRandom random = SeededRandom::FromState({1, 2, 3, 4});
    // 2^24 is -1 modulo 2^24 + 1, so 2^64 leaves 2^16 = 65536, and both 0x2d00 = 11520 and 0 lie
    // below that. In the same way 0x5a007080 splits into 0x5a and 0x7080, and 28800 - 90 = 28710.
    EXPECT_EQ(random.Value(), 28710.0f / 16777216.0f);
}

TEST(SeededRandom, SameSeedSameDrawsOtherSeedOtherDraws) {
    SeededRandom a(7), b(7), c(8);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(a.Value(), b.Value());
        EXPECT_EQ(a.Range(-3.0f, 9.0f), b.Range(-3.0f, 9.0f));
        EXPECT_EQ(a.Range(0, 1000), b.Range(0, 1000));
        EXPECT_EQ(a.InsideUnitCircle(), b.InsideUnitCircle());
        const std::uint64_t fromA = a.NextUInt64();
        differs = differs || fromA != c.NextUInt64();
        // Keeps b in step with a, which has just drawn one output more. Without it the comparisons
        // of the next round would fail.
        b.NextUInt64();
    }
    EXPECT_TRUE(differs);
}

// ---- both ends of the float forms are reachable and exact ----

// A generator's first output depends on the second word of its state alone; these words make
// it 2^24 (so the first Value() is 2^24 / 2^24 = 1) and 2^24 + 1 (which gives 0).
SeededRandom FirstOutput(std::uint64_t secondWord) {
    // The other three words do not affect the first output; being non-zero, they also keep the
    // state valid for any second word.
    return SeededRandom::FromState({1, secondWord, 3, 4});
}
constexpr std::uint64_t OutputTwoPow24 = 0x669f49f49f4a0000;
// An output of 0 would leave the remainder 0 as well, but it is among the skipped outputs. 2^24 +
// 1 is the smallest output with that remainder that is not skipped.
constexpr std::uint64_t OutputTwoPow24Plus1 = 0x4a0b60b60b60c16c;

// The bounds may be equal or in reverse order; the tests using this type expect both to work.
struct EndCase {
    float min;
    float max;
};

class FloatRangeEnds : public ::testing::TestWithParam<EndCase> {};

// Each generator is used for one draw only, because just its first output is known. Fraction 1
// must give max and fraction 0 must give min, with no rounding error allowed.
TEST_P(FloatRangeEnds, AreExactlyTheBounds) {
    const auto& c = GetParam();
    SeededRandom top = FirstOutput(OutputTwoPow24);
    SeededRandom bottom = FirstOutput(OutputTwoPow24Plus1);
    EXPECT_EQ(top.Range(c.min, c.max), c.max);
    EXPECT_EQ(bottom.Range(c.min, c.max), c.min);
}

// For the widest pair max - min overflows a float, and for pairs such as 0.1 and 0.7 rounding
// could miss the upper bound. Between 16777216 and 16777218 there is no other float, and 5 to 1
// runs downwards.
INSTANTIATE_TEST_SUITE_P(Bounds, FloatRangeEnds,
                         ::testing::Values(EndCase{0.0f, 1.0f}, EndCase{0.1f, 0.7f},
                                           EndCase{5.0f, 1.0f}, EndCase{-2.0f, -2.0f},
                                           EndCase{1e-30f, 3e30f}, EndCase{-3e30f, 1e-45f},
                                           EndCase{-std::numeric_limits<float>::max(),
                                                   std::numeric_limits<float>::max()},
                                           EndCase{16777216.0f, 16777218.0f}));

TEST(SeededRandom, ValueReachesZeroAndOne) {
    EXPECT_EQ(FirstOutput(OutputTwoPow24).Value(), 1.0f);
    EXPECT_EQ(FirstOutput(OutputTwoPow24Plus1).Value(), 0.0f);
}

class FloatRangeBounds : public ::testing::TestWithParam<EndCase> {};

TEST_P(FloatRangeBounds, HoldEveryDraw) {
    const auto& c = GetParam();
    SeededRandom random(1234);
    // Reversed bounds such as 10 and -10 are put in order for the checks only; the draw gets them
    // as given.
    const float lo = std::min(c.min, c.max), hi = std::max(c.min, c.max);
    std::set<float> seen;
    for (int i = 0; i < 20000; ++i) {
        const float value = random.Range(c.min, c.max);
        ASSERT_GE(value, lo);
        ASSERT_LE(value, hi);
        seen.insert(value);
    }
    // Equal bounds can give a single value, so one is enough there. Otherwise at least three
    // different values must appear.
    EXPECT_GT(seen.size(), hi > lo ? 2u : 0u) << "values are spread, not stuck";
}

INSTANTIATE_TEST_SUITE_P(Bounds, FloatRangeBounds,
                         ::testing::Values(EndCase{0.0f, 1.0f}, EndCase{-1.0f, 1.0f},
                                           EndCase{10.0f, -10.0f}, EndCase{0.25f, 0.25f},
                                           EndCase{1e-30f, 3e30f}));

TEST(SeededRandom, RefusesNonFiniteFloatBounds) {
    SeededRandom random(1);
    for (const float bad :
         {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        // Each bad number is tried in both places, so that checking only one bound would not pass.
        EXPECT_THROW_MESSAGE(random.Range(0.0f, bad), ArgumentException,
                             "Range bounds must be finite numbers");
        EXPECT_THROW_MESSAGE(random.Range(bad, 0.0f), ArgumentException,
                             "Range bounds must be finite numbers");
    }
}

// ---- the integer range never gives its upper end ----

struct IntRangeCase {
    int min;
    int max;
    std::set<int> values;  // every value 30000 draws must give, and nothing else
};

class IntRange : public ::testing::TestWithParam<IntRangeCase> {};

TEST_P(IntRange, GivesEveryValueBelowTheUpperEnd) {
    const auto& c = GetParam();
    SeededRandom random(99);
    std::map<int, int> counts;
    const int draws = 30000;
    // A value seen for the first time starts at 0 in the map, so values outside the expected set
    // are counted as well.
    for (int i = 0; i < draws; ++i) ++counts[random.Range(c.min, c.max)];
    std::set<int> seen;
    for (const auto& [value, count] : counts) {
        seen.insert(value);
        // For three values this is 10000 each, with 1000 allowed either way.
        const double expected = static_cast<double>(draws) / static_cast<double>(c.values.size());
        EXPECT_NEAR(count, expected, expected * 0.1) << value;  // uniform within 10 %
    }
    // The loop above only visits values that were drawn; one that never came up is noticed here.
    EXPECT_EQ(seen, c.values);
}

// The ranges from 5 to 5 and from 5 to 1 are empty, and then min is the only result.
INSTANTIATE_TEST_SUITE_P(Ranges, IntRange,
                         ::testing::Values(IntRangeCase{0, 3, {0, 1, 2}},
                                           IntRangeCase{-2, -1, {-2}},
                                           IntRangeCase{-1, 2, {-1, 0, 1}}, IntRangeCase{5, 5, {5}},
                                           IntRangeCase{5, 1, {5}}));

// An empty range must not use up an output: after two such draws the generator still agrees with
// one of the same seed that was never used.
TEST(SeededRandom, EmptyIntRangeGivesMinAndDrawsNothing) {
    SeededRandom used(3), untouched(3);
    EXPECT_EQ(used.Range(4, 4), 4);
    EXPECT_EQ(used.Range(9, -9), 9);
    EXPECT_EQ(used.NextUInt64(), untouched.NextUInt64());
}

TEST(SeededRandom, FullIntRangeStaysInside) {
    SeededRandom random(5);
    bool negative = false, positive = false;
    for (int i = 0; i < 1000; ++i) {
        // The width of this range, 2^32 - 1, does not fit an int, so working it out in int would
        // overflow.
        const int value =
            random.Range(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
        ASSERT_LT(value, std::numeric_limits<int>::max());
        negative = negative || value < 0;
        positive = positive || value > 0;
    }
    EXPECT_TRUE(negative && positive);
}

// ---- points of the unit circle ----

TEST(SeededRandom, InsideUnitCircleCoversTheDiskEvenly) {
    SeededRandom random(2024);
    const int draws = 40000;
    int inner = 0;
    std::array<int, 4> quadrants{};
    for (int i = 0; i < draws; ++i) {
        const Vector2 p = random.InsideUnitCircle();
        // The square of a float is exact in a double, so rounding in the products cannot push a
        // point over the edge.
        const double lengthSquared =
            static_cast<double>(p.x) * p.x + static_cast<double>(p.y) * p.y;
        ASSERT_LE(lengthSquared, 1.0);
        if (lengthSquared <= 0.25) ++inner;  // radius 1/2 holds a quarter of the area
        // A negative x adds 1 and a negative y adds 2, so (-0.5, -0.5) is counted at index 3.
        ++quadrants[(p.x < 0 ? 1 : 0) + (p.y < 0 ? 2 : 0)];
    }
    // Expects 10000 points, give or take 400. Choosing the radius evenly would crowd the centre
    // and put about 20000 there.
    EXPECT_NEAR(inner, draws / 4, draws / 100);
    for (const int count : quadrants) EXPECT_NEAR(count, draws / 4, draws / 100);
}

// ---- the scripted fake ----

TEST(ScriptedRandom, GivesTheQueuedValuesInOrder) {
    ScriptedRandom random{0.25f, 3, Vector2{0.6f, -0.8f}, 1.0f};
    random.Enqueue(0.0f);
    EXPECT_EQ(random.Range(0.0f, 1.0f), 0.25f);
    EXPECT_EQ(random.Range(0, 10), 3);
    EXPECT_EQ(random.InsideUnitCircle(), (Vector2{0.6f, -0.8f}));
    EXPECT_EQ(random.Value(), 1.0f);
    // The next queued value here is the float 0.0, which would be refused for an int draw, so the
    // call must return without looking at the queue.
    EXPECT_EQ(random.Range(7, 7), 7) << "an empty range takes nothing";
    EXPECT_EQ(random.Remaining(), 1u);
    EXPECT_EQ(random.Value(), 0.0f);
    EXPECT_EQ(random.Remaining(), 0u);
}

// A queue, one draw on it that must fail, and the exact message. The draw goes through IRandom,
// the interface shared with code that uses random numbers.
struct ScriptFailure {
    const char* name;
    std::vector<ScriptedRandom::Answer> queue;
    void (*draw)(IRandom&);
    const char* message;
};

class ScriptedRandomFailures : public ::testing::TestWithParam<ScriptFailure> {};

TEST_P(ScriptedRandomFailures, SayWhatWentWrongAndKeepTheQueue) {
    const auto& c = GetParam();
    ScriptedRandom random;
    for (const auto& answer : c.queue) random.Enqueue(answer);
    EXPECT_THROW_MESSAGE(c.draw(random), InvalidOperationException, c.message);
    // A refused value is not consumed: the queue is as long after the failure as before it.
    EXPECT_EQ(random.Remaining(), c.queue.size());
}

// Int ranges exclude their upper end, so 10 is refused for Range(0, 10). Range(3, 1) runs
// downwards and covers 1 to 3, which leaves 0.5 outside. The point (0.8, 0.6001) has a squared
// length of about 1.0001, just beyond the circle.
INSTANTIATE_TEST_SUITE_P(
    Draws, ScriptedRandomFailures,
    ::testing::Values(
        ScriptFailure{"Empty",
                      {},
                      [](IRandom& r) { r.Range(0, 10); },
                      "ScriptedRandom has no value queued for Range(0, 10)"},
        ScriptFailure{"EmptyValue",
                      {},
                      [](IRandom& r) { r.Value(); },
                      "ScriptedRandom has no value queued for Value()"},
        ScriptFailure{
            "IntForFloat",
            {3},
            [](IRandom& r) { r.Value(); },
            "ScriptedRandom was asked for Value() but the next queued value is the int 3"},
        ScriptFailure{
            "FloatForInt",
            {0.5f},
            [](IRandom& r) { r.Range(-1, 2); },
            "ScriptedRandom was asked for Range(-1, 2) but the next queued value is the float 0.5"},
        ScriptFailure{
            "PointForFloat",
            {Vector2{0.5f, 0.25f}},
            [](IRandom& r) { r.Range(1.5f, 2.0f); },
            "ScriptedRandom was asked for Range(1.5, 2) but the next queued value is the point "
            "(0.5, 0.25)"},
        ScriptFailure{"IntUpperEnd",
                      {10},
                      [](IRandom& r) { r.Range(0, 10); },
                      "ScriptedRandom's queued value 10 cannot come from Range(0, 10)"},
        ScriptFailure{"IntBelow",
                      {-1},
                      [](IRandom& r) { r.Range(0, 10); },
                      "ScriptedRandom's queued value -1 cannot come from Range(0, 10)"},
        ScriptFailure{"ValueAboveOne",
                      {1.5f},
                      [](IRandom& r) { r.Value(); },
                      "ScriptedRandom's queued value 1.5 cannot come from Value()"},
        ScriptFailure{"FloatOutside",
                      {0.5f},
                      [](IRandom& r) { r.Range(3.0f, 1.0f); },
                      "ScriptedRandom's queued value 0.5 cannot come from Range(3, 1)"},
        ScriptFailure{
            "PointOutside",
            {Vector2{0.8f, 0.6001f}},
            [](IRandom& r) { r.InsideUnitCircle(); },
            "ScriptedRandom's queued value (0.8, 0.6001) cannot come from InsideUnitCircle()"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Qor::Platform::Services
