/*
 * Covers the notification settings record in two steps: its binary form, and the controller that
 * keeps it in line with the live settings. That controller copies values from the settings into
 * the record and raises a signal when the record should be saved. It has to be initialised before
 * changes are signalled, and disposal cuts the link.
 */
#include "common/Notifications/NotificationSettingsSaveData.h"

#include <gtest/gtest.h>

#include <memory>

#include "common/Notifications/NotificationSettingsSaveDataController.h"
#include "platform/rx/ReactiveCollection.h"
#include "platform/rx/ReactiveProperty.h"
#include "platform/serialization/BinarySerializer.h"
#include "tests/platform/serialization/HexBytes.h"

namespace Qor::Notifications {
namespace {

namespace S = Platform::Serialization;
using Tests::Hex;
using Tests::HexText;

TEST(NotificationSettingsSaveDataLayout, RoundTripsEveryMemberInOrder) {
    NotificationSettingsSaveData record;
    record.DisallowedNotifications = {"events", "daily"};
    record.HasRequestedSystemPermission = true;
    // The two booleans differ on purpose, so a mix-up of their order in the bytes would show.
    const auto read = S::Deserialize<NotificationSettingsSaveData>(S::Serialize(record));
    EXPECT_EQ(read.DisallowedNotifications, (std::vector<std::string>{"events", "daily"}));
    EXPECT_TRUE(read.HasRequestedSystemPermission);
    EXPECT_FALSE(read.HasSystemPermission);
}

TEST(NotificationSettingsSaveDataLayout, MissingMembersKeepANewRecordsValues) {
    // The list reads as empty and both flags as false for a member marked with FF bytes, for a
    // record without members and for a member of size zero.
    for (const char* bytes : {"01 04 FF FF FF FF", "00", "01 00"}) {
        const auto read = S::Deserialize<NotificationSettingsSaveData>(Hex(bytes));
        EXPECT_TRUE(read.DisallowedNotifications.empty()) << bytes;
        EXPECT_FALSE(read.HasRequestedSystemPermission) << bytes;
        EXPECT_FALSE(read.HasSystemPermission) << bytes;
    }
}

// Starts with values unlike those of a new record, a requested flag of true and two disallowed
// ids, so the test can see that they were copied.
class FakeSettings final : public INotificationSettingsController {
public:
    Platform::Rx::IReadOnlyReactiveProperty<bool>& HasSystemPermission() override {
        return permission;
    }
    Platform::Rx::IReadOnlyReactiveProperty<bool>& HasRequestedSystemPermission() override {
        return requested;
    }
    Platform::Rx::IReadOnlyReactiveCollection<std::string>& DisallowedNotifications() override {
        return disallowed;
    }
    void RequestSystemPermission() override {}
    Platform::Rx::IReadOnlyReactiveProperty<bool>& IsNotificationAllowed(
        const std::string&) override {
        // The id plays no part in these tests, so the permission flag stands in for the answer.
        return permission;
    }
    void Allow(const std::string&) override {}
    void Disallow(const std::string&) override {}

    Platform::Rx::ReactiveProperty<bool> permission{false};
    Platform::Rx::ReactiveProperty<bool> requested{true};
    Platform::Rx::ReactiveCollection<std::string> disallowed{"a", "b"};
};

TEST(NotificationSettingsSaveDataController, CopiesAtOnceAndSavesEachChange) {
    auto record = std::make_shared<NotificationSettingsSaveData>();
    auto settings = std::make_shared<FakeSettings>();
    NotificationSettingsSaveDataController controller(record, settings);
    int saves = 0;
    // The subscription comes before Initialize so that the signal raised there is counted.
    auto subscription = controller.OnSaveDataChangedAsObservable().Subscribe(
        [&](const Platform::Rx::Unit&) { ++saves; });
    controller.Initialize();
    EXPECT_EQ(saves, 1);  // the copies before initialisation only copy
    EXPECT_EQ(record->DisallowedNotifications, (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(record->HasRequestedSystemPermission);
    EXPECT_FALSE(record->HasSystemPermission);

    // Removing "a" leaves "b" in the record and raises the second save; the permission change
    // below raises the third.
    settings->disallowed.RemoveAt(0);
    EXPECT_EQ(record->DisallowedNotifications, (std::vector<std::string>{"b"}));
    settings->permission.Set(true);
    EXPECT_TRUE(record->HasSystemPermission);
    EXPECT_EQ(saves, 3);

    controller.Dispose();
    EXPECT_FALSE(controller.IsInitialized());
    // A change after disposal must reach neither the record nor the save signal, so the list stays
    // at "b" and the count at 3.
    settings->disallowed.Add("c");
    EXPECT_EQ(record->DisallowedNotifications, (std::vector<std::string>{"b"}));
    EXPECT_EQ(saves, 3);
    subscription.Dispose();
}

}  // namespace
}  // namespace Qor::Notifications
