/*
 * Checks the controller that stores upgrade levels in a save record by upgrade id. Two fake
 * upgrades with settable levels stand in for the real ones. Storing and signalling start at
 * different times: the constructor already copies and follows the levels, while signals begin with
 * Initialize.
 */
#include "project/Domain/LevelUpgrades/LevelUpgradesSaveDataController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/rx/ReactiveProperty.h"

namespace Qor::Falvenor::LevelUpgrades {
namespace {

class FakeUpgrade final : public ILevelUpgradeLevel {
public:
    // The parameter hides the member of the same name, so the move takes from the parameter.
    FakeUpgrade(std::string id, std::int32_t level) : id(std::move(id)), level(level) {}
    const std::string& Id() const override { return id; }
    Platform::Rx::IReadOnlyReactiveProperty<std::int32_t>& CurrentLevel() override { return level; }

    std::string id;
    Platform::Rx::ReactiveProperty<std::int32_t> level;
};

class UpgradeLevels : public ::testing::Test {
protected:
    UpgradeLevels() {
        subscription = controller.OnSaveDataChangedAsObservable().Subscribe([this] { ++signals; });
    }

    std::shared_ptr<FakeUpgrade> stand = std::make_shared<FakeUpgrade>("LemonadeStand", 3);
    std::shared_ptr<FakeUpgrade> cart = std::make_shared<FakeUpgrade>("Cart", 0);
    std::shared_ptr<LevelUpgradesSaveData> record = std::make_shared<LevelUpgradesSaveData>();
    LevelUpgradesSaveDataController controller{record, {stand, cart}};
    int signals = 0;
    Platform::Rx::Disposable subscription;
};

// The level change from 3 to 4 reaches the record before Initialize, yet no signal goes out.
TEST_F(UpgradeLevels, TheConstructionStoresTheLevelsWithoutSignals) {
    EXPECT_EQ(record->LevelsPerId.At("LemonadeStand"), 3);
    EXPECT_EQ(record->LevelsPerId.At("Cart"), 0);
    stand->level.Set(4);
    EXPECT_EQ(record->LevelsPerId.At("LemonadeStand"), 4);
    EXPECT_EQ(signals, 0);
}

// Initialize gives one signal for itself, and the cart's change brings the count to 2.
TEST_F(UpgradeLevels, AfterInitializeEachLevelSignals) {
    controller.Initialize();
    EXPECT_EQ(signals, 1);
    cart->level.Set(1);
    EXPECT_EQ(record->LevelsPerId.At("Cart"), 1);
    EXPECT_EQ(signals, 2);
}

TEST_F(UpgradeLevels, DisposeEndsTheSubscriptionsForGood) {
    controller.Initialize();
    controller.Dispose();
    // The subscriptions are made in the constructor, so a second Initialize does not bring them
    // back: the stand goes to 9 but the record stays at 3.
    controller.Initialize();
    signals = 0;
    stand->level.Set(9);
    EXPECT_EQ(record->LevelsPerId.At("LemonadeStand"), 3);
    EXPECT_EQ(signals, 0);
}

TEST(LevelUpgradesSaveDataControllerArguments, RefuseMissingInputs) {
    EXPECT_THROW(LevelUpgradesSaveDataController(nullptr, {}), Platform::ArgumentNullException);
    // A null inside the list is refused just like a null record.
    EXPECT_THROW(
        LevelUpgradesSaveDataController(std::make_shared<LevelUpgradesSaveData>(), {nullptr}),
        Platform::ArgumentNullException);
}

}  // namespace
}  // namespace Qor::Falvenor::LevelUpgrades
