/*
 * Puts the banner on its node, then adds a component there whose shared pointer keeps the
 * scheduler valid for the Unsubscribe call in the banner's OnDestroy.
 */
#include "project/Presentation/Notifications/NotificationsOnScreen.h"

#include <utility>

#include "platform/engine/Engine.h"
#include "platform/engine/Node.h"
#include "platform/kits/Notifications/LocalNotificationScheduler.h"
#include "project/Presentation/Notifications/NotificationBanner.h"

namespace Qor::Falvenor::Presentation {

NotificationBanner& InstallNotificationBanner(
    Platform::Engine::Engine& engine,
    std::shared_ptr<Platform::Kits::Notifications::LocalNotificationScheduler> scheduler) {
    // The pointer must not be null here, and it is moved from only after this use.
    NotificationBanner& banner = NotificationBanner::Install(engine, *scheduler);
    // Components are freed only after every OnDestroy of their node has run.
    banner.GetNode().AddComponent<NotificationSchedulerKeeper>().scheduler = std::move(scheduler);
    return banner;
}

}  // namespace Qor::Falvenor::Presentation
