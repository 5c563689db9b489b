/*
 * Checks clips as data and the player that runs them. A clip holds named curves and time-ordered
 * events; the player advances through it by Step, passing sampled values to one callback and
 * crossed events to another. The wrap mode decides what happens at the end: clamp stops there,
 * loop starts again and ping-pong turns round, with events firing in the direction of travel. The
 * traced examples rest on the one-second clip from MakeClip.
 */
#include "platform/animation/AnimationClip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/animation/AnimationClipPlayer.h"
#include "platform/core/Exceptions.h"
#include "tests/support/Assertions.h"

namespace Qor::Platform::Animation {
namespace {

using Values = std::vector<AnimationClip::PropertyValue>;

// Scale rises from 1 to 2 over the full second, while alpha falls to 0 in half of it and then
// holds. Events are added out of time order, so the tests using this clip also depend on the clip
// sorting them.
std::shared_ptr<AnimationClip> MakeClip(WrapMode mode) {
    auto clip = std::make_shared<AnimationClip>("pulse");
    clip->SetCurve("scale", AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 2.0f));
    clip->SetCurve("alpha", AnimationCurve::Linear(0.0f, 1.0f, 0.5f, 0.0f));
    clip->AddEvent({1.0f, "end"});
    clip->AddEvent({0.0f, "start"});
    clip->AddEvent({0.5f, "middle"});
    clip->SetWrapMode(mode);
    return clip;
}

// The last key sets 0.75 and a later event extends that to 1.25. An infinite event time would make
// the length infinite, so it is refused.
TEST(AnimationClip, HasTheLengthOfItsLatestKeyOrEvent) {
    AnimationClip clip("c");
    EXPECT_EQ(clip.Length(), 0.0f);
    clip.SetCurve("x", AnimationCurve::Linear(0.0f, 0.0f, 0.75f, 1.0f));
    EXPECT_EQ(clip.Length(), 0.75f);
    clip.AddEvent({1.25f, "late"});
    EXPECT_EQ(clip.Length(), 1.25f);
    EXPECT_THROW_MESSAGE(clip.AddEvent({INFINITY, "never"}), ArgumentException,
                         "Event time must be a finite number.");
}

TEST(AnimationClip, SamplesEveryPropertyInCurveOrder) {
    auto clip = MakeClip(WrapMode::Clamp);
    // A quarter second in, scale is 1 + 0.25 and alpha is 1 - 0.25 / 0.5 = 0.5. At 3 s, past the
    // end, both hold their last key.
    EXPECT_EQ(clip->Sample(0.25f), (Values{{"scale", 1.25f}, {"alpha", 0.5f}}));
    EXPECT_EQ(clip->Sample(3.0f), (Values{{"scale", 2.0f}, {"alpha", 0.0f}}));
    clip->SetCurve("scale", AnimationCurve::Constant(0.0f, 1.0f, 3.0f));  // replaced in place
    EXPECT_EQ(clip->Sample(0.25f), (Values{{"scale", 3.0f}, {"alpha", 0.5f}}));
    ASSERT_NE(clip->FindCurve("alpha"), nullptr);
    EXPECT_TRUE(clip->RemoveCurve("alpha"));
    EXPECT_EQ(clip->FindCurve("alpha"), nullptr);
    EXPECT_FALSE(clip->RemoveCurve("alpha"));
}

// Sorting must be stable: c shares its time with b and stays behind it because it was added later.
TEST(AnimationClip, KeepsEventsInTimeOrderAndEqualTimesInTheOrderAdded) {
    AnimationClip clip;
    clip.AddEvent({0.5f, "b"});
    clip.AddEvent({0.25f, "a"});
    clip.AddEvent({0.5f, "c"});
    std::vector<std::string> names;
    for (const auto& e : clip.Events()) names.push_back(e.functionName);
    EXPECT_EQ(names, (std::vector<std::string>{"a", "b", "c"}));
}

// On a one-second clip 1.25 becomes 0.25 when looping and 0.75 when bouncing back, giving 1.25 and
// 1.75. Clamp takes -1 to 0.
TEST(AnimationClip, WrapsSampleTimesByItsMode) {
    EXPECT_EQ(MakeClip(WrapMode::Loop)->Sample(1.25f)[0].value, 1.25f);
    EXPECT_EQ(MakeClip(WrapMode::PingPong)->Sample(1.25f)[0].value, 1.75f);
    EXPECT_EQ(MakeClip(WrapMode::Clamp)->Sample(-1.0f)[0].value, 1.0f);
}

// Records what a player reports. The callbacks capture this object's address, so a Playback must
// not be copied or moved. Values for properties other than scale are dropped.
struct Playback {
    std::vector<std::string> events;
    float scale = 0.0f;
    AnimationClipPlayer player{
        [this](const std::string& property, float value) {
            if (property == "scale") scale = value;
        },
        [this](const AnimationEvent& e) { events.push_back(e.functionName); }};
    // Steps and returns the events of that step.
    std::vector<std::string> Step(float dt) {
        events.clear();
        player.Step(dt);
        return events;
    }
};

using Names = std::vector<std::string>;

TEST(AnimationClipPlayer, FiresEachEventOnceWhenCrossedAndEndsAClampedClip) {
    Playback p;
    p.player.Play(MakeClip(WrapMode::Clamp));
    EXPECT_EQ(p.scale, 1.0f);  // values at 0 are applied at once
    // Play applies values but fires no event; the one at 0 waits for the first step. A step
    // includes its end and not its start, so "middle" at 0.5 fires here on arrival and not again
    // in the step that leaves it.
    EXPECT_EQ(p.Step(0.25f), (Names{"start"}));
    EXPECT_EQ(p.Step(0.25f), (Names{"middle"}));
    EXPECT_EQ(p.Step(0.25f), Names{});
    EXPECT_TRUE(p.player.IsPlaying());
    // 0.75 + 0.5 overshoots the one-second clip. Time is held at the end, "end" fires and playback
    // stops with the last value applied.
    EXPECT_EQ(p.Step(0.5f), (Names{"end"}));
    EXPECT_FALSE(p.player.IsPlaying());
    EXPECT_EQ(p.scale, 2.0f);
    EXPECT_EQ(p.Step(0.5f), Names{});
}

// 1/60 has no exact float, so fifteen steps only come to about 0.25 s. The player must neither
// need a sixteenth frame nor stop short of the last key's exact value.
TEST(AnimationClipPlayer, EndsOnTheFrameItsLengthIsReached) {
    auto clip = std::make_shared<AnimationClip>("shrink");
    clip->SetCurve("scale", AnimationCurve::Linear(0.0f, 1.0f, 0.25f, 0.0f));
    Playback p;
    p.player.Play(clip);
    int frames = 0;
    // The frame limit keeps a player that never ends from hanging the test.
    while (p.player.IsPlaying() && frames < 100) {
        p.Step(1.0f / 60.0f);
        ++frames;
    }
    EXPECT_EQ(frames, 15);
    EXPECT_EQ(p.scale, 0.0f);
}

TEST(AnimationClipPlayer, ALoopFiresEventsEveryPassAndBothEndsAtTheWrap) {
    Playback p;
    p.player.Play(MakeClip(WrapMode::Loop));
    EXPECT_EQ(p.Step(0.75f), (Names{"start", "middle"}));
    // From 0.75 to 1.25 the step crosses the wrap: "end" closes one pass and "start" opens the
    // next, leaving the time at 0.25. The two-second step then covers two whole passes and fires
    // the three events twice.
    EXPECT_EQ(p.Step(0.5f), (Names{"end", "start"}));
    EXPECT_FLOAT_EQ(p.scale, 1.25f);
    EXPECT_EQ(p.Step(2.0f), (Names{"middle", "end", "start", "middle", "end", "start"}));
    EXPECT_TRUE(p.player.IsPlaying());
}

TEST(AnimationClipPlayer, PingPongFiresBackwardsOnTheWayBackAndTheTurnOnce) {
    Playback p;
    p.player.Play(MakeClip(WrapMode::PingPong));
    EXPECT_EQ(p.Step(0.75f), (Names{"start", "middle"}));
    // The way from 0.75 to 1.25 touches the end once, so "end" fires once, and the folded time
    // 0.75 gives scale 1.75. One more second runs back over "middle", touches "start" and ends at
    // 0.25 going forwards again.
    EXPECT_EQ(p.Step(0.5f), (Names{"end"}));
    EXPECT_FLOAT_EQ(p.scale, 1.75f);
    EXPECT_EQ(p.Step(1.0f), (Names{"middle", "start"}));
    EXPECT_EQ(p.Step(0.5f), (Names{"middle"}));
}

TEST(AnimationClipPlayer, AHandlerThatStopsEndsTheStep) {
    AnimationClipPlayer player;
    std::vector<std::string> events;
    player.SetEventHandler([&](const AnimationEvent& e) {
        events.push_back(e.functionName);
        // Stops from inside the callback during a step that spans three passes. The events still
        // due must be dropped, so the player has to check its state after the handler returns.
        if (e.functionName == "start") player.Stop();
    });
    player.Play(MakeClip(WrapMode::Loop));
    player.Step(3.0f);
    EXPECT_EQ(events, Names{"start"});
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_THROW_MESSAGE(player.Play(nullptr), ArgumentNullException, "Value cannot be null.");
}

// Values are applied although nothing plays. The sampled time is exactly that of "end", yet no
// event fires.
TEST(AnimationClipPlayer, SamplesAClipWithoutPlayingIt) {
    Playback p;
    p.player.SampleAt(*MakeClip(WrapMode::Clamp), 1.0f);
    EXPECT_EQ(p.scale, 2.0f);
    EXPECT_FALSE(p.player.IsPlaying());
    EXPECT_TRUE(p.events.empty());
}

}  // namespace
}  // namespace Qor::Platform::Animation

namespace Qor::Platform::Animation {

TEST(AnimationClipPlayer, SeekMovesAPlayingClipWithoutFiringTheEventsItSkips) {
    Playback p;
    p.player.Seek(0.75);  // stopped: nothing happens
    EXPECT_EQ(p.player.Time(), 0.0);
    p.player.Play(MakeClip(WrapMode::Clamp));
    // Lands exactly on "middle", which counts as passed: the next step covers what comes after
    // 0.5. The sampled value is applied at once, without waiting for a step.
    p.player.Seek(0.5);
    EXPECT_EQ(p.player.Time(), 0.5);
    EXPECT_EQ(p.scale, 1.5f);
    EXPECT_EQ(p.Step(0.5f), (Names{"end"}));  // neither "start" nor "middle"
    // The clamped clip ended in the step before, so the range of the argument is checked even when
    // the player is stopped, where a valid seek is ignored.
    EXPECT_THROW(p.player.Seek(-1.0), ArgumentOutOfRangeException);
}

}  // namespace Qor::Platform::Animation
