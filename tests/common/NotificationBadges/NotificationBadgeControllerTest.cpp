/*
 * Checks a badge store in which a key has a set-active state, a pinged state and an amount, and
 * counts as active while either state holds. Direct calls and bindings to observables change the
 * same states, and ping changes are announced through OnAnyPingChanged. The SaveFixture tests add
 * the save-data controller, which answers these announcements by rewriting the pinged keys in the
 * record and raising its own signal, but only between Initialize and Dispose.
 */
#include "common/NotificationBadges/NotificationBadgeController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/NotificationBadges/Saving/NotificationBadgeSaveDataController.h"
#include "platform/rx/ReactiveProperty.h"
#include "platform/rx/Subject.h"
#include "platform/serialization/BinarySerializer.h"
#include "tests/platform/serialization/HexBytes.h"

namespace Qor::NotificationBadges {
namespace {

using Platform::Rx::Unit;
using Strings = std::vector<std::string>;

TEST(NotificationBadgeController, AKeyNeverUsedIsInactiveWithAmountZero) {
    NotificationBadgeController badges;
    EXPECT_FALSE(badges.GetIsActive("a").Value());
    EXPECT_FALSE(badges.GetIsPinged("a").Value());
    EXPECT_EQ(badges.GetAmount("a").Value(), 0);
    // The same object comes back for a key, so a subscription made before the key is first used
    // still sees its later changes.
    EXPECT_EQ(&badges.GetIsActive("a"), &badges.GetIsActive("a"));
}

TEST(NotificationBadgeController, SavedKeysStartPingedAndSoActive) {
    NotificationBadgeController badges({"a", "b"});
    EXPECT_TRUE(badges.GetIsPinged("a").Value());
    EXPECT_TRUE(badges.GetIsActive("b").Value());
    EXPECT_EQ(badges.GetPingedKeys(), (Strings{"a", "b"}));
    // Nothing has set this key active, so the ping was all that kept it active.
    badges.ConsumePing("a");
    EXPECT_FALSE(badges.GetIsActive("a").Value());
    EXPECT_EQ(badges.GetPingedKeys(), (Strings{"b"}));
}

TEST(NotificationBadgeController, TheActiveViewFollowsBothStates) {
    NotificationBadgeController badges;
    std::vector<bool> seen;
    auto subscription =
        badges.GetIsActive("k").Subscribe([&seen](const bool& value) { seen.push_back(value); });
    badges.SetActive("k");
    badges.Ping("k");
    badges.SetInactive("k");
    badges.ConsumePing("k");
    // The view gives false on subscribing and true at SetActive. Ping and SetInactive change
    // nothing visible, because one of the two states still holds, and ConsumePing drops the last
    // one.
    EXPECT_EQ(seen, (std::vector<bool>{false, true, false}));
}

TEST(NotificationBadgeController, PingEventsCountEveryPingAndOnlyExistingConsumptions) {
    NotificationBadgeController badges;
    int events = 0;
    auto subscription = badges.OnAnyPingChanged().Subscribe([&events](const Unit&) { ++events; });
    badges.ConsumePing("never");  // no pinged state: nothing
    EXPECT_EQ(events, 0);
    badges.Ping("a");
    badges.Ping("a");  // already pinged: raised again
    EXPECT_EQ(events, 2);
    badges.ConsumePing("a");
    badges.ConsumePing("a");  // has a state, though not pinged: raised
    EXPECT_EQ(events, 4);
    // Merely reading creates the pinged state, so consuming this key raises an event where the
    // unread key at the start raised none.
    badges.GetIsPinged("read");
    badges.ConsumePing("read");
    EXPECT_EQ(events, 5);
}

TEST(NotificationBadgeController, PingedKeysKeepTheOrderTheirStatesWereMade) {
    NotificationBadgeController badges;
    // Reading makes the state for c first, so c leads the list although b is pinged before it.
    badges.GetIsPinged("c");
    badges.Ping("b");
    badges.Ping("c");
    badges.Ping("a");
    EXPECT_EQ(badges.GetPingedKeys(), (Strings{"c", "b", "a"}));
}

TEST(NotificationBadgeController, AmountsAreKeptAsGiven) {
    NotificationBadgeController badges;
    // Negative amounts are stored without clamping.
    badges.SetAmount("a", -3);
    EXPECT_EQ(badges.GetAmount("a").Value(), -3);
    Platform::Rx::ReactiveProperty<std::int32_t> amounts(4);
    // Binding delivers the property's current value, 4, at once and replaces the -3.
    auto binding = badges.SetAmount("a", Platform::Rx::Observable<std::int32_t>(amounts));
    EXPECT_EQ(badges.GetAmount("a").Value(), 4);
    amounts.Set(5);
    binding.Dispose();
    // After disposal the badge keeps the last amount it received, 5, and does not return to the
    // one set before the binding.
    amounts.Set(6);
    EXPECT_EQ(badges.GetAmount("a").Value(), 5);
}

TEST(NotificationBadgeController, ASetActiveBindingConsumesAStalePingWhenItTurnsTrue) {
    NotificationBadgeController badges({"k"});
    Platform::Rx::ReactiveProperty<bool> states(true);
    // Subscribing delivers true at once. The key was pinged but not set active, so this counts as
    // turning true and consumes the saved ping.
    auto binding = badges.SetActive("k", Platform::Rx::Observable<bool>(states));
    EXPECT_FALSE(badges.GetIsPinged("k").Value());
    EXPECT_TRUE(badges.GetIsActive("k").Value());
    states.Set(false);
    EXPECT_FALSE(badges.GetIsActive("k").Value());
}

TEST(NotificationBadgeController, AFalseValueClearsOnlyTheSetActiveStateNeverAPing) {
    NotificationBadgeController badges;
    Platform::Rx::ReactiveProperty<bool> states(true);
    auto binding = badges.SetActive("k", Platform::Rx::Observable<bool>(states));
    badges.Ping("k");  // something new while the condition holds
    states.Set(true);  // no change of the condition: nothing
    EXPECT_TRUE(badges.GetIsPinged("k").Value());
    states.Set(false);
    EXPECT_TRUE(badges.GetIsPinged("k").Value());
    // The badge is still active, now through the ping alone.
    EXPECT_TRUE(badges.GetIsActive("k").Value());
    states.Set(false);  // not set active any more: nothing
    EXPECT_TRUE(badges.GetIsPinged("k").Value());
}

TEST(NotificationBadgeController, ATrueValueForABadgeSetActiveAlreadyChangesNothing) {
    NotificationBadgeController badges;
    badges.SetActive("k");
    int events = 0;
    // The counter is attached after the direct SetActive, so it sees only what the binding does.
    auto counter = badges.OnAnyPingChanged().Subscribe([&events](const Unit&) { ++events; });
    Platform::Rx::ReactiveProperty<bool> states(true);
    auto binding = badges.SetActive("k", Platform::Rx::Observable<bool>(states));
    EXPECT_EQ(events, 0);
    EXPECT_TRUE(badges.GetIsActive("k").Value());
}

TEST(NotificationBadgeController, APingBindingPingsAtEveryEvent) {
    NotificationBadgeController badges;
    Platform::Rx::Subject<Unit> events;
    int raised = 0;
    auto counter = badges.OnAnyPingChanged().Subscribe([&raised](const Unit&) { ++raised; });
    auto binding = badges.Ping("k", Platform::Rx::Observable<Unit>(events));
    // A Subject has no current value, so making the binding pings nothing. Both events then raise
    // a change, although the key is already pinged at the second.
    events.OnNext(Unit{});
    events.OnNext(Unit{});
    EXPECT_TRUE(badges.GetIsPinged("k").Value());
    EXPECT_EQ(raised, 2);
}

// Members are built in this order: record and badges, the controller over them, then the counter.
// The counter is thus subscribed before a test calls Initialize and catches its signal.
struct SaveFixture : ::testing::Test {
    std::shared_ptr<NotificationBadgeSaveData> record =
        std::make_shared<NotificationBadgeSaveData>();
    std::shared_ptr<NotificationBadgeController> badges =
        std::make_shared<NotificationBadgeController>(Strings{"old"});
    NotificationBadgeSaveDataController controller{record, badges};
    int signals = 0;
    Platform::Rx::Disposable counter =
        controller.OnSaveDataChangedAsObservable().Subscribe([this](const Unit&) { ++signals; });
};

TEST_F(SaveFixture, InitialisingSignalsOnceAndEachPingChangeRewritesTheRecord) {
    // Gives the record the same key the badges were built with, as after loading a save.
    record->PingedNotificationBadges.Add("old");
    controller.Initialize();
    EXPECT_EQ(signals, 1);
    badges->ConsumePing("old");
    EXPECT_EQ(signals, 2);
    // The list is rewritten from the keys still pinged, so a consumed key leaves the record as
    // well.
    EXPECT_EQ(record->PingedNotificationBadges.Count(), 0u);
    badges->Ping("GearKeysAvailable");
    EXPECT_EQ(signals, 3);
    EXPECT_EQ(Tests::HexText(Platform::Serialization::Serialize(*record)),
              "01 1D 01 00 00 00 EE FF FF FF 11 00 00 00 47 65 61 72 4B 65 79 73 41 76 61 69 6C "
              "61 62 6C 65");
}

TEST_F(SaveFixture, NothingIsWrittenBeforeInitialiseOrAfterDispose) {
    badges->Ping("a");
    EXPECT_EQ(signals, 0);
    EXPECT_EQ(record->PingedNotificationBadges.Count(), 0u);
    controller.Initialize();
    controller.Dispose();
    badges->Ping("b");
    // The one signal is Initialize's own; the pings before and after add none.
    EXPECT_EQ(signals, 1);
    EXPECT_FALSE(controller.IsInitialized());
}

TEST(NotificationBadgeSaveDataControllerArguments, RefuseMissingOnes) {
    EXPECT_THROW(NotificationBadgeSaveDataController(
                     nullptr, std::make_shared<NotificationBadgeController>()),
                 Platform::ArgumentNullException);
    EXPECT_THROW(
        NotificationBadgeSaveDataController(std::make_shared<NotificationBadgeSaveData>(), nullptr),
        Platform::ArgumentNullException);
}

}  // namespace
}  // namespace Qor::NotificationBadges
