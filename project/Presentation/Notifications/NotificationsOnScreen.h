#pragma once
#include <memory>

#include "platform/engine/Component.h"

namespace Qor::Platform::Engine {
class Engine;
}
namespace Qor::Platform::Kits::Notifications {
class LocalNotificationScheduler;
}

namespace Qor::Falvenor::Presentation {

class NotificationBanner;

// Keeps a local notification scheduler alive for as long as the node it is on, so that the banner
// beside it (which listens to the scheduler until it is destroyed) never outlives it.
class NotificationSchedulerKeeper final : public Platform::Engine::Component {
public:
    std::shared_ptr<Platform::Kits::Notifications::LocalNotificationScheduler> scheduler;
};

// The banner of the local notifications in the engine's persistent scene
// (NotificationBanner::Install) over `scheduler`, which its node keeps alive until the banner has
// gone, even when the engine outlives whoever made the scheduler.
NotificationBanner& InstallNotificationBanner(
    Platform::Engine::Engine& engine,
    std::shared_ptr<Platform::Kits::Notifications::LocalNotificationScheduler> scheduler);

}  // namespace Qor::Falvenor::Presentation
