/*
 * Lets callers schedule and cancel notifications without knowing the platform. The channel id
 * given to RegisterChannel is the one ScheduleNotificationIn names, and the numeric id given there
 * is the handle for cancelling. With the stub the same calls are accepted and dropped, so callers
 * need no platform check.
 */
#pragma once
#include <cstdint>
#include <string>

#include "platform/core/TimeSpan.h"

namespace Qor::LocalNotifications {

// The device's scheduling of local notifications.
class ILocalNotificationService {
public:
    virtual ~ILocalNotificationService() = default;
    virtual void RegisterChannel(const std::string& id, const std::string& name,
                                 const std::string& description) = 0;
    // Takes a delay counted from the call, not a clock time, so a caller holding a due time
    // subtracts the current time first.
    virtual void ScheduleNotificationIn(std::int32_t id, const std::string& channelId,
                                        const std::string& title, const std::string& text,
                                        Platform::TimeSpan timeUntilFire) = 0;
    virtual void CancelScheduledNotification(std::int32_t id) = 0;
    virtual void CancelAllScheduledNotifications() = 0;
};

// The service of platforms without local notifications: every call does nothing.
class LocalNotificationServiceStub final : public ILocalNotificationService {
public:
    void RegisterChannel(const std::string&, const std::string&, const std::string&) override {}
    void ScheduleNotificationIn(std::int32_t, const std::string&, const std::string&,
                                const std::string&, Platform::TimeSpan) override {}
    void CancelScheduledNotification(std::int32_t) override {}
    void CancelAllScheduledNotifications() override {}
};

}  // namespace Qor::LocalNotifications
