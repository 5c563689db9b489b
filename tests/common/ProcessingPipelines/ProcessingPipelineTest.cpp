/*
 * Checks a pipeline that sends a value through its processors in ascending order of key, where a
 * key starts as the priority and moves up slightly if it is taken. Adding and removing are queued
 * and take effect at the next run, while the signal to observers goes out at once. Each add
 * returns a handle that removes the processor when it is disposed or destroyed, so the tests keep
 * handles in locals for as long as a processor should count. The last tests wrap pipelines in
 * reactive properties that recompute on those signals.
 */
#include "common/ProcessingPipelines/ProcessingPipeline.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <vector>

#include "common/ProcessingPipelines/ProcessingPipelineExtensions.h"
#include "platform/core/Log.h"
#include "platform/rx/Operators.h"
#include "platform/rx/ReactiveProperty.h"
#include "platform/rx/Subject.h"
#include "tests/common/ProcessingPipelines/PipelineTestSupport.h"
#include "tests/support/Assertions.h"

namespace Qor::ProcessingPipelines {
namespace {

using Platform::Rx::Disposable;
using Platform::Rx::Never;
using Platform::Rx::Unit;
using Tests::FixedFactorRandom;
using Tests::SignalCounter;

// The pipeline over both arithmetic kinds it is used with outside big numbers.
template <class T>
class PipelineOver : public ::testing::Test {
protected:
    // A processor that records `tag` when it runs and adds `tag` to the value.
    typename ProcessingPipeline<T>::ProcessDelegate Recording(int tag) {
        // The lambda holds the fixture by pointer, so a recording processor may run only while its
        // test is alive.
        return [this, tag](T& value) {
            order.push_back(tag);
            value = value + static_cast<T>(tag);
        };
    }

    std::shared_ptr<ProcessingPipeline<T>> pipeline = std::make_shared<ProcessingPipeline<T>>();
    std::vector<int> order;
};

using ValueTypes = ::testing::Types<float, std::int32_t>;
TYPED_TEST_SUITE(PipelineOver, ValueTypes);

// The fixture is a dependent base class in typed tests, so its members are found only through
// this->.
TYPED_TEST(PipelineOver, WithoutProcessorsReturnsTheInputUnchanged) {
    TypeParam value = static_cast<TypeParam>(7);
    this->pipeline->Process(value);
    EXPECT_EQ(value, static_cast<TypeParam>(7));
    EXPECT_EQ(this->pipeline->ProcessValue(static_cast<TypeParam>(-3)), static_cast<TypeParam>(-3));
}

TYPED_TEST(PipelineOver, RunsProcessorsInAscendingPriority) {
    // The three are added out of order on purpose, so that insertion order and priority order
    // differ.
    Disposable a = this->pipeline->AddProcessor(this->Recording(300), Never<Unit>(), 300);
    Disposable b = this->pipeline->AddProcessor(this->Recording(0), Never<Unit>(), 0);
    Disposable c = this->pipeline->AddProcessor(this->Recording(100), Never<Unit>(), 100);

    EXPECT_EQ(this->pipeline->ProcessValue(static_cast<TypeParam>(1)), static_cast<TypeParam>(401));
    // The sum 1 + 300 + 0 + 100 = 401 is the same in any order; this list is what proves the
    // order.
    EXPECT_EQ(this->order, (std::vector<int>{0, 100, 300}));
}

TYPED_TEST(PipelineOver, ByValueLeavesTheCallersValueAndByReferenceChangesIt) {
    // A function processor returns the new value, and the pipeline writes it back; a plain
    // processor changes its argument in place.
    Disposable doubled = this->pipeline->AddFunctionProcessor(
        [](TypeParam v) { return v * static_cast<TypeParam>(2); }, Never<Unit>(), 0);
    const TypeParam input = static_cast<TypeParam>(4);
    EXPECT_EQ(this->pipeline->ProcessValue(input), static_cast<TypeParam>(8));
    EXPECT_EQ(input, static_cast<TypeParam>(4));
    TypeParam inPlace = static_cast<TypeParam>(5);
    this->pipeline->Process(inPlace);
    EXPECT_EQ(inPlace, static_cast<TypeParam>(10));
}

TYPED_TEST(PipelineOver, AProcessorQueuedForAddingDuringARunJoinsAtTheNextRun) {
    // Keeps the new handle beyond the processor call. A handle local to the lambda would remove
    // the processor again at once.
    std::vector<Disposable> added;
    Disposable adder = this->pipeline->AddProcessor(
        [this, &added](TypeParam&) {
            // The check for an empty list makes the processor add one other, not a further one at
            // each run.
            if (added.empty())
                added.push_back(this->pipeline->AddProcessor(this->Recording(5), Never<Unit>(), 5));
        },
        Never<Unit>(), 0);

    // Priority 5 comes after the running priority 0, so the new processor would show up here if it
    // joined the current run.
    EXPECT_EQ(this->pipeline->ProcessValue(static_cast<TypeParam>(0)), static_cast<TypeParam>(0));
    EXPECT_TRUE(this->order.empty());
    EXPECT_EQ(this->pipeline->ProcessValue(static_cast<TypeParam>(0)), static_cast<TypeParam>(5));
    EXPECT_EQ(this->order, (std::vector<int>{5}));
}

TYPED_TEST(PipelineOver, AProcessorDisposedDuringARunStillRunsThenAndNeverAgain) {
    // Declared before it is assigned because the lambda refers to it; it is filled by the time the
    // pipeline runs.
    Disposable self;
    self = this->pipeline->AddProcessor(
        [this, &self](TypeParam& value) {
            this->order.push_back(1);
            value = value + static_cast<TypeParam>(1);
            self.Dispose();
        },
        Never<Unit>(), 0);
    Disposable after = this->pipeline->AddProcessor(this->Recording(2), Never<Unit>(), 2);

    // The processor finishes its own run, 0 + 1 + 2 = 3; from the next run on only the 2 is added.
    EXPECT_EQ(this->pipeline->ProcessValue(static_cast<TypeParam>(0)), static_cast<TypeParam>(3));
    EXPECT_EQ(this->pipeline->ProcessValue(static_cast<TypeParam>(0)), static_cast<TypeParam>(2));
    EXPECT_EQ(this->order, (std::vector<int>{1, 2, 2}));
}

TYPED_TEST(PipelineOver, AProcessorThatThrowsStopsTheRunWithTheValueAsFarAsItGot) {
    Disposable first = this->pipeline->AddProcessor(this->Recording(1), Never<Unit>(), 1);
    Disposable failing = this->pipeline->AddProcessor(
        [](TypeParam&) { throw std::runtime_error("processor failed"); }, Never<Unit>(), 2);
    Disposable last = this->pipeline->AddProcessor(this->Recording(3), Never<Unit>(), 3);

    TypeParam value = static_cast<TypeParam>(10);
    EXPECT_THROW_MESSAGE(this->pipeline->Process(value), std::runtime_error, "processor failed");
    // There is no rollback: the caller's variable keeps the 10 + 1 reached before the failure, and
    // the third processor has not run.
    EXPECT_EQ(value, static_cast<TypeParam>(11));
    EXPECT_EQ(this->order, (std::vector<int>{1}));

    failing.Dispose();  // the pipeline stays usable
    // The two remaining processors give 10 + 1 + 3 = 14. The run also shows that the exception
    // ended the processing state, as a pipeline still marked as processing would refuse it.
    EXPECT_EQ(this->pipeline->ProcessValue(static_cast<TypeParam>(10)), static_cast<TypeParam>(14));
}

TYPED_TEST(PipelineOver, ProcessingThePipelineFromItsOwnProcessorIsRefused) {
    Disposable reentering = this->pipeline->AddProcessor(
        [this](TypeParam& value) {
            // The value 1 triggers the nested call and other values do not, so the same pipeline
            // can be shown to work afterwards with 2.
            if (value == static_cast<TypeParam>(1)) this->pipeline->Process(value);
        },
        Never<Unit>(), 0);

    TypeParam value = static_cast<TypeParam>(1);
    EXPECT_THROW_MESSAGE(this->pipeline->Process(value), Platform::InvalidOperationException,
                         "A processing pipeline cannot be processed again while it is processing");
    EXPECT_EQ(this->pipeline->ProcessValue(static_cast<TypeParam>(2)), static_cast<TypeParam>(2));
}

TEST(ProcessingPipeline, ProcessingAnotherPipelineFromAProcessorIsFine) {
    auto inner = std::make_shared<ProcessingPipeline<int>>();
    ProcessingPipeline<int> outer;
    Disposable tripled = inner->AddFunctionProcessor([](int v) { return v * 3; }, Never<Unit>(), 0);
    // The largest 32-bit priority puts this last although it was added first: (1 + 1) x 3 = 6,
    // where the other order would give 1 x 3 + 1 = 4. The guard against re-entry belongs to each
    // pipeline, so running inner in here is allowed.
    Disposable chained = outer.AddFunctionProcessor(
        [inner](int v) { return inner->ProcessValue(v); }, inner->OnUpdated(), 2147483647);
    Disposable first = outer.AddFunctionProcessor([](int v) { return v + 1; }, Never<Unit>(), 0);
    EXPECT_EQ(outer.ProcessValue(1), 6);
}

// ---- keys ----------------------------------------------------------------------------------

struct KeyWalkCase {
    // Both processors of a case ask for this priority: the first gets it as its key, the second
    // has to step away from it.
    std::int32_t priority;
    // The answer to each draw; the cases use both ends of the range the pipeline asks for.
    float factor;
    std::size_t draws;  // until the key, in single precision, leaves the taken one
};

class KeyWalk : public ::testing::TestWithParam<KeyWalkCase> {};

TEST_P(KeyWalk, StepsInSinglePrecisionUntilTheKeyMoves) {
    const auto& c = GetParam();
    auto random = std::make_shared<FixedFactorRandom>(c.factor);
    ProcessingPipeline<int> pipeline(random);
    std::vector<int> order;
    Disposable first =
        pipeline.AddProcessor([&order](int&) { order.push_back(1); }, Never<Unit>(), c.priority);
    EXPECT_EQ(random->Draws(), 0u) << "a free priority is taken as it is";
    Disposable second =
        pipeline.AddProcessor([&order](int&) { order.push_back(2); }, Never<Unit>(), c.priority);

    EXPECT_EQ(random->Draws(), c.draws);
    for (const auto& [min, max] : random->Bounds()) {
        // The requested range is the same at each step and does not depend on the priority or on
        // how far the walk has come.
        EXPECT_EQ(min, 1.05f);
        EXPECT_EQ(max, 1.2f);
    }
    pipeline.ProcessValue(0);
    // The walk goes upwards, so of two processors with equal priority the one added later runs
    // later.
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

// The step starts at 1e-6 and grows by the drawn factor at each further draw. Until it exceeds
// about half the gap between neighbouring floats, adding it rounds back to the same key. At 100
// with factor 1.2, the eighth draw gives 1e-6 x 1.2^7 = 3.6e-6, still too small, and the ninth
// gives 4.3e-6, which moves the key. Larger priorities have wider gaps, and a smaller factor grows
// more slowly, so both need more draws.
INSTANTIATE_TEST_SUITE_P(
    Priorities, KeyWalk,
    ::testing::Values(KeyWalkCase{0, 1.2f, 1},    // the first step already gives 1e-6
                      KeyWalkCase{100, 1.2f, 9},  // half a float spacing at 100 is 3.8e-6
                      KeyWalkCase{100, 1.05f, 29},
                      KeyWalkCase{200, 1.2f, 13},  // lands on 200.0000153
                      KeyWalkCase{200, 1.05f, 43},
                      KeyWalkCase{2147483647, 1.2f, 104},  // the step must pass 128
                      KeyWalkCase{16777216, 1.2f, 77}));   // floats 2 apart there

TEST(ProcessingPipeline, ASecondProcessorOfAPriorityRunsBeforeTheNextPriority) {
    ProcessingPipeline<int> pipeline;
    std::vector<int> order;
    Disposable a =
        pipeline.AddProcessor([&order](int&) { order.push_back(1); }, Never<Unit>(), 201);
    Disposable b =
        pipeline.AddProcessor([&order](int&) { order.push_back(2); }, Never<Unit>(), 200);
    // Key 200 is taken, so this one moves just above it and stays far below 201.
    Disposable c =
        pipeline.AddProcessor([&order](int&) { order.push_back(3); }, Never<Unit>(), 200);
    pipeline.ProcessValue(0);
    EXPECT_EQ(order, (std::vector<int>{2, 3, 1}));
}

TEST(ProcessingPipeline, PrioritiesThatRoundToOneFloatShareItsKey) {
    auto random = std::make_shared<FixedFactorRandom>(1.2f);
    ProcessingPipeline<int> pipeline(random);
    std::vector<int> order;
    Disposable a =
        pipeline.AddProcessor([&order](int&) { order.push_back(1); }, Never<Unit>(), 2147483647);
    // This is 2^31 - 64, exactly halfway between the floats 2^31 - 128 and 2^31, and the tie goes
    // to 2^31. The smaller priority therefore finds its key taken and even runs second.
    Disposable b =
        pipeline.AddProcessor([&order](int&) { order.push_back(2); }, Never<Unit>(), 2147483584);
    EXPECT_EQ(random->Draws(), 104u);  // 2147483584 converts to 2147483648 as well
    pipeline.ProcessValue(0);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST(ProcessingPipeline, AKeyQueuedForRemovalStaysTakenUntilTheNextRun) {
    auto random = std::make_shared<FixedFactorRandom>(1.2f);
    ProcessingPipeline<int> pipeline(random);
    Disposable a = pipeline.AddProcessor([](int& v) { v += 1; }, Never<Unit>(), 0);
    // This run takes the first processor in, so that disposing it below has to queue a removal.
    pipeline.ProcessValue(0);
    a.Dispose();
    Disposable b = pipeline.AddProcessor([](int& v) { v += 10; }, Never<Unit>(), 0);
    // The removal is still waiting, so key 0 counts as taken and the new processor draws once to
    // step past it.
    EXPECT_EQ(random->Draws(), 1u);
    // The run carries out the removal before it processes: the result has the 10 but not the 1.
    EXPECT_EQ(pipeline.ProcessValue(0), 10);
    Disposable c = pipeline.AddProcessor([](int& v) { v += 100; }, Never<Unit>(), 0);
    EXPECT_EQ(random->Draws(), 1u) << "key 0 is free again after the run";
    EXPECT_EQ(pipeline.ProcessValue(0), 110);
}

// ---- handles and signals -------------------------------------------------------------------

TEST(ProcessingPipeline, AProcessorAddedAndDisposedBeforeAnyRunNeverRuns) {
    ProcessingPipeline<int> pipeline;
    SignalCounter signals(pipeline);
    bool ran = false;
    Disposable handle = pipeline.AddProcessor([&ran](int&) { ran = true; }, Never<Unit>(), 0);
    handle.Dispose();
    EXPECT_EQ(pipeline.ProcessValue(3), 3);
    EXPECT_FALSE(ran);
    // Adding and disposing each announce themselves at once, even though the processor never took
    // part in a run.
    EXPECT_EQ(signals.Count(), 2);
}

TEST(ProcessingPipeline, AnUpdateStreamThatSignalsOnSubscriptionSignalsOnceMore) {
    ProcessingPipeline<int> pipeline;
    SignalCounter signals(pipeline);
    Platform::Rx::ReactiveProperty<int> level(1);
    Disposable handle =
        pipeline.AddProcessor([](int&) {}, Platform::Rx::AsUnitObservable(level), 0);
    // One signal is for the add; the other comes from the property, which sends its current value
    // as soon as it is subscribed to.
    EXPECT_EQ(signals.Take(), 2);
    handle.Dispose();
    EXPECT_EQ(signals.Take(), 1);
    EXPECT_EQ(pipeline.ProcessValue(3), 3);
}

TEST(ProcessingPipeline, DisposingAHandleTwiceRemovesOnceAndSignalsOnce) {
    ProcessingPipeline<int> pipeline;
    Disposable kept = pipeline.AddProcessor([](int& v) { v += 1; }, Never<Unit>(), 0);
    Disposable handle = pipeline.AddProcessor([](int& v) { v += 10; }, Never<Unit>(), 0);
    EXPECT_EQ(pipeline.ProcessValue(0), 11);
    // Counting begins after both adds, so it sees nothing but the disposal.
    SignalCounter signals(pipeline);
    handle.Dispose();
    handle.Dispose();
    EXPECT_EQ(signals.Count(), 1);
    EXPECT_EQ(pipeline.ProcessValue(0), 1);
    // Run a second time to catch a removal that was queued twice and would take effect late.
    EXPECT_EQ(pipeline.ProcessValue(0), 1);
}

TEST(ProcessingPipeline, DestroyingAHandleTakesItsProcessorOut) {
    ProcessingPipeline<int> pipeline;
    {
        // The end of the block destroys the handle, which has to act like Dispose. The run inside
        // the block makes sure the processor was really in.
        Disposable scoped = pipeline.AddProcessor([](int& v) { v += 1; }, Never<Unit>(), 0);
        EXPECT_EQ(pipeline.ProcessValue(0), 1);
    }
    EXPECT_EQ(pipeline.ProcessValue(0), 0);
}

TEST(ProcessingPipeline, EachSignalOfAnUpdateStreamSignalsUntilTheHandleIsDisposed) {
    ProcessingPipeline<int> pipeline;
    Platform::Rx::Subject<Unit> level;
    Disposable handle =
        pipeline.AddProcessor([](int&) {}, Platform::Rx::Observable<Unit>(level), 0);
    // Created after the add, so the count holds just the two signals of the stream.
    SignalCounter signals(pipeline);
    level.OnNext(Unit{});
    level.OnNext(Unit{});
    EXPECT_EQ(signals.Take(), 2);
    handle.Dispose();
    // This one is the removal's own signal; the stream is already disconnected, as the next signal
    // shows.
    EXPECT_EQ(signals.Take(), 1);
    level.OnNext(Unit{});
    EXPECT_EQ(signals.Count(), 0);
    EXPECT_FALSE(level.HasObservers());
}

TEST(ProcessingPipeline, AnIdentityFunctionChangesNothingButStillSignals) {
    ProcessingPipeline<float> pipeline;
    SignalCounter signals(pipeline);
    Disposable handle = pipeline.AddFunctionProcessor([](float v) { return v; }, Never<Unit>(), 0);
    EXPECT_EQ(pipeline.ProcessValue(2.5f), 2.5f);
    handle.Dispose();
    // One signal for the add and one for the removal: the pipeline announces changes to its
    // processors without asking whether the results differ.
    EXPECT_EQ(signals.Count(), 2);
}

TEST(ProcessingPipeline, OneFunctionMayBeAddedAnyNumberOfTimes) {
    ProcessingPipeline<int> pipeline;
    const auto twice = [](int v) { return v * 2; };
    Disposable a = pipeline.AddFunctionProcessor(twice, Never<Unit>(), 0);
    Disposable b = pipeline.AddFunctionProcessor(twice, Never<Unit>(), 0);
    Disposable c = pipeline.AddFunctionProcessor(twice, Never<Unit>(), 0);
    EXPECT_EQ(pipeline.ProcessValue(1), 8);
    // A handle stands for one add and not for the function, so one of three equal doublings goes
    // and 1 x 2 x 2 = 4 remains.
    b.Dispose();
    EXPECT_EQ(pipeline.ProcessValue(1), 4);
}

TEST(ProcessingPipeline, AHandleMayOutliveItsPipeline) {
    Platform::Rx::Subject<Unit> level;
    Disposable handle;
    {
        ProcessingPipeline<int> pipeline;
        handle = pipeline.AddProcessor([](int&) {}, Platform::Rx::Observable<Unit>(level), 0);
    }
    EXPECT_FALSE(level.HasObservers()) << "the pipeline ends its update subscriptions";
    // The pipeline no longer exists, so this call has to do nothing instead of reaching into it.
    handle.Dispose();
    level.OnNext(Unit{});
}

TEST(ProcessingPipeline, AnEmptyProcessorIsRefused) {
    ProcessingPipeline<int> pipeline;
    // The braces make an empty delegate. It is refused when it is added, so the mistake does not
    // wait for the first run.
    EXPECT_THROW_MESSAGE((void)pipeline.AddProcessor({}, Never<Unit>(), 0),
                         Platform::ArgumentNullException, "Value cannot be null.");
    try {
        (void)pipeline.AddFunctionProcessor({}, Never<Unit>(), 0);
        ADD_FAILURE() << "expected an error";
    } catch (const Platform::ArgumentNullException& error) {
        // Both ways of adding report the same parameter name.
        EXPECT_EQ(error.ParamName(), "processor");
    }
}

TEST(ProcessingPipeline, AFailingFirstSignalLeavesNoProcessorBehind) {
    ProcessingPipeline<int> pipeline;
    Platform::Rx::ReactiveProperty<int> level(1);
    bool failing = true;
    // An observer that throws on any signal, so the add fails while it is announcing itself.
    Disposable watcher = pipeline.OnUpdated().Subscribe([&failing] {
        if (failing) throw std::runtime_error("observer failed");
    });
    // Has to exist before the failing call, since the second failure goes to the log and not to
    // the caller.
    Platform::LogCapture log;
    EXPECT_THROW((void)pipeline.AddProcessor([](int& v) { v += 1; },
                                             Platform::Rx::AsUnitObservable(level), 0),
                 std::runtime_error);
    // Unwinding dropped the handle, whose removal signal failed again; that goes to the log.
    EXPECT_EQ(log.Messages(Platform::LogLevel::Exception),
              (std::vector<std::string>{"observer failed"}));
    failing = false;
    // The caller never received a handle, so the failed add must have cleaned up by itself:
    // neither the processor nor its subscription to level may remain.
    EXPECT_EQ(pipeline.ProcessValue(0), 0);
    EXPECT_FALSE(level.HasObservers());
}

// ---- as a reactive property ----------------------------------------------------------------

TEST(ProcessingPipelineExtensions, AConstantInputFollowsEveryAddAndRemovalAtOnce) {
    auto pipeline = std::make_shared<ProcessingPipeline<int>>();
    auto property = ProcessingPipelineExtensions::GetReadOnlyReactiveProperty(pipeline, 3);
    std::vector<int> seen;
    // Subscribing delivers the current value at once, which is the first 3 in the list.
    Disposable watching = property->Subscribe([&seen](const int& v) { seen.push_back(v); });

    Disposable doubled =
        pipeline->AddFunctionProcessor([](int v) { return v * 2; }, Never<Unit>(), 0);
    EXPECT_EQ(property->Value(), 6);
    // The identity makes the property recompute 6 as 6, and removing the doubling then gives 3, so
    // just two changes follow the first value.
    Disposable same = pipeline->AddFunctionProcessor([](int v) { return v; }, Never<Unit>(), 1);
    doubled.Dispose();
    EXPECT_EQ(property->Value(), 3);
    EXPECT_EQ(seen, (std::vector<int>{3, 6, 3}));  // an equal recomputation tells nobody
}

TEST(ProcessingPipelineExtensions, AnObservableInputRecomputesOnEveryInputValue) {
    auto pipeline = std::make_shared<ProcessingPipeline<int>>();
    Disposable plusOne =
        pipeline->AddFunctionProcessor([](int v) { return v + 1; }, Never<Unit>(), 0);
    auto input = std::make_shared<Platform::Rx::ReactiveProperty<int>>(10);
    auto property = ProcessingPipelineExtensions::GetReadOnlyReactiveProperty(pipeline, input);
    EXPECT_EQ(property->Value(), 11);
    input->Set(20);
    EXPECT_EQ(property->Value(), 21);
    Disposable doubled =
        pipeline->AddFunctionProcessor([](int v) { return v * 2; }, Never<Unit>(), 1);
    // A change of the pipeline recomputes from the latest input: (20 + 1) x 2 = 42.
    EXPECT_EQ(property->Value(), 42);
}

TEST(ProcessingPipelineExtensions, AChainedPipelineFollowsChangesOfTheOneItPassesThrough) {
    auto global = std::make_shared<ProcessingPipeline<int>>();
    auto income = std::make_shared<ProcessingPipeline<int>>();
    Disposable base = income->AddFunctionProcessor([](int v) { return v + 5; }, Never<Unit>(), 0);
    // Two links are needed: the function passes the value through global, and the update stream
    // turns changes of global into signals of income. Without the stream, perTick would stay at 5
    // when the buff arrives.
    Disposable throughGlobal = income->AddFunctionProcessor(
        [global](int v) { return global->ProcessValue(v); }, global->OnUpdated(), 2147483647);
    auto perTick = ProcessingPipelineExtensions::GetReadOnlyReactiveProperty(income, 0);
    EXPECT_EQ(perTick->Value(), 5);
    // Priority 300 orders this within global only; income still runs all of global as its last
    // step, so (0 + 5) x 3 = 15.
    Disposable buff = global->AddFunctionProcessor([](int v) { return v * 3; }, Never<Unit>(), 300);
    EXPECT_EQ(perTick->Value(), 15);
    buff.Dispose();
    EXPECT_EQ(perTick->Value(), 5);
}

TEST(ProcessingPipelineExtensions, ThePropertyKeepsThePipelineAliveUntilItGoes) {
    auto pipeline = std::make_shared<ProcessingPipeline<int>>();
    // A weak pointer watches the pipeline's lifetime without extending it.
    std::weak_ptr<ProcessingPipeline<int>> watched = pipeline;
    auto property = ProcessingPipelineExtensions::GetReadOnlyReactiveProperty(pipeline, 1);
    pipeline.reset();
    EXPECT_FALSE(watched.expired());
    // The property held the last owning reference. If the pipeline owned the property in turn, the
    // two would keep each other alive and the check below would fail.
    property.reset();
    EXPECT_TRUE(watched.expired());
}

}  // namespace
}  // namespace Qor::ProcessingPipelines
