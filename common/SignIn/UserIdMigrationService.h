#pragma once
#include <memory>
#include <string>

#include "common/Initalizables/IInitializable.h"
#include "common/SignIn/ISignInService.h"
#include "platform/kits/Cloud/DocumentStore.h"
#include "platform/rx/CompositeDisposable.h"
#include "platform/rx/IDisposable.h"
#include "platform/rx/ReactiveProperty.h"

namespace Qor::Platform::Services {
class Preferences;
}

namespace Qor::SignIn {

// Records a change of the player's cloud user id from one account to another as the document
// "user-id-migrations"/{new id} with "previousUserId" = the old id (written whole, not awaited;
// a failure ends in the engine log and is not retried), so that a server can move the old
// account's data.
//
// The last id seen is kept in the stored preference "UserMigrationSavedId" (saved at once, the
// empty text included). From Initialize on, each id the sign-in service publishes (the current
// one at once) is compared with the one before it (the stored one for the first): only two
// different non-empty ids make a record. So A then B records B with A; A then A, nothing then B,
// and A then "" then B record nothing.
class UserIdMigrationService final : public IInitializable, public Platform::Rx::IDisposable {
public:
    static constexpr const char* SavedIdKey = "UserMigrationSavedId";

    UserIdMigrationService(Platform::Kits::Cloud::DocumentStore documentStore,
                           std::shared_ptr<ISignInService> signInService,
                           std::shared_ptr<Platform::Services::Preferences> preferences);

    void Initialize() override;
    void Dispose() override;

private:
    void OnUserIdChanged(const std::string& previous, const std::string& current);

    Platform::Kits::Cloud::DocumentStore documentStore;
    std::shared_ptr<ISignInService> signInService;
    std::shared_ptr<Platform::Services::Preferences> preferences;
    Platform::Rx::ReactiveProperty<std::string> userId;
    Platform::Rx::CompositeDisposable disposables;
    Platform::Kits::Cloud::CloudFields documentData;
};

}  // namespace Qor::SignIn
