/*
 * Checks the controller that copies a last claimed time into a save record and signals when it has
 * done so. A fake source with a settable reactive time is driven through construction, Initialize,
 * a new claim and Dispose. The record is filled at Initialize, follows the source until Dispose
 * and then keeps its last value.
 */
#include "project/Domain/IdleIncome/IdleIncomeSaveDataController.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/core/Exceptions.h"
#include "platform/rx/ReactiveProperty.h"
#include "platform/serialization/BinarySerializer.h"

namespace Qor::Falvenor::IdleIncome {
namespace {

using Platform::DateTimeOffset;

class FakeIdleIncome final : public IIdleIncomeLastClaim {
public:
    Platform::Rx::IReadOnlyReactiveProperty<DateTimeOffset>& LastClaimedTime() override {
        return lastClaimed;
    }
    Platform::Rx::ReactiveProperty<DateTimeOffset> lastClaimed{
        DateTimeOffset::Parse("2024-05-01T10:00:00Z")};
};

TEST(IdleIncomeLastClaim, IsStoredFromInitializeOnAndSignalledWhileInitialised) {
    auto idle = std::make_shared<FakeIdleIncome>();
    auto record = std::make_shared<IdleIncomeSaveData>();
    IdleIncomeSaveDataController controller(idle, record);
    int signals = 0;
    const auto subscription =
        controller.OnSaveDataChangedAsObservable().Subscribe([&signals] { ++signals; });
    // Construction alone writes nothing: the record holds the default time until Initialize copies
    // the current one.
    EXPECT_EQ(record->LastClaimedTime, DateTimeOffset{});

    controller.Initialize();
    EXPECT_EQ(record->LastClaimedTime, DateTimeOffset::Parse("2024-05-01T10:00:00Z"));
    // Initialize signals as well, although the source has not changed since construction.
    EXPECT_EQ(signals, 1);
    idle->lastClaimed.Set(DateTimeOffset::Parse("2024-05-01T12:00:00Z"));
    EXPECT_EQ(record->LastClaimedTime, DateTimeOffset::Parse("2024-05-01T12:00:00Z"));
    EXPECT_EQ(signals, 2);
    // Pins the serialized size, so a change to what the record stores shows up here.
    EXPECT_EQ(Platform::Serialization::Serialize(*record).size(), 18u);

    controller.Dispose();
    idle->lastClaimed.Set(DateTimeOffset::Parse("2024-05-02T12:00:00Z"));
    EXPECT_EQ(record->LastClaimedTime, DateTimeOffset::Parse("2024-05-01T12:00:00Z"));
    EXPECT_EQ(signals, 2);
}

TEST(IdleIncomeSaveDataControllerArguments, RefuseMissingInputs) {
    EXPECT_THROW(IdleIncomeSaveDataController(nullptr, std::make_shared<IdleIncomeSaveData>()),
                 Platform::ArgumentNullException);
    EXPECT_THROW(IdleIncomeSaveDataController(std::make_shared<FakeIdleIncome>(), nullptr),
                 Platform::ArgumentNullException);
}

}  // namespace
}  // namespace Qor::Falvenor::IdleIncome
