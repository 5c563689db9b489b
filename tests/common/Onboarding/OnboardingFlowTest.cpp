/*
 * Drives an onboarding flow from its stored record to its end and checks what it raises, runs and
 * stores on the way. The fixture builds one flow named "tutorial" through a test factory, attaches
 * a save controller to the same record map and only then initialises the flow, so changes made
 * inside that call are already mirrored. Tests then step an engine on a manual clock and compare
 * the flow's values, the record, the step log and two signal counters. The closing tests check the
 * record's binary form without the fixture.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/Onboarding/OnboardingFlowController.h"
#include "common/Onboarding/OnboardingFlowFactory.h"
#include "common/Onboarding/OnboardingFlowSaveDataController.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/serialization/BinarySerializer.h"
#include "platform/tasks/ManualRealTimeClock.h"
#include "tests/common/Onboarding/OnboardingTestSupport.h"
#include "tests/platform/serialization/HexBytes.h"
#include "tests/support/Assertions.h"

namespace Qor::Onboarding::Tests {
namespace {

namespace S = Platform::Serialization;

// A game's factory over flows the test describes.
class TestFlowFactory final : public OnboardingFlowFactory {
public:
    // An empty condition stands for a flow that has nothing to ask about auto-completion; Start
    // uses that as its default.
    struct Flow {
        std::vector<OnboardingStep> steps;
        std::function<bool()> condition;
    };
    Platform::OrderedMap<std::string, Flow> known;

    // Flows come back in the order of known, so with the single entry that Start sets, flows[0] is
    // the tutorial flow.
    FlowList Create(const OnboardingFlowSaveDataMap& saveData) override {
        FlowList flows;
        for (std::size_t i = 0; i < known.Count(); ++i)
            flows.push_back(CreateFlow(known.EntryAt(i).first, saveData));
        return flows;
    }
    std::function<bool()> GetIsAutoCompleted(const std::string& id) override {
        return known.At(id).condition;
    }
    std::vector<OnboardingStep> GetOnboardingFlowSteps(const std::string& id) override {
        return known.At(id).steps;
    }
    using OnboardingFlowFactory::CreateFlow;
};

class OnboardingFlowTest : public ::testing::Test {
protected:
    // One flow "tutorial" of `steps` from `record` (none: no record), mirrored into `records`.
    std::shared_ptr<IOnboardingFlowController> Start(std::vector<OnboardingStep> steps,
                                                     std::function<bool()> condition = {}) {
        // The description must be in place before Create, which loops over known; with no entry
        // the list would be empty and flows[0] below would be out of range.
        factory.known.Set("tutorial", {std::move(steps), std::move(condition)});
        flows = factory.Create(*records);
        saver = std::make_unique<OnboardingFlowSaveDataController>(records, flows);
        // Subscribed before the controller's Initialize so that the signal raised there is counted
        // too. Tests therefore see changes at 1, not 0, after a plain Start.
        signals = saver->OnSaveDataChangedAsObservable().Subscribe([this] { ++changes; });
        saver->Initialize();
        started = flows[0]->OnStarted().Subscribe([this] { ++starts; });
        // The controller interface is cast to reach Initialize. It comes last because an
        // auto-completed flow finishes inside this call, and the save controller has to be
        // listening by then.
        std::dynamic_pointer_cast<IInitializable>(flows[0])->Initialize();
        return flows[0];
    }
    // Call this before Start, because the factory reads the stored index and flag when it creates
    // the flow. The record's Id stays unset.
    void SaveRecord(bool completed, int index) {
        auto record = std::make_shared<OnboardingFlowSaveData>();
        record->IsCompleted = completed;
        record->CurrentStepIndex = index;
        records->Set("tutorial", record);
    }
    // Needs a record in the map: one from SaveRecord, or the one the save controller adds during
    // Start.
    const OnboardingFlowSaveData& Record() const { return *records->At("tutorial"); }
    // Cancels running flows while the save controller still exists, then detaches it. The saver is
    // null in tests that call the factory directly, and a test may already have disposed either
    // object, so each call can be a repeated one.
    ~OnboardingFlowTest() override {
        factory.Dispose();
        if (saver) saver->Dispose();
    }

    // Declared first so that it is destroyed last, after the flows and subscriptions that use its
    // frames.
    Platform::Engine::Engine engine{std::make_shared<Platform::Tasks::ManualRealTimeClock>()};
    std::shared_ptr<OnboardingFlowSaveDataMap> records =
        std::make_shared<OnboardingFlowSaveDataMap>();
    TestFlowFactory factory;
    OnboardingFlowFactory::FlowList flows;
    std::unique_ptr<OnboardingFlowSaveDataController> saver;
    Platform::Rx::Disposable signals;
    Platform::Rx::Disposable started;
    int changes = 0;
    int starts = 0;
    std::shared_ptr<std::vector<std::string>> log = std::make_shared<std::vector<std::string>>();
};

// The completed flag wins over the index: the record points at step 1 of two, yet step "b" does
// not run. The frames are stepped because a start would show up only one frame after Initialize.
TEST_F(OnboardingFlowTest, ACompletedRecordRunsNothingRaisesNothingAndAsksNothing) {
    SaveRecord(true, 1);
    int asked = 0;
    const auto flow = Start({Logged(log, "a"), Logged(log, "b")}, [&asked] {
        ++asked;
        return false;
    });
    engine.RunFrames(3);
    EXPECT_TRUE(flow->IsCompleted().Value());
    EXPECT_EQ(flow->CurrentStepIndex().Value(), 1);
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(starts, 0);
    EXPECT_TRUE(log->empty());
}

TEST_F(OnboardingFlowTest, AnAutoCompletedFlowIsCompleteAndStoredInsideInitialize) {
    const auto flow = Start({Logged(log, "a")}, [] { return true; });
    EXPECT_TRUE(flow->IsCompleted().Value());
    EXPECT_TRUE(Record().IsCompleted);
    EXPECT_EQ(changes, 2);  // the initialisation's signal, then the flag
    // Completion has already been checked; these frames would expose a start or a step that still
    // arrived late.
    engine.RunFrames(3);
    EXPECT_EQ(starts, 0);
    EXPECT_TRUE(log->empty());
}

TEST_F(OnboardingFlowTest, AFlowWithoutStepsStartsOneFrameLaterAndCompletes) {
    const auto flow = Start({});
    EXPECT_EQ(starts, 0);
    EXPECT_FALSE(flow->IsCompleted().Value());
    engine.Step(0.1f);
    EXPECT_EQ(starts, 1);
    EXPECT_TRUE(flow->IsCompleted().Value());
    EXPECT_TRUE(Record().IsCompleted);
    // The index counts finished steps, so a flow that completes without any step leaves it at 0.
    EXPECT_EQ(Record().CurrentStepIndex, 0);
}

// Steps 0 and 1 are skipped. The logged steps finish at once, so a single frame carries the index
// from 2 through 3 and 4 to 5, which equals the number of steps and ends the flow.
TEST_F(OnboardingFlowTest, ARecordAtStepTwoOfFiveRunsTheLastThreeSteps) {
    SaveRecord(false, 2);
    const auto flow = Start(
        {Logged(log, "0"), Logged(log, "1"), Logged(log, "2"), Logged(log, "3"), Logged(log, "4")});
    engine.Step(0.1f);
    EXPECT_EQ(*log, (std::vector<std::string>{"2", "3", "4"}));
    EXPECT_EQ(flow->CurrentStepIndex().Value(), 5);
    EXPECT_EQ(Record().CurrentStepIndex, 5);
    EXPECT_TRUE(Record().IsCompleted);
    EXPECT_EQ(starts, 1);
}

// Index 7 lies past the only step, so no step runs, but the start is still raised before
// completion. The index is kept at 7 and not clamped to 1.
TEST_F(OnboardingFlowTest, ARecordBeyondTheStepsCompletesAfterStartingWithoutAStep) {
    SaveRecord(false, 7);
    const auto flow = Start({Logged(log, "0")});
    engine.Step(0.1f);
    EXPECT_EQ(starts, 1);
    EXPECT_TRUE(log->empty());
    EXPECT_TRUE(flow->IsCompleted().Value());
    EXPECT_EQ(flow->CurrentStepIndex().Value(), 7);
}

TEST_F(OnboardingFlowTest, EachFinishedStepIsStoredAtOnce) {
    GatedStep first;
    GatedStep second;
    const auto flow = Start({first.Step(), second.Step()});
    engine.Step(0.1f);
    EXPECT_EQ(first.Starts(), 1);
    EXPECT_EQ(second.Starts(), 0);
    // Taken after the start because the save controller's initialisation has already raised a
    // signal; only the differences from here on matter.
    const int before = changes;
    first.Open();
    EXPECT_EQ(Record().CurrentStepIndex, 1);
    EXPECT_EQ(changes, before + 1);
    EXPECT_EQ(second.Starts(), 1);
    second.Open();
    EXPECT_EQ(Record().CurrentStepIndex, 2);
    EXPECT_TRUE(Record().IsCompleted);
    // The first step gave one signal for the index. The second gives two, one for index 2 and one
    // for the completed flag, hence three in total.
    EXPECT_EQ(changes, before + 3);
}

TEST_F(OnboardingFlowTest, ACancelDuringStepOneOfThreeStoresOneAndStaysIncomplete) {
    GatedStep second;
    GatedStep third;
    const auto flow = Start({Logged(log, "0"), second.Step(), third.Step()});
    engine.Step(0.1f);
    ASSERT_EQ(second.Starts(), 1);
    // Capturing begins just before the disposal, so the check for no entries covers the
    // cancellation and the frames after it.
    Platform::LogCapture capture;
    std::dynamic_pointer_cast<Platform::Rx::IDisposable>(flow)->Dispose();
    EXPECT_TRUE(second.lastToken->IsCancellationRequested());
    engine.RunFrames(3);
    // Step 0 had finished and step 1 was interrupted, so the stored index is 1 and a later start
    // from this record would repeat the interrupted step.
    EXPECT_EQ(Record().CurrentStepIndex, 1);
    EXPECT_FALSE(Record().IsCompleted);
    EXPECT_EQ(third.Starts(), 0);
    EXPECT_TRUE(capture.Entries().empty());  // a cancellation is quiet
}

// Initialize only schedules the start for the next frame. Disposing before that frame must stop it
// for good, even when more frames follow.
TEST_F(OnboardingFlowTest, ADisposalDuringTheFrameWaitRaisesNoStartAndRunsNoStep) {
    GatedStep first;
    const auto flow = Start({first.Step()});
    std::dynamic_pointer_cast<Platform::Rx::IDisposable>(flow)->Dispose();
    engine.RunFrames(3);
    EXPECT_EQ(starts, 0);
    EXPECT_EQ(first.Starts(), 0);
    EXPECT_FALSE(flow->IsCompleted().Value());
    EXPECT_EQ(Record().CurrentStepIndex, 0);
}

TEST_F(OnboardingFlowTest, AFailingStepIsLoggedAndKeepsTheIndex) {
    // The step ignores its token and fails through Do, so the exception reaches the flow by way of
    // the step's task.
    OnboardingStep failing = [](Platform::Tasks::CancellationToken) {
        return OnboardingHelpers::Do([] { throw Platform::InvalidOperationException("broken"); });
    };
    Platform::LogCapture capture;
    const auto flow = Start({Logged(log, "0"), failing, Logged(log, "2")});
    engine.Step(0.1f);
    EXPECT_EQ(capture.Messages(Platform::LogLevel::Exception), std::vector<std::string>{"broken"});
    // Only step "0" counts as finished. The index stays on the failing step, and the step after it
    // is not run.
    EXPECT_EQ(flow->CurrentStepIndex().Value(), 1);
    EXPECT_FALSE(flow->IsCompleted().Value());
    EXPECT_EQ(*log, std::vector<std::string>{"0"});
}

TEST_F(OnboardingFlowTest, DisposingAFlowThatNeverStartedDoesNothing) {
    factory.known.Set("tutorial", {{}, {}});
    // Created directly instead of through Start, so no save controller is attached that would add
    // a record.
    auto flow = factory.CreateFlow("tutorial", *records);
    flow->Dispose();
    EXPECT_FALSE(flow->HasStarted());
    EXPECT_TRUE(records->IsEmpty());  // a missing record is not added by the factory
}

TEST_F(OnboardingFlowTest, ASecondFlowWithTheSameIdIsTheMapsDuplicateError) {
    factory.known.Set("tutorial", {{}, {}});
    factory.CreateFlow("tutorial", *records);
    EXPECT_THROW_MESSAGE(factory.CreateFlow("tutorial", *records), Platform::ArgumentException,
                         "An item with the same key has already been added. Key: tutorial");
    // The refused flow is not tracked, so the first one remains the only entry.
    EXPECT_EQ(factory.CreatedFlows().Count(), 1u);
}

TEST_F(OnboardingFlowTest, TheFactoryCancelsTheFlowsItStartedWhenDisposed) {
    GatedStep first;
    Start({first.Step()});
    engine.Step(0.1f);
    // Disposing the factory reaches the step that is waiting inside the running flow through its
    // token, and also empties the list of created flows.
    factory.Dispose();
    EXPECT_TRUE(first.lastToken->IsCancellationRequested());
    EXPECT_EQ(factory.CreatedFlows().Count(), 0u);
}

TEST_F(OnboardingFlowTest, TheSaveControllerAddsAMissingRecordWithoutAnId) {
    Start({});
    ASSERT_TRUE(records->ContainsKey("tutorial"));
    EXPECT_FALSE(Record().Id.has_value());
    EXPECT_EQ(changes, 1);
    // Detached before the first frame. The flow still completes in the next step, but its record
    // stays incomplete and the signal count remains at the 1 from initialisation.
    saver->Dispose();
    engine.Step(0.1f);
    EXPECT_TRUE(flows[0]->IsCompleted().Value());
    EXPECT_FALSE(Record().IsCompleted);  // no longer mirrored
    EXPECT_EQ(changes, 1);
}

TEST(OnboardingFlowSaveData, IsWrittenAsThreeMembersAndReadBack) {
    OnboardingFlowSaveData record;
    record.IsCompleted = true;
    record.CurrentStepIndex = 7;
    const auto bytes = S::Serialize(record);
    // Comparing against fixed bytes catches a change in the members' order, number or width, which
    // a round trip alone would miss because writer and reader would change together.
    EXPECT_EQ(Qor::Tests::HexText(bytes), "03 04 01 04 FF FF FF FF 01 07 00 00 00");

    OnboardingFlowSaveDataMap map;
    // A copy of the record above with an Id added, so the round trip through the map covers a set
    // Id as well as the flag and the index 7.
    auto named = std::make_shared<OnboardingFlowSaveData>(record);
    named->Id = "tutorial";
    map.Add("tutorial", named);
    const auto read = S::Deserialize<OnboardingFlowSaveDataMap>(S::Serialize(map));
    ASSERT_TRUE(read.ContainsKey("tutorial"));
    EXPECT_EQ(read.At("tutorial")->Id, std::optional<std::string>("tutorial"));
    EXPECT_TRUE(read.At("tutorial")->IsCompleted);
    EXPECT_EQ(read.At("tutorial")->CurrentStepIndex, 7);
}

// The input ends before the flag and the index. Reading must accept that and leave both at their
// defaults of false and 0 instead of failing.
TEST(OnboardingFlowSaveData, AShortRecordKeepsTheDefaultsOfItsMissingMembers) {
    const auto read = S::Deserialize<OnboardingFlowSaveData>(Qor::Tests::Hex("01 04 FF FF FF FF"));
    EXPECT_FALSE(read.Id.has_value());
    EXPECT_FALSE(read.IsCompleted);
    EXPECT_EQ(read.CurrentStepIndex, 0);
}

}  // namespace
}  // namespace Qor::Onboarding::Tests
