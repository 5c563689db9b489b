/*
 * Checks how animation tracks keep time and which calls are refused. Named durations go into a
 * SkeletonData, an AnimationState plays them on numbered tracks, and Update moves the current
 * entries on. An entry reports the raw time played along with its position in the animation, its
 * loop count and whether it is complete. The parameterized test covers that arithmetic; the others
 * cover animation lookup, track handling, time scales and errors.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "platform/core/Exceptions.h"
#include "platform/world/AnimationState.h"
#include "platform/world/SkeletonData.h"
#include "tests/support/Assertions.h"

namespace Qor::Platform::World {
namespace {

// An entry of `duration` seconds advanced by `advanced` seconds.
struct EntryCase {
    const char* name;
    float duration;
    bool loop;
    float advanced;
    // Expected position inside the animation: the remainder for a loop, otherwise the played time
    // held at the duration.
    float animationTime;
    bool complete;
    // Whole rounds of a looping entry; it stays 0 for one that plays once, even when complete.
    long long loops;
};

class TrackEntryTimes : public ::testing::TestWithParam<EntryCase> {};

TEST_P(TrackEntryTimes, WrapOrHoldAtTheEnd) {
    const EntryCase& c = GetParam();
    auto data = std::make_shared<SkeletonData>();
    data->AddAnimation("move", c.duration);
    AnimationState state(data);
    const TrackEntry& entry = state.SetAnimation(0, "move", c.loop);
    state.Update(c.advanced);
    EXPECT_FLOAT_EQ(entry.TrackTime(), c.advanced);
    EXPECT_FLOAT_EQ(entry.AnimationTime(), c.animationTime);
    EXPECT_EQ(entry.IsComplete(), c.complete);
    EXPECT_EQ(entry.LoopCount(), c.loops);
}

// 1.25 s of a 0.5 s loop is two rounds with 0.25 s left, and exactly 1.0 s is two rounds with
// nothing left, so the end of a loop counts as its start. A zero duration leaves nothing to divide
// by: the loop stays at 0 with no rounds, and the single play is complete at once.
INSTANTIATE_TEST_SUITE_P(
    Entries, TrackEntryTimes,
    ::testing::Values(EntryCase{"LoopWithinFirstRound", 1.0f, true, 0.25f, 0.25f, false, 0},
                      EntryCase{"LoopWraps", 0.5f, true, 1.25f, 0.25f, false, 2},
                      EntryCase{"LoopAtTheEndStartsAgain", 0.5f, true, 1.0f, 0.0f, false, 2},
                      EntryCase{"OnceBeforeTheEnd", 1.0f, false, 0.75f, 0.75f, false, 0},
                      EntryCase{"OnceCompleteAtTheEnd", 1.0f, false, 1.0f, 1.0f, true, 0},
                      EntryCase{"OnceHoldsPastTheEnd", 1.0f, false, 3.0f, 1.0f, true, 0},
                      EntryCase{"ZeroLengthLoop", 0.0f, true, 0.5f, 0.0f, false, 0},
                      EntryCase{"ZeroLengthOnce", 0.0f, false, 0.0f, 0.0f, true, 0}),
    [](const ::testing::TestParamInfo<EntryCase>& info) { return info.param.name; });

class AnimationStates : public ::testing::Test {
protected:
    // Must be declared before state, whose initializer reads it; members are initialized in
    // declaration order.
    std::shared_ptr<SkeletonData> data = SkeletonData::Unit(1.5f, 0.8f, 1.0f);
    AnimationState state{data};
};

TEST_F(AnimationStates, UnitDataHasTheThreeNamedAnimationsWithTheirDurations) {
    ASSERT_EQ(data->Animations().size(), 3u);
    EXPECT_EQ(data->Animations()[0], (NamedAnimation{"idle", 1.5f}));
    EXPECT_EQ(data->Animations()[1], (NamedAnimation{"walking", 0.8f}));
    EXPECT_EQ(data->Animations()[2], (NamedAnimation{"attack", 1.0f}));
    data->AddAnimation("hit", 0.3f);
    ASSERT_NE(data->FindAnimation("hit"), nullptr);
    EXPECT_FLOAT_EQ(data->FindAnimation("hit")->duration, 0.3f);
    EXPECT_EQ(data->FindAnimation("Idle"), nullptr);  // names are exact
}

TEST_F(AnimationStates, FirstTrackReportsItsCurrentEntry) {
    EXPECT_EQ(state.GetCurrent(0), nullptr);
    state.SetAnimation(0, "walking", true);
    state.Update(0.5f);
    const TrackEntry* current = state.GetCurrent(0);
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->Name(), "walking");
    EXPECT_FLOAT_EQ(current->Duration(), 0.8f);
    EXPECT_TRUE(current->Loop());
    EXPECT_FLOAT_EQ(current->TrackTime(), 0.5f);

    // Setting replaces the entry and starts it from 0, also for the same animation.
    state.SetAnimation(0, "attack", false);
    // Fetched anew, because current was taken before the entry was replaced.
    EXPECT_EQ(state.GetCurrent(0)->Name(), "attack");
    EXPECT_FALSE(state.GetCurrent(0)->Loop());
    EXPECT_FLOAT_EQ(state.GetCurrent(0)->TrackTime(), 0.0f);
    state.Update(0.25f);
    state.SetAnimation(0, "attack", false);
    EXPECT_FLOAT_EQ(state.GetCurrent(0)->TrackTime(), 0.0f);
}

TEST_F(AnimationStates, TracksAreIndependent) {
    state.SetAnimation(0, "idle", true);
    state.SetAnimation(2, "attack", false);
    // The count is the highest used index plus one, so using tracks 0 and 2 gives 3, with an empty
    // track 1 between them.
    EXPECT_EQ(state.TrackCount(), 3);
    EXPECT_EQ(state.GetCurrent(1), nullptr);
    state.Update(0.25f);
    state.ClearTrack(0);
    EXPECT_EQ(state.GetCurrent(0), nullptr);
    EXPECT_FLOAT_EQ(state.GetCurrent(2)->TrackTime(), 0.25f);
    state.ClearTracks();
    EXPECT_EQ(state.TrackCount(), 0);
}

TEST_F(AnimationStates, TimeScalesMultiplyAndBadDeltasCountAsZero) {
    TrackEntry& entry = state.SetAnimation(0, "idle", true);
    state.SetTimeScale(2.0f);
    entry.SetTimeScale(0.5f);
    state.Update(0.4f);
    // 0.4 x 2.0 x 0.5 = 0.4; leaving out the entry's scale would give 0.8, and leaving out the
    // state's would give 0.2.
    EXPECT_FLOAT_EQ(entry.TrackTime(), 0.4f);
    state.Update(-1.0f);
    state.Update(std::numeric_limits<float>::quiet_NaN());
    state.Update(std::numeric_limits<float>::infinity());
    EXPECT_FLOAT_EQ(entry.TrackTime(), 0.4f);
}

TEST_F(AnimationStates, RefusesUnknownNamesAndBadTracksLeavingTheTrackAsItWas) {
    state.SetAnimation(0, "idle", true);
    EXPECT_THROW_MESSAGE(state.SetAnimation(0, "dance", true), ArgumentException,
                         "Animation not found: dance");
    EXPECT_EQ(state.GetCurrent(0)->Name(), "idle");
    EXPECT_THROW_MESSAGE(state.SetAnimation(-1, "idle", true), ArgumentOutOfRangeException,
                         "A track index must not be negative");
    // Reading a negative track gives null, where setting one throws.
    EXPECT_EQ(state.GetCurrent(-1), nullptr);
    // A bad scale throws, unlike a bad delta passed to Update, which is ignored.
    EXPECT_THROW_MESSAGE(state.SetTimeScale(-1.0f), ArgumentOutOfRangeException,
                         "The time scale must be a finite number that is not negative");
    EXPECT_THROW_MESSAGE(AnimationState(nullptr), ArgumentNullException, "Value cannot be null.");
}

TEST_F(AnimationStates, DataRefusesBadAnimations) {
    // Each call here has one thing wrong with it, so the message shows which check refused it; the
    // size at the end shows that nothing was added.
    EXPECT_THROW_MESSAGE(data->AddAnimation("", 1.0f), ArgumentException,
                         "An animation needs a name.");
    EXPECT_THROW_MESSAGE(data->AddAnimation("idle", 1.0f), ArgumentException,
                         "An animation named \"idle\" already exists.");
    EXPECT_THROW_MESSAGE(data->AddAnimation("hit", -0.1f), ArgumentOutOfRangeException,
                         "An animation's duration must be a finite number that is not negative");
    EXPECT_EQ(data->Animations().size(), 3u);
}

}  // namespace
}  // namespace Qor::Platform::World
