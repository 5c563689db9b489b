/*
 * Copies a session provider's progress into the save record through subscriptions to its session
 * count, each stored value going through OnSaveDataChanged. The callbacks capture this, so Dispose
 * must end them before the controller goes away.
 */
#include "common/SessionManagement/Saving/SessionSaveDataController.h"

#include <utility>

#include "platform/core/Exceptions.h"

namespace Qor::SessionManagement {

SessionSaveDataController::SessionSaveDataController(
    std::shared_ptr<SessionSaveData> saveData, std::shared_ptr<ISessionProvider> sessionProvider,
    std::shared_ptr<TimeProviders::ITimeProvider> timeProvider)
    : SaveDataController(Platform::NotNull(std::move(saveData), "saveData")),
      sessionProvider(Platform::NotNull(std::move(sessionProvider), "sessionProvider")),
      timeProvider(Platform::NotNull(std::move(timeProvider), "timeProvider")) {}

void SessionSaveDataController::Initialize() {
    // Clearing first keeps a repeated Initialize from storing every count twice.
    subscriptions.Clear();
    auto& count = sessionProvider->SessionCount();
    subscriptions.Add(count.Subscribe([this](const std::int32_t& value) {
        OnSaveDataChanged(value, [this](std::int32_t v) { SaveData()->SessionCount = v; });
    }));
    // The current count arrives while subscribing, so this overwrites the saved last start at
    // once; whoever needs the old value must read it before Initialize.
    subscriptions.Add(count.Subscribe([this](const std::int32_t&) {
        OnSaveDataChanged(timeProvider->GetNowUTC(), [this](Platform::DateTimeOffset now) {
            SaveData()->LastSessionStartTimestamp = now;
        });
    }));
    // The minimum value means that no first start was stored, so later launches skip this.
    if (SaveData()->FirstSessionStartTimestamp == Platform::DateTimeOffset::MinValue) {
        OnSaveDataChanged(timeProvider->GetNowUTC(), [this](Platform::DateTimeOffset now) {
            SaveData()->FirstSessionStartTimestamp = now;
        });
    }
    SetIsInitialized(true);
}

void SessionSaveDataController::Dispose() {
    SetIsInitialized(false);
    subscriptions.Clear();
}

SessionSaveDataController::~SessionSaveDataController() = default;

}  // namespace Qor::SessionManagement
