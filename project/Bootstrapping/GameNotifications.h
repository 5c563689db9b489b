#pragma once
#include <deque>
#include <memory>
#include <vector>

#include "common/LocalNotifications/LocalNotificationsConfig.h"
#include "common/LocalNotifications/LocalNotificationsController.h"
#include "platform/rx/Disposable.h"
#include "project/Bootstrapping/BootstrapProjectInternal.h"

namespace Qor::Energy {
class IEnergySystem;
}
namespace Qor::Platform::Kits::Notifications {
class LocalNotificationScheduler;
}
namespace Qor::LiveOpsEvents {
class LiveOpsEventLocalActiveController;
}

namespace Qor::Falvenor::Bootstrapping {

// The game's local notifications: one channel ("game"); "idle-income-full" a come-back
// notification at the idle income's cap (IdleIncomeFeatures::MaxIdleTimeSeconds after the start of
// the latest session); "energy-full" when spent energy will have refilled to the maximum;
// "live-event-<id>" when the next window of a local live event begins.
struct GameNotificationsConfig final : LocalNotifications::LocalNotificationsConfig {
    GameNotificationsConfig();

    // The scheduler's file in the data folder.
    static constexpr const char* FileName = "notifications.json";
    static constexpr const char* ChannelId = "game";
    static constexpr const char* IdleIncomeFullId = "idle-income-full";
    static constexpr const char* EnergyFullId = "energy-full";
    static constexpr std::int32_t IdleIncomeFullNumericId = 1;
    static constexpr std::int32_t EnergyFullNumericId = 2;
    // Live event i (in the order given) is "live-event-<id>" with the platform id 100 + i.
    static constexpr const char* LiveEventIdPrefix = "live-event-";
    static constexpr std::int32_t FirstLiveEventNumericId = 100;

    LocalNotifications::NotificationConfig EnergyFull;
};

namespace Detail {
// What the game's notifications controller refers to, kept alive by it (made before its base).
struct GameNotificationsParts {
    std::shared_ptr<const GameNotificationsConfig> gameConfig;
    std::shared_ptr<LocalNotifications::ILocalNotificationService> gameService;
    std::shared_ptr<TimeProviders::ITimeProvider> clock;
    std::shared_ptr<SessionManagement::ISessionProvider> sessions;
    std::shared_ptr<Notifications::INotificationSettingsController> settings;
    std::shared_ptr<Qor::Energy::IEnergySystem> energy;
    std::vector<std::shared_ptr<LiveOpsEvents::LiveOpsEventLocalActiveController>> events;
};
}  // namespace Detail

// The game's notifications over the local notification service. Besides the come-back
// notifications of the configuration, it follows the energy (when the energy system is given):
// while energy is below its maximum and not infinite, "energy-full" is scheduled (or moved) to the
// moment the refills reach the maximum, and cancelled once energy is full; and it follows each
// given live event: while the event does not run and its next window begins later, its
// notification ("A live event has begun", "<title> is on now...") is scheduled for that moment.
// It keeps what it refers to alive. Main thread only.
class GameLocalNotificationsController final
    : private Detail::GameNotificationsParts,
      public LocalNotifications::Canidate::LocalNotificationsController {
public:
    GameLocalNotificationsController(
        std::shared_ptr<const GameNotificationsConfig> config,
        std::shared_ptr<LocalNotifications::ILocalNotificationService> service,
        std::shared_ptr<TimeProviders::ITimeProvider> timeProvider,
        std::shared_ptr<SessionManagement::ISessionProvider> sessionProvider,
        std::shared_ptr<Notifications::INotificationSettingsController> settingsController,
        std::shared_ptr<Qor::Energy::IEnergySystem> energySystem,
        std::vector<std::shared_ptr<LiveOpsEvents::LiveOpsEventLocalActiveController>> liveEvents =
            {});

protected:
    void InitializeInternal(Platform::Rx::CompositeDisposable& disposables) override;

private:
    void FollowEnergy();
    void FollowEvent(std::size_t index);

    const GameNotificationsConfig& game;
    // One record per live event (a deque: the records' addresses identify them).
    std::deque<LocalNotifications::NotificationConfig> eventNotifications;
};

// The install step "local notifications" over `scheduler` (which must outlive every run): a
// SchedulerLocalNotificationService over it and the ITimeProvider's local now, under its own
// type, and a GameLocalNotificationsController over GameNotificationsConfig, the service, the
// ITimeProvider, the ISessionProvider, the bound INotificationSettingsController and the
// IEnergySystem when one is bound, as ILocalNotificationsController. Needs the "notification
// settings" step.
BootstrapProjectInternal::ExtraInstallStep LocalNotificationsStep(
    std::shared_ptr<Platform::Kits::Notifications::LocalNotificationScheduler> scheduler);

}  // namespace Qor::Falvenor::Bootstrapping
