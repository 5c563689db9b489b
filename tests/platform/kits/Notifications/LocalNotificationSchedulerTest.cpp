/*
 * Checks a notification scheduler that keeps its channels and entries in a JSON file and delivers
 * due entries when it is polled. An entry goes from Scheduled to Delivered and is then removed,
 * and listeners hear of deliveries made by a poll. Time comes from a fixture field the tests move
 * by hand, so nothing waits. Opening a second scheduler over the same file plays a restart, which
 * also covers damaged files and entries that fell due in between.
 */
#include "platform/kits/Notifications/LocalNotificationScheduler.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"
#include "tests/platform/services/TempFolder.h"
#include "tests/support/Assertions.h"

namespace Qor::Platform::Kits::Notifications {
namespace {

using Services::Testing::ReadRaw;
using Services::Testing::TempFolder;
using Services::Testing::WriteRaw;

// A fixed instant that the tests count from, so results do not depend on the real clock.
const DateTimeOffset Start = DateTimeOffset::FromUnixTimeSeconds(1'800'000'000);

LocalNotification At(DateTimeOffset fireTime, std::string title = "Come back") {
    return LocalNotification{std::move(title), "Your heroes wait.", fireTime, "small_icon",
                             "large_icon"};
}

class LocalNotificationSchedulerTest : public ::testing::Test {
protected:
    // The clock lambda captures the fixture and reads its field on every call, so assigning to now
    // moves time for a scheduler that is already open. The scheduler must not outlive the fixture.
    std::unique_ptr<LocalNotificationScheduler> Open() {
        auto scheduler = std::make_unique<LocalNotificationScheduler>(Services::Files(), file,
                                                                      [this] { return now; });
        return scheduler;
    }
    // Sending on a channel that is not registered throws, so most tests need this one in place
    // first.
    std::unique_ptr<LocalNotificationScheduler> OpenWithChannel() {
        auto scheduler = Open();
        scheduler->RegisterChannel({"daily", "Daily", "Daily reminders"});
        return scheduler;
    }

    TempFolder folder;
    std::filesystem::path file = folder / "notifications.json";
    DateTimeOffset now = Start;
};

TEST_F(LocalNotificationSchedulerTest, StatusFollowsScheduleDeliveryAndRemoval) {
    auto scheduler = OpenWithChannel();
    std::vector<std::int32_t> received;
    scheduler->Subscribe([&](const ScheduledNotification& n) { received.push_back(n.Id); });

    EXPECT_EQ(scheduler->CheckNotificationStatus(7), NotificationStatus::Unknown);
    EXPECT_EQ(scheduler->SendNotification(At(Start.AddSeconds(60)), "daily", 7), 7);
    EXPECT_EQ(scheduler->CheckNotificationStatus(7), NotificationStatus::Scheduled);

    // Checks the boundary: at 59 seconds the entry is not yet due, at exactly 60 it is.
    now = Start.AddSeconds(59);
    scheduler->Poll();
    EXPECT_TRUE(received.empty());
    now = Start.AddSeconds(60);
    scheduler->Poll();
    EXPECT_EQ(received, (std::vector<std::int32_t>{7}));
    EXPECT_EQ(scheduler->CheckNotificationStatus(7), NotificationStatus::Delivered);
    // A delivered entry stays in the list but is not announced again by later polls.
    scheduler->Poll();
    EXPECT_EQ(received.size(), 1U);

    scheduler->RemoveDisplayedNotification(7);
    EXPECT_EQ(scheduler->CheckNotificationStatus(7), NotificationStatus::Unknown);
}

TEST_F(LocalNotificationSchedulerTest, DeliversDueEntriesInFireTimeOrder) {
    auto scheduler = OpenWithChannel();
    std::vector<std::int32_t> received;
    scheduler->Subscribe([&](const ScheduledNotification& n) { received.push_back(n.Id); });
    // Ids and fire times run in different orders on purpose. At 40 seconds entry 2 (due at 10)
    // comes before entry 1 (due at 30), and entry 3 (due at 90) keeps waiting.
    scheduler->SendNotification(At(Start.AddSeconds(30)), "daily", 1);
    scheduler->SendNotification(At(Start.AddSeconds(10)), "daily", 2);
    scheduler->SendNotification(At(Start.AddSeconds(90)), "daily", 3);
    now = Start.AddSeconds(40);
    scheduler->Poll();
    EXPECT_EQ(received, (std::vector<std::int32_t>{2, 1}));
    EXPECT_EQ(scheduler->CheckNotificationStatus(3), NotificationStatus::Scheduled);
}

TEST_F(LocalNotificationSchedulerTest, UpdateReplacesOnlyAScheduledEntry) {
    auto scheduler = OpenWithChannel();
    scheduler->RegisterChannel({"events", "Events", "Event news"});
    scheduler->SendNotification(At(Start.AddSeconds(10)), "daily", 1);
    scheduler->UpdateScheduledNotification(1, At(Start.AddSeconds(100), "Later"), "events");
    const auto& entry = scheduler->Entries().at(1);
    EXPECT_EQ(entry.Notification.Title, "Later");
    EXPECT_EQ(entry.ChannelId, "events");
    EXPECT_EQ(entry.Notification.FireTime, Start.AddSeconds(100));

    // Id 2 was never scheduled, and an update does not create an entry for it.
    scheduler->UpdateScheduledNotification(2, At(Start), "daily");
    EXPECT_EQ(scheduler->CheckNotificationStatus(2), NotificationStatus::Unknown);

    now = Start.AddSeconds(100);
    scheduler->Poll();
    // Entry 1 has been delivered by now, so the update is ignored without an error and the title
    // stays as it was.
    scheduler->UpdateScheduledNotification(1, At(Start.AddSeconds(500), "Ignored"), "daily");
    EXPECT_EQ(scheduler->Entries().at(1).Notification.Title, "Later");
}

TEST_F(LocalNotificationSchedulerTest, CancelAllKeepsDisplayedEntriesAndCancelOneRemovesAny) {
    auto scheduler = OpenWithChannel();
    scheduler->SendNotification(At(Start.AddSeconds(10)), "daily", 1);
    scheduler->SendNotification(At(Start.AddSeconds(100)), "daily", 2);
    scheduler->SendNotification(At(Start.AddSeconds(200)), "daily", 3);
    // At 20 seconds only entry 1 is due, which leaves one delivered and two scheduled entries to
    // tell the cancel calls apart.
    now = Start.AddSeconds(20);
    scheduler->Poll();
    scheduler->CancelNotification(3);
    EXPECT_EQ(scheduler->CheckNotificationStatus(3), NotificationStatus::Unknown);
    scheduler->CancelAllScheduledNotifications();
    EXPECT_EQ(scheduler->CheckNotificationStatus(1), NotificationStatus::Delivered);
    EXPECT_EQ(scheduler->CheckNotificationStatus(2), NotificationStatus::Unknown);
    // Cancelling by id removes a delivered entry too, whereas the cancel-all call above left it
    // alone.
    scheduler->CancelNotification(1);
    EXPECT_TRUE(scheduler->Entries().empty());
    scheduler->RemoveDisplayedNotification(42);  // nothing there: no error
}

TEST_F(LocalNotificationSchedulerTest, RefusesAnUnregisteredChannel) {
    auto scheduler = Open();
    EXPECT_THROW_MESSAGE(scheduler->SendNotification(At(Start), "nope", 1), ArgumentException,
                         "Channel 'nope' is not registered.");
    // The call is repeated to get hold of the exception object, whose parameter name the check
    // above does not cover.
    try {
        scheduler->SendNotification(At(Start), "nope", 1);
    } catch (const ArgumentException& error) {
        EXPECT_EQ(error.ParamName(), "channelId");
    }
    // Neither refused call left an entry behind.
    EXPECT_TRUE(scheduler->Entries().empty());
}

TEST_F(LocalNotificationSchedulerTest, EntriesAndChannelsSurviveARestart) {
    {
        auto scheduler = OpenWithChannel();
        scheduler->SendNotification(At(Start.AddSeconds(60)), "daily", 1);
        // ToOffset keeps the instant and changes only the local offset. Both have to survive the
        // file: the time still equals 3600 seconds after the start, and the offset reads 120
        // minutes.
        scheduler->SendNotification(At(Start.AddSeconds(3600).ToOffset(TimeSpan::FromHours(2))),
                                    "daily", 2);
    }
    auto scheduler = Open();
    ASSERT_EQ(scheduler->Channels().size(), 1U);
    EXPECT_EQ(scheduler->Channels()[0].Description, "Daily reminders");
    // No importance was given at registration, so this is the default, and it comes back from the
    // file along with the rest.
    EXPECT_EQ(scheduler->Channels()[0].Importance, 3);
    ASSERT_EQ(scheduler->Entries().size(), 2U);
    const auto& second = scheduler->Entries().at(2).Notification;
    EXPECT_EQ(second.FireTime, Start.AddSeconds(3600));
    EXPECT_EQ(second.FireTime.OffsetMinutes(), 120);
    EXPECT_EQ(second.SmallIcon, "small_icon");
    EXPECT_EQ(second.LargeIcon, "large_icon");
    EXPECT_EQ(scheduler->CheckNotificationStatus(1), NotificationStatus::Scheduled);
}

TEST_F(LocalNotificationSchedulerTest, EntriesDueWhileClosedCountAsDeliveredWithoutAnEvent) {
    {
        auto scheduler = OpenWithChannel();
        scheduler->SendNotification(At(Start.AddSeconds(60)), "daily", 1);
        scheduler->SendNotification(At(Start.AddSeconds(600)), "daily", 2);
    }
    // 120 seconds lies between the two fire times, so just the first entry fell due while no
    // scheduler was open.
    now = Start.AddSeconds(120);
    auto scheduler = Open();
    int received = 0;
    scheduler->Subscribe([&](const ScheduledNotification&) { ++received; });
    scheduler->Poll();
    // The listener was in place before the poll, so a count of 0 shows that the missed entry was
    // settled silently rather than announced late.
    EXPECT_EQ(received, 0);
    EXPECT_EQ(scheduler->CheckNotificationStatus(1), NotificationStatus::Delivered);
    EXPECT_EQ(scheduler->CheckNotificationStatus(2), NotificationStatus::Scheduled);
    // The delivery is written back: a third run sees it too.
    scheduler.reset();
    EXPECT_EQ(Open()->CheckNotificationStatus(1), NotificationStatus::Delivered);
}

// The parameter is the full text of the schedule file, placed there before the scheduler opens.
class DamagedScheduleFile : public LocalNotificationSchedulerTest,
                            public ::testing::WithParamInterface<const char*> {};

TEST_P(DamagedScheduleFile, IsKeptAsideWithAWarningAndTheSchedulerStartsEmpty) {
    WriteRaw(file, GetParam());
    LogCapture log;
    auto scheduler = Open();
    EXPECT_TRUE(scheduler->Entries().empty());
    EXPECT_TRUE(scheduler->Channels().empty());
    auto aside = file;
    aside += ".corrupt";
    // The damaged text is moved aside unchanged, so it can still be examined, and the original
    // path is free for a new file.
    EXPECT_EQ(ReadRaw(aside), GetParam());
    EXPECT_FALSE(std::filesystem::exists(file));
    const auto warnings = log.Messages(LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 1U);
    // Searching backwards from position 0 finds the text only at the very start, which makes this
    // a prefix check. What follows the colon is left open, since the cause differs from case to
    // case.
    EXPECT_EQ(warnings[0].rfind("Notification schedule '" + file.string() +
                                    "' is damaged and was kept aside as '" + aside.string() + "': ",
                                0),
              0U)
        << warnings[0];
    // The scheduler is usable afterwards and writes a new file.
    scheduler->RegisterChannel({"daily", "Daily", ""});
    scheduler->SendNotification(At(Start.AddSeconds(5)), "daily", 1);
    EXPECT_EQ(Open()->CheckNotificationStatus(1), NotificationStatus::Scheduled);
}

// The cases are text that is not JSON, an array at the top level, a version of 99, an entry whose
// id is a string and a channel whose id is a number. One bad element is enough to have the whole
// file refused.
INSTANTIATE_TEST_SUITE_P(
    Contents, DamagedScheduleFile,
    ::testing::Values("{not json", "[]", "{\"version\":99,\"channels\":[],\"entries\":[]}",
                      "{\"version\":1,\"channels\":[],\"entries\":[{\"id\":\"x\"}]}",
                      "{\"version\":1,\"channels\":[{\"id\":1}],\"entries\":[]}"));

TEST_F(LocalNotificationSchedulerTest, AFailedWriteMakesTheSchedulerUnavailable) {
    auto scheduler = OpenWithChannel();
    // With the folder gone the next save has to fail. The send call does not throw; the failure
    // shows as the status Unavailable and one error in the log.
    std::filesystem::remove_all(folder.Path());
    LogCapture log;
    scheduler->SendNotification(At(Start.AddSeconds(5)), "daily", 1);
    EXPECT_EQ(scheduler->CheckNotificationStatus(1), NotificationStatus::Unavailable);
    EXPECT_EQ(log.Messages(LogLevel::Error).size(), 1U);
    std::filesystem::create_directories(folder.Path());
    // Cancelling causes another save, which now succeeds and ends the unavailable state. The entry
    // is gone, so its status is Unknown.
    scheduler->CancelNotification(1);
    EXPECT_EQ(scheduler->CheckNotificationStatus(1), NotificationStatus::Unknown);
}

TEST_F(LocalNotificationSchedulerTest, AListenerMayUnsubscribeAndRemoveWhatItHears) {
    auto scheduler = OpenWithChannel();
    int heard = 0;
    int token = 0;
    // The token is captured by reference because Subscribe returns it only after the lambda
    // exists. While a poll is running, the listener removes the entry it hears about and its own
    // subscription, so Poll must cope with both collections changing under it.
    token = scheduler->Subscribe([&](const ScheduledNotification& n) {
        ++heard;
        scheduler->RemoveDisplayedNotification(n.Id);
        scheduler->Unsubscribe(token);
    });
    // A fire time equal to the current time is already due, so the next poll delivers both
    // entries.
    scheduler->SendNotification(At(Start), "daily", 1);
    scheduler->SendNotification(At(Start), "daily", 2);
    scheduler->Poll();
    EXPECT_EQ(heard, 2);  // both deliveries of that poll reach the listener
    EXPECT_EQ(scheduler->CheckNotificationStatus(1), NotificationStatus::Unknown);
    scheduler->SendNotification(At(Start), "daily", 3);
    scheduler->Poll();
    EXPECT_EQ(heard, 2);
    // An empty clock function is refused at construction, not at the first time it would be
    // called.
    EXPECT_THROW_MESSAGE(
        LocalNotificationScheduler(Services::Files(), file, LocalNotificationScheduler::Clock{}),
        ArgumentNullException, "Value cannot be null.");
}

}  // namespace
}  // namespace Qor::Platform::Kits::Notifications
