#include "project/Bootstrapping/GameNotifications.h"

#include <utility>

#include "common/Energy/IEnergySystem.h"
#include "common/LocalNotifications/ILocalNotificationService.h"
#include "common/LocalNotifications/ILocalNotificationsController.h"
#include "common/LocalNotifications/SchedulerLocalNotificationService.h"
#include "common/Notifications/INotificationSettingsController.h"
#include "common/SessionManagement/ISessionProvider.h"
#include "common/TimeProvider/ITimeProvider.h"
#include "platform/kits/Notifications/LocalNotificationScheduler.h"
#include "project/Bootstrapping/IdleIncomeFeatures.h"

namespace Qor::Falvenor::Bootstrapping {

GameNotificationsConfig::GameNotificationsConfig() {
    Channels.push_back({ChannelId, "Falvenor", "Your heroes' news while you are away"});
    LocalNotifications::ComeBackNotificationConfig idle;
    idle.Id = IdleIncomeFullId;
    idle.NumericId = IdleIncomeFullNumericId;
    idle.Channel = ChannelId;
    idle.Title = "Your vault is full";
    idle.Body = "Your heroes have earned all they can while you were away. Come and collect!";
    idle.ScheduleTimeInSeconds = static_cast<std::int32_t>(IdleIncomeFeatures::MaxIdleTimeSeconds);
    ComeBackNotifications.push_back(std::move(idle));
    EnergyFull.Id = EnergyFullId;
    EnergyFull.NumericId = EnergyFullNumericId;
    EnergyFull.Channel = ChannelId;
    EnergyFull.Title = "Energy is full";
    EnergyFull.Body = "Your heroes are rested and ready for the next battle.";
}

GameLocalNotificationsController::GameLocalNotificationsController(
    std::shared_ptr<const GameNotificationsConfig> config,
    std::shared_ptr<LocalNotifications::ILocalNotificationService> service,
    std::shared_ptr<TimeProviders::ITimeProvider> timeProvider,
    std::shared_ptr<SessionManagement::ISessionProvider> sessionProvider,
    std::shared_ptr<Notifications::INotificationSettingsController> settingsController,
    std::shared_ptr<Qor::Energy::IEnergySystem> energySystem)
    : Detail::GameNotificationsParts{std::move(config),
                                     std::move(service),
                                     std::move(timeProvider),
                                     std::move(sessionProvider),
                                     std::move(settingsController),
                                     std::move(energySystem)},
      LocalNotificationsController(*gameConfig, *gameService, *clock,
                                   *Detail::GameNotificationsParts::sessions,
                                   *Detail::GameNotificationsParts::settings),
      game(*gameConfig) {}

void GameLocalNotificationsController::InitializeInternal(
    Platform::Rx::CompositeDisposable& disposables) {
    if (!energy) return;
    disposables.Add(energy->Energy().Subscribe([this](const std::int32_t&) { FollowEnergy(); }));
    disposables.Add(energy->HasInfiniteEnergy().Subscribe([this](const bool&) { FollowEnergy(); }));
    disposables.Add(
        settings->IsNotificationAllowed(game.EnergyFull.Id).Subscribe([this](const bool&) {
            FollowEnergy();
        }));
}

void GameLocalNotificationsController::FollowEnergy() {
    const std::int32_t missing = energy->Config().MaxEnergy - energy->Energy().Value();
    if (missing <= 0 || energy->HasInfiniteEnergy().Value() || !IsAllowed(game.EnergyFull)) {
        TryCancelNotification(game.EnergyFull);
        return;
    }
    const Platform::TimeSpan untilFull =
        energy->GetTimeToNextRefill() +
        Platform::TimeSpan::FromTicks(energy->RefillDuration().Ticks() * (missing - 1));
    UpdateNotification(game.EnergyFull, clock->GetNowUTC() + untilFull);
}

BootstrapProjectInternal::ExtraInstallStep LocalNotificationsStep(
    std::shared_ptr<Platform::Kits::Notifications::LocalNotificationScheduler> scheduler) {
    return {
        "local notifications", [scheduler](BootstrapProjectInternal&,
                                           Qor::Bootstrapping::BootstrappingContainer& container) {
            const auto timeProvider = container.Get<TimeProviders::ITimeProvider>();
            const auto service =
                container.Bind<LocalNotifications::SchedulerLocalNotificationService>(
                    std::make_shared<LocalNotifications::SchedulerLocalNotificationService>(
                        *scheduler, [scheduler, timeProvider] { return timeProvider->GetNow(); }));
            std::shared_ptr<Qor::Energy::IEnergySystem> energy;
            if (container.HasValue<Qor::Energy::IEnergySystem>())
                energy = container.Get<Qor::Energy::IEnergySystem>();
            container.Bind<LocalNotifications::ILocalNotificationsController>(
                std::make_shared<GameLocalNotificationsController>(
                    std::make_shared<const GameNotificationsConfig>(), service, timeProvider,
                    container.Get<SessionManagement::ISessionProvider>(),
                    container.Get<Notifications::INotificationSettingsController>(),
                    std::move(energy)));
        }};
}

}  // namespace Qor::Falvenor::Bootstrapping
