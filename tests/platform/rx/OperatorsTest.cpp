/*
 * Checks what the stream operators pass on, when they end and which subscriptions they leave
 * behind. A table of cases plays scripted values, completions and errors into two subjects, and a
 * recording observer turns the output into one line of text to compare. Separate tests cover what
 * a script cannot show: observer counts on the sources, values given during Subscribe, disposal
 * from inside a handler, and state kept per subscription. The time-based operators are driven by a
 * tick source that the tests advance by hand. Sources and logs are declared before the
 * subscriptions that refer to them, so they outlive them.
 */
#include "platform/rx/Operators.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/rx/ReactiveProperty.h"
#include "platform/rx/Subject.h"
#include "tests/platform/rx/RxTestSupport.h"
#include "tests/support/Assertions.h"

namespace Qor::Platform::Rx {
namespace {

using Testing::EventLog;

// What an operator's output was told: each value as text, "done", or "error:<message>".
Observer<std::string> Recording(EventLog& log) {
    // The handlers keep a reference to the log, so it has to outlive the subscription. Errors are
    // recorded instead of rethrown, which lets a case compare them as text.
    return Observer<std::string>(
        [&log](const std::string& text) { log.Write(text); },
        [&log](const std::exception_ptr& error) { log.Write("error:" + MessageOf(error)); },
        [&log] { log.Write("done"); });
}

// Puts one more Select behind the operator under test, so its completion and errors also travel
// through Select before they are recorded.
Observable<std::string> Text(Observable<int> source) {
    return Select(std::move(source), [](int value) { return std::to_string(value); });
}

// One step of a script played into the two sources a and b.
struct Step {
    char source;  // 'a' or 'b'
    enum Kind { Next, End, Fail } kind;
    // Read for Next steps alone; completion and failure steps leave it at 0.
    int value = 0;
};
Step A(int value) { return {'a', Step::Next, value}; }
Step B(int value) { return {'b', Step::Next, value}; }
const Step endA{'a', Step::End};
const Step endB{'b', Step::End};
const Step failA{'a', Step::Fail};
const Step failB{'b', Step::Fail};

struct OperatorCase {
    const char* name;
    // Called once per test with fresh subjects. A case for one source ignores b.
    std::function<Observable<std::string>(Subject<int>& a, Subject<int>& b)> build;
    std::vector<Step> script;
    // Covers the whole run, including what is told during Subscribe before the first step of the
    // script.
    const char* told;
};

void PrintTo(const OperatorCase& c, std::ostream* out) { *out << c.name; }

class Operator : public ::testing::TestWithParam<OperatorCase> {};

TEST_P(Operator, TellsWhatTheScriptedSourcesLeadTo) {
    Subject<int> a;
    Subject<int> b;
    EventLog log;
    // Subscribed before the script starts, because a subject does not repeat earlier values to a
    // late subscriber. StartWith and the operators over an empty list tell their output already
    // here.
    Disposable subscription = GetParam().build(a, b).Subscribe(Recording(log));
    for (const Step& step : GetParam().script) {
        Subject<int>& source = step.source == 'a' ? a : b;
        switch (step.kind) {
            case Step::Next:
                source.OnNext(step.value);
                break;
            case Step::End:
                source.OnCompleted();
                break;
            case Step::Fail:
                // The message carries the letter of the source, so a case with two failures shows
                // which of them came through.
                source.OnError(std::make_exception_ptr(
                    InvalidOperationException(std::string("failed ") + step.source)));
                break;
        }
    }
    EXPECT_EQ(log.Text(), GetParam().told);
}

// Puts a comma before each value but the first: 2 and 1 give "2,1", and an empty list gives an
// empty text.
std::string Joined(const std::vector<int>& values) {
    std::string text;
    for (int value : values) text += (text.empty() ? "" : ",") + std::to_string(value);
    return text;
}

// The scripts often run on past the point where the output ends, to show that nothing more is
// told: First has its answer at 5 and ignores 6, and SelectFailure ignores the 2 after the error.
// Skip counts values, so skipping 5 of 2 leaves just the completion. DistinctUntilChanged compares
// with the previous value alone, so 1 1 2 1 1 gives 1 2 1. First reports an error when its source
// completes without a value it can take, with a different message when a condition was given.
INSTANTIATE_TEST_SUITE_P(
    OneSource, Operator,
    ::testing::Values(
        OperatorCase{"Select",
                     [](auto& a, auto&) { return Text(Select(a, [](int v) { return v * 10; })); },
                     {A(1), A(2), endA},
                     "10 20 done"},
        OperatorCase{"SelectFailure",
                     [](auto& a, auto&) { return Text(a); },
                     {A(1), failA, A(2)},
                     "1 error:failed a"},
        OperatorCase{
            "Where",
            [](auto& a, auto&) { return Text(Where(a, [](int v) { return v % 2 == 0; })); },
            {A(1), A(2), A(3), A(4), endA},
            "2 4 done"},
        OperatorCase{"Skip",
                     [](auto& a, auto&) { return Text(Skip(a, 2)); },
                     {A(1), A(2), A(3), endA},
                     "3 done"},
        OperatorCase{"SkipMoreThanThereAre",
                     [](auto& a, auto&) { return Text(Skip(a, 5)); },
                     {A(1), A(2), endA},
                     "done"},
        OperatorCase{"DistinctUntilChanged",
                     [](auto& a, auto&) { return Text(DistinctUntilChanged(a)); },
                     {A(1), A(1), A(2), A(1), A(1)},
                     "1 2 1"},
        OperatorCase{"Pairwise",
                     [](auto& a, auto&) {
                         // A pair needs two values, so the first value alone gives nothing and
                         // three values give two pairs.
                         return Select(Pairwise(a), [](const Pair<int>& p) {
                             return std::to_string(p.previous) + ">" + std::to_string(p.current);
                         });
                     },
                     {A(1), A(2), A(3), endA},
                     "1>2 2>3 done"},
        OperatorCase{
            "PairwiseOfOneValue",
            [](auto& a, auto&) { return Text(Select(Pairwise(a), [](auto&) { return 0; })); },
            {A(1), endA},
            "done"},
        OperatorCase{
            "StartWith", [](auto& a, auto&) { return Text(StartWith(a, 7, 8)); }, {A(1)}, "7 8 1"},
        OperatorCase{"AsUnitObservable",
                     [](auto& a, auto&) {
                         // The values are dropped but their number is kept: two equal values still
                         // give two units.
                         return Select(AsUnitObservable(a),
                                       [](Unit) { return std::string("unit"); });
                     },
                     {A(1), A(1)},
                     "unit unit"},
        OperatorCase{
            "First", [](auto& a, auto&) { return Text(First(a)); }, {A(5), A(6), endA}, "5 done"},
        OperatorCase{"FirstMatching",
                     [](auto& a, auto&) { return Text(First(a, [](int v) { return v > 3; })); },
                     {A(1), A(4), A(5)},
                     "4 done"},
        OperatorCase{"FirstOfNothing",
                     [](auto& a, auto&) { return Text(First(a)); },
                     {endA},
                     "error:Sequence contains no elements."},
        OperatorCase{"FirstMatchingNothing",
                     [](auto& a, auto&) { return Text(First(a, [](int v) { return v > 3; })); },
                     {A(1), endA},
                     "error:Sequence contains no matching element."},
        OperatorCase{"FirstOfAFailedSource",
                     [](auto& a, auto&) { return Text(First(a)); },
                     {failA},
                     "error:failed a"}),
    [](const auto& info) { return std::string(info.param.name); });

// Sample passes on a's latest value when b ticks, and just once: after 1 and 2 a tick gives 2, and
// the next tick gives nothing until 3 arrives. If a completes with 1 still waiting, the next tick
// delivers the 1 and then completes. If b completes, no tick can come any more, so the output ends
// at once and the waiting 1 is lost. Merge completes after both sources have, but fails on the
// first error.
INSTANTIATE_TEST_SUITE_P(
    TwoSources, Operator,
    ::testing::Values(
        OperatorCase{"Merge",
                     [](auto& a, auto& b) { return Text(Merge(a, b)); },
                     {A(1), B(2), A(3), endA, B(4), endB},
                     "1 2 3 4 done"},
        OperatorCase{"MergeFailsWithTheFirstError",
                     [](auto& a, auto& b) { return Text(Merge(a, b)); },
                     {A(1), failB, A(2), failA},
                     "1 error:failed b"},
        OperatorCase{"MergeOfAList",
                     [](auto& a, auto& b) {
                         // The list names b first, yet the output follows the order in which the
                         // values were emitted.
                         return Text(Merge(std::vector<Observable<int>>{b, a}));
                     },
                     {A(1), B(2), endB, endA},
                     "1 2 done"},
        OperatorCase{"MergeOfNothing",
                     [](auto&, auto&) { return Text(Merge(std::vector<Observable<int>>{})); },
                     {},
                     "done"},
        OperatorCase{"CombineLatest",
                     [](auto& a, auto& b) {
                         // Nothing comes out until both sides have a value, so the 1 is replaced
                         // by 2 before the first pair. From then on each new value is paired with
                         // the other side's latest one.
                         return CombineLatest(a, b, [](int x, int y) {
                             return std::to_string(x) + "," + std::to_string(y);
                         });
                     },
                     {A(1), A(2), B(10), A(3), B(20)},
                     "2,10 3,10 3,20"},
        OperatorCase{"CombineLatestCompletesWhenBothHave",
                     [](auto& a, auto& b) {
                         // A completed source keeps its last value in play: 1+2 gives 3, and after
                         // a has ended 1+3 still gives 4. The output completes once b has ended
                         // too.
                         return Text(CombineLatest(a, b, [](int x, int y) { return x + y; }));
                     },
                     {A(1), B(2), endA, B(3), endB},
                     "3 4 done"},
        OperatorCase{"CombineLatestEndsWhenOneCannotDeliver",
                     [](auto& a, auto& b) {
                         // b ends without ever having had a value, so no pair can be formed and
                         // the output completes although a is still open.
                         return Text(CombineLatest(a, b, [](int x, int y) { return x + y; }));
                     },
                     {A(1), endB},
                     "done"},
        OperatorCase{"CombineLatestFails",
                     [](auto& a, auto& b) {
                         // 1+1 gives 2; the error from a then ends the output, and b's later value
                         // is not combined.
                         return Text(CombineLatest(a, b, [](int x, int y) { return x + y; }));
                     },
                     {A(1), B(1), failA, B(2)},
                     "2 error:failed a"},
        OperatorCase{"CombineLatestOfAList",
                     [](auto& a, auto& b) { return Select(CombineLatest(b, a), Joined); },
                     {A(1), B(2), A(3), endA, endB},
                     "2,1 2,3 done"},
        OperatorCase{"CombineLatestOfNothing",
                     [](auto&, auto&) {
                         // With no source to wait for, the result completes during Subscribe.
                         return Select(CombineLatest(std::vector<Observable<int>>{}), Joined);
                     },
                     {},
                     "done"},
        OperatorCase{"SampleTakesTheLatestNewValue",
                     [](auto& a, auto& b) { return Text(Sample(a, b)); },
                     {B(0), A(1), A(2), B(0), B(0), A(3), B(0)},
                     "2 3"},
        OperatorCase{"SampleDeliversWhatIsPendingThenEnds",
                     [](auto& a, auto& b) { return Text(Sample(a, b)); },
                     {A(1), endA, B(0), B(0)},
                     "1 done"},
        OperatorCase{"SampleEndsWithItsSampler",
                     [](auto& a, auto& b) { return Text(Sample(a, b)); },
                     {A(1), endB, A(2)},
                     "done"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- subscriptions and lifetimes ------------------------------------------------------------

TEST(Operators, DisposingTheHandleUnsubscribesFromEverySource) {
    Subject<int> a;
    Subject<int> b;
    Subject<Observable<int>> outer;
    std::vector<Disposable> handles;
    handles.push_back(Merge(a, b).Subscribe([](const int&) {}));
    handles.push_back(
        CombineLatest(a, b, [](int x, int y) { return x + y; }).Subscribe([](const int&) {}));
    handles.push_back(Sample(a, b).Subscribe([](const int&) {}));
    handles.push_back(Switch(outer).Subscribe([](const int&) {}));
    handles.push_back(Select(Where(a, [](int) { return true; }), [](int v) {
                          return v;
                      }).Subscribe([](const int&) {}));
    // Makes Switch subscribe to a as its inner stream; until now it listened to the outer stream
    // alone.
    outer.OnNext(a);
    // Merge, CombineLatest, Sample, the Where chain and the inner stream of Switch make five on a.
    // The first three also listen to b.
    EXPECT_EQ(a.ObserverCount(), 5u);
    EXPECT_EQ(b.ObserverCount(), 3u);
    // Destroying the handles is the only thing that ends these subscriptions, as no source has
    // completed.
    handles.clear();
    EXPECT_EQ(a.ObserverCount(), 0u);
    EXPECT_EQ(b.ObserverCount(), 0u);
    EXPECT_EQ(outer.ObserverCount(), 0u);
}

TEST(Operators, FirstUnsubscribesAsSoonAsItHasItsValue) {
    Subject<int> source;
    int seen = 0;
    Disposable handle = First(source).Subscribe([&](const int& value) { seen = value; });
    source.OnNext(3);
    // The subscription to the source ended while 3 was being delivered, without waiting for the
    // handle to be disposed.
    EXPECT_EQ(source.ObserverCount(), 0u);
    source.OnNext(4);
    EXPECT_EQ(seen, 3);
}

TEST(Operators, FirstOfAPropertyTakesItsCurrentValueDuringSubscribe) {
    ReactiveProperty<int> property(8);
    EventLog log;
    // The property gives 8 inside this call, before there is a handle to dispose. First has to
    // remember that it is finished and still drop the subscription it is just making.
    Disposable handle = Text(First(property)).Subscribe(Recording(log));
    EXPECT_EQ(log.Text(), "8 done");
    EXPECT_EQ(property.ObserverCount(), 0u);
}

TEST(Operators, CombineLatestOfPropertiesCombinesAtOnce) {
    ReactiveProperty<int> health(5);
    ReactiveProperty<int> maximum(10);
    EventLog log;
    // Integer percentages: 5*100/10 is 50, told during Subscribe since both properties have a
    // value already, and 10*100/10 is 100 after the change.
    Disposable handle = Text(CombineLatest(health, maximum, [](int h, int m) {
                            return h * 100 / m;
                        })).Subscribe(Recording(log));
    health.Set(10);
    EXPECT_EQ(log.Text(), "50 100");
}

TEST(Operators, CombineLatestOfManyWaitsForEveryOne) {
    ReactiveProperty<bool> first(true);
    // A subject, with no value of its own at first, so it alone holds the result back while both
    // properties have given theirs.
    Subject<bool> second;
    ReactiveProperty<bool> third(true);
    EventLog log;
    auto allTrue = Select(CombineLatest(std::vector<Observable<bool>>{first, second, third}),
                          [](const std::vector<bool>& values) {
                              for (bool value : values)
                                  if (!value) return std::string("no");
                              return std::string("yes");
                          });
    Disposable handle = allTrue.Subscribe(Recording(log));
    EXPECT_EQ(log.Text(), "");
    // The last missing value completes the set and gives "yes"; changing the first to false then
    // gives "no" without waiting for the others.
    second.OnNext(true);
    first.Set(false);
    EXPECT_EQ(log.Text(), "yes no");
}

TEST(Operators, SwitchFollowsOnlyTheLatestInnerStream) {
    Subject<Observable<int>> outer;
    Subject<int> first;
    Subject<int> second;
    EventLog log;
    Disposable handle = Text(Switch(outer)).Subscribe(Recording(log));
    outer.OnNext(first);
    first.OnNext(1);
    // Drops the subscription to the first stream before the second one is followed, so the 2 sent
    // to the first is not told.
    outer.OnNext(second);
    EXPECT_EQ(first.ObserverCount(), 0u);
    first.OnNext(2);
    second.OnNext(3);
    first.OnCompleted();  // no longer followed: does not end anything
    // The second stream is still active, so the end of the outer one is only noted; the output
    // completes when the second stream does.
    outer.OnCompleted();
    EXPECT_EQ(log.Text(), "1 3");
    second.OnCompleted();
    EXPECT_EQ(log.Text(), "1 3 done");
}

TEST(Operators, SwitchCompletesWithTheOuterWhenNoInnerIsActive) {
    Subject<Observable<int>> outer;
    EventLog log;
    Disposable handle = Text(Switch(outer)).Subscribe(Recording(log));
    // This inner stream gives 4 and completes at once, so none is active when the outer one
    // completes and the output can end there.
    outer.OnNext(Return(4));
    outer.OnCompleted();
    EXPECT_EQ(log.Text(), "4 done");
}

TEST(Operators, SwitchToAPropertyGetsItsCurrentValue) {
    ReactiveProperty<int> first(1);
    ReactiveProperty<int> second(2);
    // The outer stream is a property too, so subscribing yields its current inner stream and,
    // through that, the inner value 1.
    ReactiveProperty<Observable<int>> current{Observable<int>(first)};
    EventLog log;
    Disposable handle = Text(Switch(current)).Subscribe(Recording(log));
    // Switching subscribes to the second property, which gives 2 right away; the 10 set on the
    // first goes unheard.
    current.Set(second);
    first.Set(10);
    second.Set(20);
    EXPECT_EQ(log.Text(), "1 2 20");
}

TEST(Operators, SwitchFailsWithAnInnerError) {
    Subject<Observable<int>> outer;
    Subject<int> inner;
    EventLog log;
    Disposable handle = Text(Switch(outer)).Subscribe(Recording(log));
    outer.OnNext(inner);
    inner.OnError(std::make_exception_ptr(InvalidOperationException("inner broke")));
    // The inner error has already ended the output and the subscription to the outer stream, so
    // this 5 is not told.
    outer.OnNext(Return(5));
    EXPECT_EQ(log.Text(), "error:inner broke");
    EXPECT_EQ(outer.ObserverCount(), 0u);
}

TEST(Operators, ObserverMayDisposeItsMergedSubscriptionFromItsHandler) {
    Subject<int> a;
    Subject<int> b;
    EventLog log;
    Disposable handle;
    handle = Merge(a, b).Subscribe([&](const int& value) {
        // Runs while a is delivering. It ends the subscriptions to both sources, and the handler
        // can still use its captures on the next line.
        handle.Dispose();
        log.Write(std::to_string(value));
    });
    a.OnNext(1);
    b.OnNext(2);
    EXPECT_EQ(log.Text(), "1");
    EXPECT_FALSE(a.HasObservers());
    EXPECT_FALSE(b.HasObservers());
}

TEST(Operators, SelectorErrorReachesWhoeverEmitted) {
    Subject<int> source;
    EventLog log;
    Disposable handle = Text(Select(source, [](int value) {
                            if (value < 0) throw ArgumentOutOfRangeException("value", "negative");
                            return value;
                        })).Subscribe(Recording(log));
    // The selector's exception passes straight out of the OnNext call and is not turned into an
    // error for the observer, so no "error:" entry is written and the subscription lives on to
    // handle 1.
    EXPECT_THROW_MESSAGE(source.OnNext(-1), ArgumentOutOfRangeException, "negative");
    source.OnNext(1);
    EXPECT_EQ(log.Text(), "1");
}

TEST(Operators, EachSubscriptionHasItsOwnState) {
    Subject<int> source;
    // One observable, subscribed to twice below; the count of skipped values belongs to the
    // subscription, not to this object.
    auto skipped = Text(Skip(source, 1));
    EventLog log;
    Disposable first = skipped.Subscribe(Recording(log));
    source.OnNext(1);
    Disposable second = skipped.Subscribe(Recording(log));
    source.OnNext(2);
    source.OnNext(3);
    // The first subscription skips 1, the second skips 2. So 2 is told once and 3 twice; a shared
    // count would have told 2 twice.
    EXPECT_EQ(log.Text(), "2 3 3");
}

TEST(Operators, CreationHelpers) {
    EventLog log;
    Disposable a = Text(Return(1)).Subscribe(Recording(log));
    Disposable b = Text(Empty<int>()).Subscribe(Recording(log));
    Disposable c = Text(Never<int>()).Subscribe(Recording(log));
    // Return gives its value and completes, Empty just completes, and Never adds nothing to the
    // log.
    EXPECT_EQ(log.Text(), "1 done done");
}

// ---- frame time -----------------------------------------------------------------------------

class FakeTicks final : public IFrameTickSource {
public:
    Observable<FrameTick> EveryFrame() override { return ticks; }
    // Plays one frame. The two times are independent, so a test can stop scaled time while real
    // time runs on.
    void Tick(float deltaTime, float unscaledDeltaTime) {
        ticks.OnNext(FrameTick{deltaTime, unscaledDeltaTime});
    }
    // Lets a test see whether an operator has let go of the frame source.
    std::size_t Listeners() const { return ticks.ObserverCount(); }

private:
    Subject<FrameTick> ticks;
};

struct IntervalCase {
    const char* name;
    float seconds;
    // Chooses which of a tick's two times is added up.
    FrameTime time;
    std::vector<FrameTick> ticks;
    const char* fired;  // per tick: "x" when the interval fired, "." when not
};

void PrintTo(const IntervalCase& c, std::ostream* out) { *out << c.name; }

class FrameInterval : public ::testing::TestWithParam<IntervalCase> {};

TEST_P(FrameInterval, FiresWhenItsTimeHasAddedUp) {
    FakeTicks ticks;
    std::string fired;
    bool now = false;
    Disposable handle =
        Interval(ticks, GetParam().seconds, GetParam().time).Subscribe([&] { now = true; });
    for (const FrameTick& tick : GetParam().ticks) {
        // Cleared before each tick, so a mark belongs to the tick that caused it and not to an
        // earlier one.
        now = false;
        ticks.Tick(tick.deltaTime, tick.unscaledDeltaTime);
        fired += now ? "x" : ".";
    }
    EXPECT_EQ(fired, GetParam().fired);
}

INSTANTIATE_TEST_SUITE_P(
    Times, FrameInterval,
    ::testing::Values(
        // 0.5 1.0 | 0.5 1.0 |: fires on reaching the interval exactly, then starts again.
        IntervalCase{
            "Exact", 1.0f, FrameTime::Scaled, {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0.5f, 0}}, ".x.x"},
        // 0.75 1.5 (fires, keeps 0.5) 1.25 (fires, keeps 0.25): the remainder carries over.
        IntervalCase{"RemainderCarries",
                     1.0f,
                     FrameTime::Scaled,
                     {{0.75f, 0}, {0.75f, 0}, {0.75f, 0}},
                     ".xx"},
        // A long frame fires once, keeping what is left of the last interval it covered.
        IntervalCase{"LongFrameFiresOnce",
                     1.0f,
                     FrameTime::Scaled,
                     {{3.5f, 0}, {0.25f, 0}, {0.25f, 0}},
                     "x.x"},
        IntervalCase{"ScaledIgnoresRealTime", 1.0f, FrameTime::Scaled, {{0, 1}, {0, 1}}, ".."},
        IntervalCase{
            "UnscaledCountsRealTime", 1.0f, FrameTime::Unscaled, {{0, 1}, {5, 0}, {0, 1}}, "x.x"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Interval, RefusesAnIntervalThatIsNotPositive) {
    FakeTicks ticks;
    // NaN compares false with everything, so a plain test for values not above zero would let it
    // through. An infinite interval would never be reached. The error comes from the call to
    // Interval itself, before anyone subscribes.
    for (float seconds : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(),
                          std::numeric_limits<float>::infinity()})
        EXPECT_THROW_MESSAGE((void)Interval(ticks, seconds), ArgumentOutOfRangeException,
                             "The interval must be a positive number of seconds.");
}

TEST(Interval, SampleOverSecondsWritesTheLatestValueOncePerInterval) {
    FakeTicks ticks;
    ReactiveProperty<int> progress(0);
    EventLog log;
    // The property gives 0 during this call; it waits for a tick and is replaced by 1 and then 2
    // before the first interval is over.
    Disposable handle = Text(Sample(progress, 5.0f, ticks)).Subscribe(Recording(log));
    progress.Set(1);
    progress.Set(2);
    ticks.Tick(5, 5);  // the value given at subscription counts too; 2 is the latest
    ticks.Tick(5, 5);  // nothing new
    progress.Set(3);
    // 2 and 3 seconds add up to the interval of 5, so the new value is told on the second of these
    // ticks.
    ticks.Tick(2, 2);
    ticks.Tick(3, 3);
    EXPECT_EQ(log.Text(), "2 3");
    handle.Dispose();
    // Disposing the output handle also ends the subscription to the frame source behind the
    // interval.
    EXPECT_EQ(ticks.Listeners(), 0u);
}

}  // namespace
}  // namespace Qor::Platform::Rx
