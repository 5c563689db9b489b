/*
 * Checks cancellation from the source that triggers it to the tokens and callbacks that learn of
 * it, including sources linked to parents and sources cancelled by a timer. Tests register
 * callbacks that add a text to a shared list, cancel, and compare the list, which shows both which
 * callbacks ran and in what order. A registration works only as long as its object lives, so tests
 * keep the returned objects in variables even where these are not used again. The timer tests need
 * a running frame loop, and step it by hand.
 */
#include <gtest/gtest.h>

#include "platform/core/Exceptions.h"
#include "platform/tasks/CancellationSource.h"
#include "tests/platform/tasks/TaskTestSupport.h"
#include "tests/support/Assertions.h"

namespace Qor::Platform::Tasks {
namespace {

using Testing::Events;
using Testing::LoopTest;
using Testing::MakeEvents;

// The closure keeps its own copies of both arguments, so the text outlives the call and the note
// lands in the list that the test reads.
std::function<void()> Note(Events events, std::string text) {
    return [events, text] { events->push_back(text); };
}

TEST(Cancellation, CancelRunsEachCallbackOnceInRegistrationOrder) {
    auto events = MakeEvents();
    CancellationSource source;
    auto token = source.Token();
    auto a = token.Register(Note(events, "a"));
    auto b = token.Register(Note(events, "b"));
    auto c = token.Register(Note(events, "c"));
    EXPECT_FALSE(token.IsCancellationRequested());
    source.Cancel();
    // A second Cancel is allowed and runs nothing again; the list below holds each text once.
    source.Cancel();
    EXPECT_TRUE(token.IsCancellationRequested());
    EXPECT_TRUE(source.IsCancellationRequested());
    EXPECT_EQ(*events, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_THROW_MESSAGE(token.ThrowIfCancellationRequested(), OperationCanceledException,
                         "The operation was canceled.");
}

TEST(Cancellation, RegisteringOnACanceledTokenRunsAtOnce) {
    auto events = MakeEvents();
    CancellationSource source;
    source.Cancel();
    auto registration = source.Token().Register(Note(events, "late"));
    EXPECT_EQ(*events, std::vector<std::string>{"late"});
    // The callback has already run inside Register, so there is nothing left to undo.
    EXPECT_FALSE(registration.IsActive());
}

TEST(Cancellation, DisposedOrDestroyedRegistrationsDoNotRun) {
    auto events = MakeEvents();
    CancellationSource source;
    auto disposed = source.Token().Register(Note(events, "disposed"));
    { auto destroyed = source.Token().Register(Note(events, "destroyed")); }
    auto kept = source.Token().Register(Note(events, "kept"));
    disposed.Dispose();
    // Disposing twice has no further effect.
    disposed.Dispose();
    source.Cancel();
    EXPECT_EQ(*events, std::vector<std::string>{"kept"});
}

TEST(Cancellation, ACallbackMayDisposeALaterOne) {
    auto events = MakeEvents();
    CancellationSource source;
    // Declared before first, whose callback refers to it, and filled in only after first is
    // registered. That order makes first run first, while later is still waiting.
    CancellationRegistration later;
    auto first = source.Token().Register([&later, events] {
        events->push_back("first");
        later.Dispose();
    });
    later = source.Token().Register(Note(events, "later"));
    source.Cancel();
    EXPECT_EQ(*events, std::vector<std::string>{"first"});
}

TEST(Cancellation, ManyRemovalsKeepTheOrderOfTheRest) {
    auto events = MakeEvents();
    CancellationSource source;
    std::vector<CancellationRegistration> registrations;
    for (int i = 0; i < 200; ++i) {
        registrations.push_back(source.Token().Register(Note(events, std::to_string(i))));
    }
    std::vector<std::string> expected;
    for (int i = 0; i < 200; ++i) {
        // Disposes two of every three, scattered through the list, and leaves 67 of the 200. Those
        // must still run in the order in which they were registered.
        if (i % 3 == 0) {
            expected.push_back(std::to_string(i));
        } else {
            registrations[static_cast<std::size_t>(i)].Dispose();
        }
    }
    source.Cancel();
    EXPECT_EQ(*events, expected);
}

TEST(Cancellation, FailingCallbacksDoNotStopTheOthers) {
    auto events = MakeEvents();
    CancellationSource source;
    // The failing callbacks stand on both sides of a working one, so b runs only if the first
    // exception does not end the pass.
    auto a = source.Token().Register([] { throw FormatException("first"); });
    auto b = source.Token().Register(Note(events, "b"));
    auto c = source.Token().Register([] { throw KeyNotFoundException("second"); });
    try {
        source.Cancel();
        ADD_FAILURE() << "Cancel should throw";
    } catch (const AggregateException& error) {
        // Cancel throws after all callbacks have had their turn, with the errors in the order of
        // the callbacks. The ASSERT guards the indexing below.
        ASSERT_EQ(error.InnerExceptions().size(), 2u);
        EXPECT_EQ(MessageOf(error.InnerExceptions()[0]), "first");
        EXPECT_EQ(MessageOf(error.InnerExceptions()[1]), "second");
    }
    EXPECT_EQ(*events, std::vector<std::string>{"b"});
    EXPECT_TRUE(source.IsCancellationRequested());
}

TEST(Cancellation, NoneCanNeverBeCanceled) {
    auto events = MakeEvents();
    CancellationToken none = CancellationToken::None();
    EXPECT_FALSE(none.CanBeCanceled());
    EXPECT_FALSE(none.IsCancellationRequested());
    // Registering on a token that can never be cancelled is allowed, but the callback is not kept
    // as active.
    auto registration = none.Register(Note(events, "never"));
    EXPECT_FALSE(registration.IsActive());
    none.ThrowIfCancellationRequested();
    EXPECT_TRUE(CancellationToken::Canceled().IsCancellationRequested());
}

struct LinkCase {
    const char* name;
    int cancel;  // 0: the first parent, 1: the second parent, 2: the linked source itself
    bool parentsCanceled;
};

class LinkedSource : public ::testing::TestWithParam<LinkCase> {};

TEST_P(LinkedSource, FollowsItsParentsButNotTheOtherWay) {
    const auto& c = GetParam();
    CancellationSource first;
    CancellationSource second;
    // A token that cannot be cancelled may stand among the parents and does not keep the others
    // from working.
    auto linked = CancellationSource::CreateLinked(
        {first.Token(), CancellationToken::None(), second.Token()});
    auto events = MakeEvents();
    auto registration = linked.Token().Register(Note(events, "linked canceled"));
    if (c.cancel == 0) first.Cancel();
    if (c.cancel == 1) second.Cancel();
    if (c.cancel == 2) linked.Cancel();
    EXPECT_TRUE(linked.IsCancellationRequested());
    EXPECT_EQ(*events, std::vector<std::string>{"linked canceled"});
    // Cancelling the linked source must not reach up to its parents, so in the third case this is
    // false.
    EXPECT_EQ(first.IsCancellationRequested() || second.IsCancellationRequested(),
              c.parentsCanceled);
}

INSTANTIATE_TEST_SUITE_P(Links, LinkedSource,
                         ::testing::Values(LinkCase{"FirstParent", 0, true},
                                           LinkCase{"SecondParent", 1, true},
                                           LinkCase{"Itself", 2, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Cancellation, LinkingToACanceledTokenCancelsAtOnce) {
    CancellationSource parent;
    parent.Cancel();
    auto linked = CancellationSource::CreateLinked({parent.Token()});
    EXPECT_TRUE(linked.IsCancellationRequested());
}

TEST(Cancellation, ADroppedLinkedSourceIsUnlinkedAndItsTokenStaysUncanceled) {
    CancellationSource parent;
    // Outlives the linked source on purpose: once that source is gone, the parent's Cancel must no
    // longer reach its tokens.
    CancellationToken orphan;
    {
        auto linked = CancellationSource::CreateLinked({parent.Token()});
        orphan = linked.Token();
    }
    parent.Cancel();
    EXPECT_FALSE(orphan.IsCancellationRequested());
}

class CancelAfter : public LoopTest {};

TEST_F(CancelAfter, CancelsAtTheUpdatePointWhenTheTimeHasPassed) {
    CancellationSource source;
    source.CancelAfter(1.0);
    loop.RunFrames(3, Dt);
    EXPECT_FALSE(source.IsCancellationRequested());
    // The fourth frame is run phase by phase, to show that the cancellation comes in Update and
    // not already in EarlyUpdate.
    loop.BeginFrame(Dt);
    loop.RunPhase(FramePhase::EarlyUpdate);
    EXPECT_FALSE(source.IsCancellationRequested());
    loop.RunPhase(FramePhase::Update);
    EXPECT_TRUE(source.IsCancellationRequested());
}

TEST_F(CancelAfter, ALaterCallReplacesThePendingOne) {
    CancellationSource source;
    source.CancelAfter(0.5);
    source.CancelAfter(2.0);
    // Seven frames reach well past the first time of 0.5 but not up to 2.0, so a timer still left
    // from the first call would show here.
    loop.RunFrames(7, Dt);
    EXPECT_FALSE(source.IsCancellationRequested());
    loop.RunFrame(Dt);
    EXPECT_TRUE(source.IsCancellationRequested());
}

TEST_F(CancelAfter, ScaledTimeStopsAtTimeScaleZeroAndRealTimeDoesNot) {
    CancellationSource scaled;
    CancellationSource real;
    scaled.CancelAfter(1.0);
    real.CancelAfter(1.0, DelayTiming::Real);
    // Set after both timers have started, so the scale acts on waits already under way.
    loop.SetTimeScale(0);
    for (int i = 0; i < 8; ++i) {
        // Real time comes from the clock, which moves only when told to, so the test advances it
        // along with each frame.
        clock->Advance(Dt);
        loop.RunFrame(Dt);
    }
    EXPECT_FALSE(scaled.IsCancellationRequested());
    EXPECT_TRUE(real.IsCancellationRequested());
}

TEST_F(CancelAfter, ADroppedSourceStopsItsTimer) {
    CancellationToken token;
    {
        CancellationSource source;
        token = source.Token();
        source.CancelAfter(0.25);
    }
    // The wait is gone as soon as the source is destroyed, without a frame having to run first.
    EXPECT_EQ(loop.PendingWaitCount(), 0u);
    loop.RunFrames(4, Dt);
    EXPECT_FALSE(token.IsCancellationRequested());
}

// No loop is set up here, as this is a plain TEST. The negative time fails with the range error
// and not the missing loop, so the argument is checked first.
TEST(Cancellation, CancelAfterNeedsALoopAndAValidTime) {
    CancellationSource source;
    EXPECT_THROW_MESSAGE(source.CancelAfter(1.0), InvalidOperationException,
                         "No frame loop is running");
    EXPECT_THROW_MESSAGE(source.CancelAfter(-1.0), ArgumentOutOfRangeException,
                         "Specified argument was out of the range of valid values.");
}

}  // namespace
}  // namespace Qor::Platform::Tasks
