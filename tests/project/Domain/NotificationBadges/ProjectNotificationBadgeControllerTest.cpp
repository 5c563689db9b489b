/*
 * Checks the controller that ties a notification badge to the number of gear chest keys in an
 * inventory. The fixture sets the key count and reads back the badge's active state and label. A
 * badge can be active through its amount or through a ping, and the later tests cover how a ping
 * is raised and consumed. The key tests need Initialize first, while the ping tests call
 * HandlePingLifecycle directly.
 */
#include "project/Domain/NotificationBadges/ProjectNotificationBadgeController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/Inventory/Inventory.h"
#include "common/Inventory/InventoryItem.h"
#include "common/NotificationBadges/NotificationBadgeController.h"
#include "common/NotificationBadges/Presentation/NotificationBadgePresenter.h"
#include "platform/rx/ReactiveProperty.h"
#include "project/Domain/Constants/ItemIds.h"

namespace Qor::Falvenor::Presentation {
namespace {

using NotificationBadges::NotificationBadgeController;
using NotificationBadges::Presentation::NotificationBadgePresenter;

constexpr const char* Key = ProjectNotificationBadgeController::GearKeysAvailableKey;

class GearKeysBadge : public ::testing::Test {
protected:
    // Brings the count to an exact amount by removing what is held and then adding. Going from one
    // positive amount to another therefore passes through zero, and observers see that step.
    void SetKeys(double amount) {
        const std::string id(ItemIds::GearChestKeys);
        const BigDouble held = inventory->GetItemAmount(id).Value();
        if (held > BigDouble(0.0)) {
            ASSERT_TRUE(inventory->TryRemove(Items::InventoryItem(id, held), "test"));
        }
        // Nothing is added for zero, so SetKeys(0) ends with the removal.
        if (amount > 0.0)
            inventory->Add(std::make_shared<const Items::InventoryItem>(id, BigDouble(amount)),
                           "test");
    }
    bool Active() { return badges->GetIsActive(Key).Value(); }
    std::string Label() {
        return NotificationBadgePresenter::AmountText(badges->GetAmount(Key).Value());
    }

    std::shared_ptr<NotificationBadgeController> badges =
        std::make_shared<NotificationBadgeController>();
    std::shared_ptr<Items::Inventory> inventory = std::make_shared<Items::Inventory>();
    ProjectNotificationBadgeController controller{badges, inventory};
};

TEST_F(GearKeysBadge, NoKeysLeaveTheBadgeInactiveWithAnEmptyLabel) {
    controller.Initialize();
    EXPECT_FALSE(Active());
    EXPECT_EQ(badges->GetAmount(Key).Value(), 0);
    EXPECT_EQ(Label(), "");
}

TEST_F(GearKeysBadge, OneKeyShowsItAndUsingTheLastHidesIt) {
    controller.Initialize();
    SetKeys(1);
    EXPECT_TRUE(Active());
    EXPECT_EQ(Label(), "1");
    SetKeys(0);
    EXPECT_FALSE(Active());
}

struct KeysCase {
    double keys;
    bool active;
    const char* label;
};

class GearKeysBadgeAmounts : public GearKeysBadge,
                             public ::testing::WithParamInterface<KeysCase> {};

// The amount is rounded down before anything else: 0.5 counts as no key and 2.9 as 2. The label
// shows numbers up to 99, and 100 already reads "99+".
TEST_P(GearKeysBadgeAmounts, FollowTheKeysRoundedDown) {
    controller.Initialize();
    SetKeys(GetParam().keys);
    EXPECT_EQ(Active(), GetParam().active);
    EXPECT_EQ(Label(), GetParam().label);
}

INSTANTIATE_TEST_SUITE_P(Keys, GearKeysBadgeAmounts,
                         ::testing::Values(KeysCase{0.5, false, ""}, KeysCase{1.0, true, "1"},
                                           KeysCase{2.9, true, "2"}, KeysCase{99.0, true, "99"},
                                           KeysCase{100.0, true, "99+"},
                                           KeysCase{150.0, true, "99+"}));

TEST_F(GearKeysBadge, AStalePingIsConsumedWhenTheFirstKeyArrives) {
    // Starts with the key already pinged. The fixture's own controller was built on the earlier
    // badges and is not initialised, so the fresh one does the work here.
    badges = std::make_shared<NotificationBadgeController>(std::vector<std::string>{Key});
    ProjectNotificationBadgeController fresh(badges, inventory);
    fresh.Initialize();
    EXPECT_TRUE(Active());  // no keys, but the ping of the last launch stands
    SetKeys(1);
    EXPECT_FALSE(badges->GetIsPinged(Key).Value());
    // With the ping consumed, the amount alone keeps the badge up, so removing the key hides it.
    SetKeys(0);
    EXPECT_FALSE(Active());
}

TEST_F(GearKeysBadge, DisposeStopsFollowingTheKeys) {
    controller.Initialize();
    controller.Dispose();
    SetKeys(3);
    EXPECT_FALSE(Active());
}

TEST_F(GearKeysBadge, RefusesMissingArguments) {
    EXPECT_THROW(ProjectNotificationBadgeController(nullptr, inventory),
                 Platform::ArgumentNullException);
    EXPECT_THROW(ProjectNotificationBadgeController(badges, nullptr),
                 Platform::ArgumentNullException);
}

// Both lists must have the same length and at least one state. The first expected value is the
// ping right after subscribing, the others follow one state change each.
struct PingCase {
    bool onlyEnableOnChange;
    std::vector<bool> states;
    std::vector<bool> pingedAfterEach;
};

class PingLifecycle : public GearKeysBadge, public ::testing::WithParamInterface<PingCase> {};

TEST_P(PingLifecycle, PingsOnTrueAndConsumesOnFalse) {
    Platform::Rx::CompositeDisposable subscriptions;
    Platform::Rx::ReactiveProperty<bool> states(GetParam().states.front());
    // The property already holds the first state, so subscribing delivers it at once.
    controller.HandlePingLifecycle("k", Platform::Rx::Observable<bool>(states),
                                   GetParam().onlyEnableOnChange, subscriptions);
    std::vector<bool> pinged{badges->GetIsPinged("k").Value()};
    for (std::size_t i = 1; i < GetParam().states.size(); ++i) {
        states.Set(GetParam().states[i]);
        pinged.push_back(badges->GetIsPinged("k").Value());
    }
    EXPECT_EQ(pinged, GetParam().pingedAfterEach);
}

// With onlyEnableOnChange a true that is there from the start raises no ping, while one that
// follows a false does. Without it the initial true pings as well. A false consumes the ping in
// both modes.
INSTANTIATE_TEST_SUITE_P(
    Streams, PingLifecycle,
    ::testing::Values(PingCase{true, {true, false, true}, {false, false, true}},
                      PingCase{false, {true, false, true}, {true, false, true}},
                      PingCase{true, {false, true, false}, {false, true, false}}));

}  // namespace
}  // namespace Qor::Falvenor::Presentation
