/*
 * Counts the change signals of a save data controller that works on a Progress record owned
 * jointly with the test. The fixture subscribes while it is being built, so a test begins with an
 * uninitialized controller and a count of zero. Counts are never reset, so each expected number
 * includes the signals of the calls before it.
 */
#include "common/Saving/SaveDataController.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "tests/common/Saving/TestRecords.h"

namespace Qor::Saving {
namespace {

using Qor::Tests::Saving::Progress;

// Exposes the protected operations, as a feature controller uses them.
class ProgressController final : public SaveDataController<Progress> {
public:
    explicit ProgressController(std::shared_ptr<Progress> record)
        : SaveDataController(std::move(record)) {}
    using SaveDataController::IsInitialized;
    using SaveDataController::OnSaveDataChanged;
    using SaveDataController::Save;
    using SaveDataController::SaveData;
    using SaveDataController::SetIsInitialized;
};

class SaveDataControllerSignals : public ::testing::Test {
protected:
    std::shared_ptr<Progress> record = std::make_shared<Progress>();
    ProgressController controller{record};
    int signals = 0;
    // Declared last so that it is destroyed first, while the counter its callback raises still
    // exists.
    Platform::Rx::Disposable subscription =
        controller.OnSaveDataChangedAsObservable().Subscribe([this] { ++signals; });
};

TEST_F(SaveDataControllerSignals, SignalOnlyWhileInitialized) {
    EXPECT_FALSE(controller.IsInitialized());
    controller.Save();
    EXPECT_EQ(signals, 0);

    controller.SetIsInitialized(true);
    EXPECT_EQ(signals, 1);
    // Setting true again signals again, although the value stays the same: the count goes from 1
    // to 2.
    controller.SetIsInitialized(true);
    EXPECT_EQ(signals, 2);
    controller.Save();
    EXPECT_EQ(signals, 3);

    controller.SetIsInitialized(false);
    EXPECT_EQ(signals, 3);
    controller.Save();
    EXPECT_EQ(signals, 3);
}

TEST_F(SaveDataControllerSignals, OnSaveDataChangedAssignsAlwaysAndSignalsWhileInitialized) {
    const auto assign = [this](int value) { record->Level = value; };
    controller.OnSaveDataChanged(5, assign);
    EXPECT_EQ(record->Level, 5);
    EXPECT_EQ(signals, 0);

    controller.SetIsInitialized(true);
    controller.OnSaveDataChanged(6, assign);
    EXPECT_EQ(record->Level, 6);
    // One signal comes from SetIsInitialized(true) and one from assigning 6. Assigning 5 earlier
    // changed the record without a signal.
    EXPECT_EQ(signals, 2);
}

TEST_F(SaveDataControllerSignals, TheRecordIsSharedNotCopied) {
    EXPECT_EQ(controller.SaveData(), record);
    controller.SaveData()->Level = 9;
    EXPECT_EQ(record->Level, 9);
}

}  // namespace
}  // namespace Qor::Saving
