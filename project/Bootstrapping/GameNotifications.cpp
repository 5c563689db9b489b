/*
 * Schedules the game's local notifications and keeps them in step with energy, live events and the
 * player's settings. LocalNotificationsStep gathers the services from the container and builds the
 * controller; its constructor prepares one notification per live event, and InitializeInternal
 * subscribes to everything that can change a schedule. Each signal leads to FollowEnergy or
 * FollowEvent, which ignore the signalled value, read the current state again and either schedule
 * or cancel. The events and their notifications share an index, so the two lists must stay the
 * same length and order.
 */
#include "project/Bootstrapping/GameNotifications.h"

#include <utility>

#include "common/Energy/IEnergySystem.h"
#include "common/LiveOpsEvents/ILiveOpsEventActiveController.h"
#include "common/LiveOpsEvents/ILiveOpsEventController.h"
#include "common/LiveOpsEvents/LiveOpsEventLocalActiveController.h"
#include "common/LocalNotifications/ILocalNotificationService.h"
#include "common/LocalNotifications/ILocalNotificationsController.h"
#include "common/LocalNotifications/SchedulerLocalNotificationService.h"
#include "common/Notifications/INotificationSettingsController.h"
#include "common/SessionManagement/ISessionProvider.h"
#include "common/TimeProvider/ITimeProvider.h"
#include "platform/kits/Notifications/LocalNotificationScheduler.h"
#include "project/Bootstrapping/IdleIncomeFeatures.h"

namespace Qor::Falvenor::Bootstrapping {

namespace {

// The bound live events that run on a local schedule, in binding order.
std::vector<std::shared_ptr<LiveOpsEvents::LiveOpsEventLocalActiveController>> LocalEvents(
    const Qor::Bootstrapping::BootstrappingContainer& container) {
    // Events of another controller type are left out, as the code below needs the start time and
    // restart cycle of a local schedule.
    std::vector<std::shared_ptr<LiveOpsEvents::LiveOpsEventLocalActiveController>> local;
    for (const auto& event : container.GetAll<LiveOpsEvents::ILiveOpsEventActiveController>())
        if (auto schedule =
                std::dynamic_pointer_cast<LiveOpsEvents::LiveOpsEventLocalActiveController>(event))
            local.push_back(std::move(schedule));
    return local;
}

}  // namespace

// Fills in the fixed texts and ids. The idle notification has a fixed delay, taken from the
// longest idle time that earns income, so changing that limit moves the notification too. The
// energy one has no delay here because FollowEnergy works out its moment from the current energy.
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

// The parts must be constructed before the controller base, which receives references to the
// objects they hold. The parameters have been moved from by then, so everything after the parts
// reads the members instead.
GameLocalNotificationsController::GameLocalNotificationsController(
    std::shared_ptr<const GameNotificationsConfig> config,
    std::shared_ptr<LocalNotifications::ILocalNotificationService> service,
    std::shared_ptr<TimeProviders::ITimeProvider> timeProvider,
    std::shared_ptr<SessionManagement::ISessionProvider> sessionProvider,
    std::shared_ptr<Notifications::INotificationSettingsController> settingsController,
    std::shared_ptr<Qor::Energy::IEnergySystem> energySystem,
    std::vector<std::shared_ptr<LiveOpsEvents::LiveOpsEventLocalActiveController>> liveEvents)
    : Detail::GameNotificationsParts{std::move(config),
                                     std::move(service),
                                     std::move(timeProvider),
                                     std::move(sessionProvider),
                                     std::move(settingsController),
                                     std::move(energySystem),
                                     std::move(liveEvents)},
      LocalNotificationsController(*gameConfig, *gameService, *clock,
                                   *Detail::GameNotificationsParts::sessions,
                                   *Detail::GameNotificationsParts::settings),
      game(*gameConfig) {
    // All the notifications are made here, before any is scheduled. Schedules are looked up by a
    // notification's address, so the vector must not grow or be reordered afterwards.
    for (std::size_t i = 0; i < events.size(); ++i) {
        const auto& event = events[i];
        LocalNotifications::NotificationConfig notification;
        notification.Id = GameNotificationsConfig::LiveEventIdPrefix + event->Config().Id;
        // The number depends on the position in binding order: the third event gets the first
        // number plus 2. Binding the events in another order gives them other numbers.
        notification.NumericId =
            GameNotificationsConfig::FirstLiveEventNumericId + static_cast<std::int32_t>(i);
        notification.Channel = GameNotificationsConfig::ChannelId;
        notification.Title = "A live event has begun";
        // An event without a title is announced by its id, so the body never starts with an empty
        // name.
        const std::string title = event->Title().empty() ? event->Config().Id : event->Title();
        notification.Body = title + " is on now. Come and play!";
        eventNotifications.push_back(std::move(notification));
    }
}

// The subscriptions capture this controller as a plain pointer, so the disposables must be
// released before it is destroyed.
void GameLocalNotificationsController::InitializeInternal(
    Platform::Rx::CompositeDisposable& disposables) {
    for (std::size_t i = 0; i < events.size(); ++i) {
        disposables.Add(
            events[i]->IsActive().Subscribe([this, i](const bool&) { FollowEvent(i); }));
        // A new cycle brings a new start time even when the active flag does not change, so it
        // needs a subscription of its own.
        disposables.Add(events[i]->CurrentRestartCycleIndex().Subscribe(
            [this, i](const std::int32_t&) { FollowEvent(i); }));
        disposables.Add(settings->IsNotificationAllowed(eventNotifications[i].Id)
                            .Subscribe([this, i](const bool&) { FollowEvent(i); }));
    }
    // Without an energy system only the live events are followed. This return also guarantees that
    // FollowEnergy, which dereferences the pointer unchecked, is never subscribed with a null one.
    if (!energy) return;
    disposables.Add(energy->Energy().Subscribe([this](const std::int32_t&) { FollowEnergy(); }));
    disposables.Add(energy->HasInfiniteEnergy().Subscribe([this](const bool&) { FollowEnergy(); }));
    disposables.Add(
        settings->IsNotificationAllowed(game.EnergyFull.Id).Subscribe([this](const bool&) {
            FollowEnergy();
        }));
}

void GameLocalNotificationsController::FollowEnergy() {
    // Zero when the energy is full and negative when it is above the maximum; both cancel the
    // notification below.
    const std::int32_t missing = energy->Config().MaxEnergy - energy->Energy().Value();
    if (missing <= 0 || energy->HasInfiniteEnergy().Value() || !IsAllowed(game.EnergyFull)) {
        TryCancelNotification(game.EnergyFull);
        return;
    }
    // The refill under way counts with its remaining time, the others with their full length. With
    // 27 of 30 energy, 4 minutes to the next point and 10 minutes per point, 3 are missing: 4 + 10
    // * 2 = 24 minutes. The early return above keeps the factor from going below zero.
    const Platform::TimeSpan untilFull =
        energy->GetTimeToNextRefill() +
        Platform::TimeSpan::FromTicks(energy->RefillDuration().Ticks() * (missing - 1));
    UpdateNotification(game.EnergyFull, clock->GetNowUTC() + untilFull);
}

void GameLocalNotificationsController::FollowEvent(std::size_t index) {
    const auto& event = events[index];
    const LocalNotifications::NotificationConfig& notification = eventNotifications[index];
    const Platform::DateTimeOffset start = event->CurrentStartTime();
    // A start that is now or past is cancelled, not scheduled, so an event already running is not
    // announced late.
    if (event->IsActive().Value() || start <= clock->GetNowUTC() || !IsAllowed(notification)) {
        TryCancelNotification(notification);
        return;
    }
    // Several signals can arrive for one unchanged start, and this leaves the existing schedule
    // alone. A different start, such as that of the next cycle, goes on to be scheduled.
    const auto scheduled = ScheduledNotifications().find(&notification);
    if (scheduled != ScheduledNotifications().end() && scheduled->second == start) return;
    UpdateNotification(notification, start);
}

// The scheduler must not be null, because the step dereferences it when it runs. The step must
// also run after the live events and the energy system are bound, since it looks them up once.
BootstrapProjectInternal::ExtraInstallStep LocalNotificationsStep(
    std::shared_ptr<Platform::Kits::Notifications::LocalNotificationScheduler> scheduler) {
    return {
        "local notifications", [scheduler](BootstrapProjectInternal&,
                                           Qor::Bootstrapping::BootstrappingContainer& container) {
            const auto timeProvider = container.Get<TimeProviders::ITimeProvider>();
            // The service is given the dereferenced scheduler, while the clock callback also
            // captures the shared pointer, which keeps the scheduler alive as long as the callback
            // exists.
            const auto service =
                container.Bind<LocalNotifications::SchedulerLocalNotificationService>(
                    std::make_shared<LocalNotifications::SchedulerLocalNotificationService>(
                        *scheduler, [scheduler, timeProvider] { return timeProvider->GetNow(); }));
            // Energy is the one optional part; the other lookups below expect their service to be
            // bound.
            std::shared_ptr<Qor::Energy::IEnergySystem> energy;
            if (container.HasValue<Qor::Energy::IEnergySystem>())
                energy = container.Get<Qor::Energy::IEnergySystem>();
            container.Bind<LocalNotifications::ILocalNotificationsController>(
                std::make_shared<GameLocalNotificationsController>(
                    std::make_shared<const GameNotificationsConfig>(), service, timeProvider,
                    container.Get<SessionManagement::ISessionProvider>(),
                    container.Get<Notifications::INotificationSettingsController>(),
                    std::move(energy), LocalEvents(container)));
        }};
}

}  // namespace Qor::Falvenor::Bootstrapping
