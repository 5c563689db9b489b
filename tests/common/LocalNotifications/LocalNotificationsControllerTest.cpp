/*
 * Drives the come-back reminder controller through session starts, permission changes and
 * disposal, using fakes that answer synchronously. The session count and the per-id permission
 * flags are reactive properties, so setting one runs the controller's reaction before the next
 * test line. The outcome is read from ScheduledNotifications and from the call log of a recording
 * service. Fire times are the fake clock's present time plus the delay in the configuration. One
 * test puts the desktop scheduler in place of the recording service, and the last one calls the
 * stub.
 */
#include "common/LocalNotifications/LocalNotificationsController.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/LocalNotifications/ILocalNotificationService.h"
#include "common/LocalNotifications/SchedulerLocalNotificationService.h"
#include "common/Notifications/INotificationSettingsController.h"
#include "common/SessionManagement/ISessionProvider.h"
#include "common/TimeProvider/FakeTimeProvider.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"
#include "platform/kits/Notifications/LocalNotificationScheduler.h"
#include "platform/rx/ReactiveCollection.h"
#include "platform/rx/ReactiveProperty.h"
#include "tests/platform/services/TempFolder.h"
#include "tests/support/Assertions.h"

namespace Qor::LocalNotifications::Canidate {
namespace {

using Platform::DateTimeOffset;
using Platform::LogCapture;
using Platform::LogLevel;
using Platform::TimeSpan;

const DateTimeOffset Launch = DateTimeOffset::FromUnixTimeSeconds(1'800'000'000);

// Settings where each id's flag is set by the test; permission is folded into the flags.
class FakeSettings final : public Notifications::INotificationSettingsController {
public:
    // Both permission properties are the same object, which stays true; tests vary permission
    // through the per-id flags alone.
    Platform::Rx::IReadOnlyReactiveProperty<bool>& HasSystemPermission() override {
        return permission;
    }
    Platform::Rx::IReadOnlyReactiveProperty<bool>& HasRequestedSystemPermission() override {
        return permission;
    }
    Platform::Rx::IReadOnlyReactiveCollection<std::string>& DisallowedNotifications() override {
        return disallowed;
    }
    void RequestSystemPermission() override {}
    Platform::Rx::IReadOnlyReactiveProperty<bool>& IsNotificationAllowed(
        const std::string& id) override {
        return Flag(id);
    }
    void Allow(const std::string& id) override { Flag(id).Set(true); }
    void Disallow(const std::string& id) override { Flag(id).Set(false); }

    // Creates the flag at first use, with the default of that moment, and returns the same object
    // afterwards, so a subscriber from Initialize sees later Allow and Disallow calls.
    Platform::Rx::ReactiveProperty<bool>& Flag(const std::string& id) {
        auto& flag = flags[id];
        if (!flag) flag = std::make_unique<Platform::Rx::ReactiveProperty<bool>>(allowedByDefault);
        return *flag;
    }
    // Has to be changed before an id is first asked for; flags already made keep their value.
    bool allowedByDefault = true;

private:
    Platform::Rx::ReactiveProperty<bool> permission{true};
    Platform::Rx::ReactiveCollection<std::string> disallowed;
    std::map<std::string, std::unique_ptr<Platform::Rx::ReactiveProperty<bool>>> flags;
};

class FakeSessions final : public SessionManagement::ISessionProvider {
public:
    Platform::Rx::IReadOnlyReactiveProperty<std::int32_t>& SessionCount() override { return count; }
    Platform::Rx::IReadOnlyReactiveProperty<DateTimeOffset>& SessionStartTimestamp() override {
        return start;
    }
    bool IsFirstSessionOfTheDay() const override { return false; }
    // Raises the count, which starts at 1, so that subscribers receive a new value. The start
    // timestamp stays at Launch, so tests move the fake clock themselves when time should pass.
    void NewSession() { count.Set(count.Value() + 1); }

private:
    Platform::Rx::ReactiveProperty<std::int32_t> count{1};
    Platform::Rx::ReactiveProperty<DateTimeOffset> start{Launch};
};

// Turns each call into one line of text, so a test can compare kind, order and arguments in one
// go. Channel names and descriptions and the notification's body text are left out.
class RecordingService final : public ILocalNotificationService {
public:
    void RegisterChannel(const std::string& id, const std::string&, const std::string&) override {
        calls.push_back("channel " + id);
    }
    void ScheduleNotificationIn(std::int32_t id, const std::string& channelId,
                                const std::string& title, const std::string&,
                                TimeSpan timeUntilFire) override {
        // std::to_string prints a floating-point value with six decimals, hence 86400.000000 in
        // the expected lines.
        calls.push_back("schedule " + std::to_string(id) + " on " + channelId + " '" + title +
                        "' in " + std::to_string(timeUntilFire.TotalSeconds()));
    }
    void CancelScheduledNotification(std::int32_t id) override {
        calls.push_back("cancel " + std::to_string(id));
    }
    void CancelAllScheduledNotifications() override { calls.push_back("cancel all"); }
    std::vector<std::string> calls;
};

// Index 0 is the day reminder (id 101, 86,400 s) and index 1 the hour reminder (id 102, 3,600 s);
// tests address them by these positions.
class GameConfig final : public LocalNotificationsConfig {
public:
    GameConfig() {
        Channels = {{"comeback", "Come back", "Reminders to return"}};
        ComeBackNotifications.push_back({{"day", 101, "comeback", "A day", "Heroes wait"}, 86'400});
        ComeBackNotifications.push_back({{"hour", 102, "comeback", "An hour", "Loot"}, 3'600});
    }
};

// Lifts the protected steps to public so that tests can call them directly, and counts how often
// the InitializeInternal hook runs.
class GameController final : public LocalNotificationsController {
public:
    using LocalNotificationsController::CancelNotification;
    GameController(const LocalNotificationsConfig& config, ILocalNotificationService& service,
                   const TimeProviders::ITimeProvider& time,
                   SessionManagement::ISessionProvider& sessions,
                   Notifications::INotificationSettingsController& settings)
        : LocalNotificationsController(config, service, time, sessions, settings) {}
    using LocalNotificationsController::ScheduleNotification;
    using LocalNotificationsController::UpdateNotification;
    void InitializeInternal(Platform::Rx::CompositeDisposable&) override { ++internalCalls; }
    int internalCalls = 0;
};

class LocalNotificationsControllerTest : public ::testing::Test {
protected:
    // The clock is set after the controller is constructed but before a test calls Initialize,
    // which is when the first fire times are computed.
    LocalNotificationsControllerTest() { time.SetFakeNow(Launch); }

    // The schedule is keyed by the address of the configuration entry, so the entries must stay
    // where they are once the controller runs. The at() call throws when the reminder is not
    // scheduled, which fails the test.
    const DateTimeOffset& TimeOf(std::size_t index) const {
        return controller.ScheduledNotifications().at(&config.ComeBackNotifications[index]);
    }

    GameConfig config;
    RecordingService service;
    TimeProviders::FakeTimeProvider time;
    FakeSessions sessions;
    FakeSettings settings;
    // Declared last because it is constructed from references to the members above; members are
    // destroyed in reverse order, so it also goes first.
    GameController controller{config, service, time, sessions, settings};
};

TEST_F(LocalNotificationsControllerTest, ADayLongNotificationMovesWithEachSession) {
    // The capture has to exist before Initialize, as the first message is logged there.
    LogCapture log;
    controller.Initialize();
    EXPECT_EQ(TimeOf(0), Launch.AddSeconds(86'400));
    EXPECT_EQ(TimeOf(1), Launch.AddSeconds(3'600));
    EXPECT_EQ(controller.internalCalls, 1);
    // The current session count arrives at once: each notification is cancelled and scheduled
    // again right away.
    EXPECT_EQ(service.calls, (std::vector<std::string>{
                                 "channel comeback", "cancel all",
                                 "schedule 101 on comeback 'A day' in 86400.000000", "cancel 101",
                                 "schedule 101 on comeback 'A day' in 86400.000000",
                                 "schedule 102 on comeback 'An hour' in 3600.000000", "cancel 102",
                                 "schedule 102 on comeback 'An hour' in 3600.000000"}));
    EXPECT_EQ(log.Messages(LogLevel::Information)[0],
              "Scheduling notification day at " + Launch.AddSeconds(86'400).ToString() + ".");

    // An hour later the new session pushes both times forward: the day reminder to 3,600 + 86,400
    // = 90,000 s after launch, the hour reminder to 3,600 + 3,600 = 7,200 s.
    time.SetFakeNow(Launch.AddSeconds(3'600));
    sessions.NewSession();
    EXPECT_EQ(TimeOf(0), Launch.AddSeconds(3'600 + 86'400));
    EXPECT_EQ(TimeOf(1), Launch.AddSeconds(7'200));
}

TEST_F(LocalNotificationsControllerTest, SwitchingOffCancelsAtOnceAndOnWaitsForTheNextSession) {
    controller.Initialize();
    // Drops the calls made by Initialize, so that the single cancel below is all that switching
    // off causes.
    service.calls.clear();
    LogCapture log;
    settings.Disallow("day");
    EXPECT_EQ(log.Messages(LogLevel::Information),
              (std::vector<std::string>{"Cancelling notification day."}));
    EXPECT_EQ(service.calls, (std::vector<std::string>{"cancel 101"}));
    EXPECT_FALSE(controller.ScheduledNotifications().contains(&config.ComeBackNotifications[0]));

    settings.Allow("day");
    // Allowing the id again leaves the reminder unscheduled; the next session start computes a new
    // time.
    EXPECT_FALSE(controller.ScheduledNotifications().contains(&config.ComeBackNotifications[0]));
    time.SetFakeNow(Launch.AddSeconds(60));
    sessions.NewSession();
    // Counted from the new session at 60 s, not from launch: 86,460 s in all.
    EXPECT_EQ(TimeOf(0), Launch.AddSeconds(60 + 86'400));
}

TEST_F(LocalNotificationsControllerTest, NothingIsScheduledWithoutPermission) {
    // Set before Initialize, because that is where the flags are first created.
    settings.allowedByDefault = false;
    controller.Initialize();
    sessions.NewSession();
    EXPECT_TRUE(controller.ScheduledNotifications().empty());
    // The channel and the initial clearing do not depend on permission, and the extra session adds
    // no call.
    EXPECT_EQ(service.calls, (std::vector<std::string>{"channel comeback", "cancel all"}));
}

TEST_F(LocalNotificationsControllerTest, DisposeStopsFollowingSessionsAndSettings) {
    controller.Initialize();
    controller.Dispose();
    // Cleared after Dispose, so the check covers later events and not what Dispose itself may
    // call.
    service.calls.clear();
    sessions.NewSession();
    // With a live controller this would cancel 102, and the session before it would reschedule
    // both reminders.
    settings.Disallow("hour");
    EXPECT_TRUE(service.calls.empty());
}

TEST_F(LocalNotificationsControllerTest, TheProtectedStepsRefuseMisuse) {
    // Initialize leaves day both scheduled and allowed, so the first refusal below comes from
    // scheduling it twice.
    controller.Initialize();
    const auto& day = config.ComeBackNotifications[0];
    EXPECT_THROW_MESSAGE(controller.ScheduleNotification(day, Launch),
                         Platform::InvalidOperationException,
                         "Notification day is already scheduled.");
    // Switching off already cancels the reminder, which gives the state the remaining checks need:
    // not scheduled and not allowed.
    settings.Disallow("day");
    EXPECT_THROW_MESSAGE(controller.CancelNotification(day), Platform::InvalidOperationException,
                         "Notification day is not scheduled.");
    EXPECT_THROW_MESSAGE(controller.ScheduleNotification(day, Launch),
                         Platform::InvalidOperationException, "Notification day is not allowed.");
    EXPECT_THROW_MESSAGE(controller.UpdateNotification(day, Launch),
                         Platform::InvalidOperationException, "Notification day is not allowed.");
}

// Over the desktop scheduler: the status table decides between send, update and resend.
TEST_F(LocalNotificationsControllerTest, TheSchedulerServiceSendsUpdatesAndResends) {
    Platform::Services::Testing::TempFolder folder;
    // Captured by reference in both lambdas, so assigning to it moves the scheduler's and the
    // service's time together. The controller still reads the fixture's fake clock, which stays at
    // Launch.
    DateTimeOffset wall = Launch;
    Platform::Kits::Notifications::LocalNotificationScheduler scheduler(
        Platform::Services::Files(), folder / "notifications.json", [&] { return wall; });
    SchedulerLocalNotificationService deviceService(scheduler, [&] { return wall; });
    // A second controller on the same fakes. The fixture's own one is not initialised in this
    // test, so the recording service takes no part.
    GameController onDevice{config, deviceService, time, sessions, settings};
    onDevice.Initialize();
    using Platform::Kits::Notifications::NotificationStatus;
    EXPECT_EQ(scheduler.CheckNotificationStatus(101), NotificationStatus::Scheduled);
    EXPECT_EQ(scheduler.Entries().at(101).Notification.FireTime, Launch.AddSeconds(86'400));
    EXPECT_EQ(scheduler.Entries().at(102).Notification.SmallIcon, "small_icon");
    EXPECT_EQ(scheduler.Channels().at(0).Importance, 3);

    // A notification received while the game runs is removed from the display at once.
    wall = Launch.AddSeconds(3'600);
    // The hour reminder falls due at exactly 3,600 s while the service is still listening; the day
    // reminder is not due yet.
    scheduler.Poll();
    EXPECT_EQ(scheduler.CheckNotificationStatus(102), NotificationStatus::Unknown);

    // A delivered one (left by a closed game) is removed and sent again.
    deviceService.Dispose();
    wall = Launch.AddSeconds(86'400);
    // The service was disposed beforehand and no longer listens; otherwise this delivery would be
    // removed from the display like the one above.
    scheduler.Poll();
    EXPECT_EQ(scheduler.CheckNotificationStatus(101), NotificationStatus::Delivered);
    // The id still has a delivered entry, so the service has to clear it and send afresh; the new
    // title shows that the entry was replaced.
    deviceService.ScheduleNotificationIn(101, "comeback", "Again", "", TimeSpan::FromSeconds(10));
    EXPECT_EQ(scheduler.CheckNotificationStatus(101), NotificationStatus::Scheduled);
    EXPECT_EQ(scheduler.Entries().at(101).Notification.Title, "Again");
    onDevice.Dispose();
}

// There is no result to compare: the test passes if none of the calls throws.
TEST(LocalNotificationServiceStub, DoesNothing) {
    LocalNotificationServiceStub stub;
    stub.RegisterChannel("a", "b", "c");
    stub.ScheduleNotificationIn(1, "a", "t", "x", TimeSpan::FromSeconds(1));
    stub.CancelScheduledNotification(1);
    stub.CancelAllScheduledNotifications();
}

}  // namespace
}  // namespace Qor::LocalNotifications::Canidate
