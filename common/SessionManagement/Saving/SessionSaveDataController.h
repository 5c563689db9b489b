#pragma once
#include <memory>

#include "common/Initalizables/IInitializable.h"
#include "common/Saving/SaveDataController.h"
#include "common/SessionManagement/ISessionProvider.h"
#include "common/SessionManagement/Saving/SessionSaveData.h"
#include "common/TimeProvider/ITimeProvider.h"
#include "platform/rx/CompositeDisposable.h"
#include "platform/rx/IDisposable.h"

namespace Qor::SessionManagement {

// Keeps a SessionSaveData up to date with a session provider.
//
// Initialize: every value of the session count (the current one at once, then each change) is
// written into SessionCount, and the time provider's UTC now into LastSessionStartTimestamp,
// each with a save; a record whose FirstSessionStartTimestamp still holds the minimum value gets
// the UTC now there (kept ever after); then the controller is initialised, which signals one
// change. The values arriving during Initialize are stored without a signal (Saving's
// SaveDataController signals only while initialised).
//
// Dispose marks it not initialised and ends the subscriptions.
class SessionSaveDataController final : public Saving::SaveDataController<SessionSaveData>,
                                        public IInitializable,
                                        public Platform::Rx::IDisposable {
public:
    // ArgumentNullException "saveData", "sessionProvider" or "timeProvider" for a missing one.
    SessionSaveDataController(std::shared_ptr<SessionSaveData> saveData,
                              std::shared_ptr<ISessionProvider> sessionProvider,
                              std::shared_ptr<TimeProviders::ITimeProvider> timeProvider);
    ~SessionSaveDataController() override;

    void Initialize() override;
    void Dispose() override;

    using SaveDataController::IsInitialized;
    using SaveDataController::SaveData;

private:
    std::shared_ptr<ISessionProvider> sessionProvider;
    std::shared_ptr<TimeProviders::ITimeProvider> timeProvider;
    Platform::Rx::CompositeDisposable subscriptions;
};

}  // namespace Qor::SessionManagement
