/*
 * Checks how quest changes reach the save record. A state change is written and signalled at once,
 * while progress is sampled on frame ticks, at most once per five seconds. The fixture joins one
 * quest, one record, a hand-driven clock and the controller, and tests compare the record's entry
 * and the number of signals after each step.
 */
#include "common/Quests/Saving/QuestCollectionSaveDataController.h"

#include <gtest/gtest.h>

#include <memory>

#include "common/BigNumbers/Saving/PackedBigDouble.h"
#include "platform/rx/Subject.h"
#include "tests/common/Quests/QuestTestSupport.h"

namespace Qor::Quests::Tests {
namespace {

using BigNumbers::PackedBigNumberExtensions::ToBigNumber;

class ManualTicks final : public Platform::Rx::IFrameTickSource {
public:
    Platform::Rx::Observable<Platform::Rx::FrameTick> EveryFrame() override { return ticks; }
    // Time moves only through this call, so a test decides exactly when a sampling interval is
    // over.
    void Advance(float seconds) { ticks.OnNext({seconds, seconds}); }

private:
    Platform::Rx::Subject<Platform::Rx::FrameTick> ticks;
};

struct Fixture {
    // Members are initialized in declaration order: the quest takes the condition, so the
    // condition has to come first.
    std::shared_ptr<CountingCondition> condition =
        std::make_shared<CountingCondition>(Described("x"), BigDouble(100.0));
    std::shared_ptr<CountingQuest> quest =
        std::make_shared<CountingQuest>("kills", QuestState::Fulfillable, condition);
    std::shared_ptr<QuestCollectionSaveData> record = std::make_shared<QuestCollectionSaveData>();
    std::shared_ptr<ManualTicks> ticks = std::make_shared<ManualTicks>();
    std::unique_ptr<QuestCollectionSaveDataController> controller;
    int signals = 0;
    Platform::Rx::Disposable signalSubscription;

    Fixture() {
        QuestCollectionSaveDataController::QuestsById quests;
        quests.Add("kills", quest);
        controller =
            std::make_unique<QuestCollectionSaveDataController>(record, std::move(quests), ticks);
        // Subscribed before the controller is initialized, so the signal for the first written
        // state is counted too.
        signalSubscription =
            controller->OnSaveDataChangedAsObservable().Subscribe([this] { ++signals; });
        quest->SetIsEnabled(true);
        quest->Initialize();
        controller->Initialize();
    }
    // The signal lambda captures this, so its subscription is ended before the members are
    // destroyed.
    ~Fixture() { signalSubscription.Dispose(); }
    const QuestSaveData& Entry() const { return *record->QuestSaveData.At("kills"); }
};

TEST(QuestCollectionSaveDataController, ANewQuestGetsAnEntryAndStatesAreWrittenAtOnce) {
    Fixture f;
    EXPECT_EQ(f.Entry().State, QuestState::Fulfillable);
    EXPECT_EQ(f.Entry().Progress, std::nullopt);  // progress waits for the first tick
    EXPECT_EQ(f.signals, 1);
    // Reaches the requirement of 100. The new state is written without any tick, which brings the
    // second signal.
    f.condition->Count(100);
    EXPECT_EQ(f.Entry().State, QuestState::Collectible);
    EXPECT_EQ(f.signals, 2);
}

TEST(QuestCollectionSaveDataController, ProgressIsSampledEveryFiveSeconds) {
    Fixture f;
    f.ticks->Advance(5.0f);  // the value delivered at subscription
    ASSERT_TRUE(f.Entry().Progress.has_value());
    EXPECT_EQ(ToBigNumber(f.Entry().Progress), BigDouble::Zero);
    const int afterFirstTick = f.signals;
    f.condition->Count(1);
    f.condition->Count(2);
    f.condition->Count(3);
    // Progress has passed through 1, 3 and 6, but only four of the five seconds are over, so the
    // record still holds 0. The next second completes the interval and writes 6 with a single
    // signal.
    f.ticks->Advance(4.0f);
    EXPECT_EQ(ToBigNumber(f.Entry().Progress), BigDouble::Zero);
    f.ticks->Advance(1.0f);
    EXPECT_EQ(ToBigNumber(f.Entry().Progress), BigDouble(6.0));  // only the last of the three
    EXPECT_EQ(f.signals, afterFirstTick + 1);
    f.ticks->Advance(5.0f);  // no change during the interval: nothing written
    EXPECT_EQ(f.signals, afterFirstTick + 1);
}

TEST(QuestCollectionSaveDataController, DisposeStopsWriting) {
    Fixture f;
    f.controller->Dispose();
    EXPECT_FALSE(f.controller->IsInitialized());
    // The quest itself still reacts to this amount; the checks show that neither its new state nor
    // its progress reaches the record.
    f.condition->Count(100);
    f.ticks->Advance(5.0f);
    EXPECT_EQ(f.Entry().State, QuestState::Fulfillable);
    EXPECT_EQ(f.Entry().Progress, std::nullopt);
}

}  // namespace
}  // namespace Qor::Quests::Tests
