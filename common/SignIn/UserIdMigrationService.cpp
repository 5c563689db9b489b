/*
 * Passes the sign-in service's id through a local property and writes a migration record for each
 * pair of consecutive ids that the filter lets through. The property starts from the stored
 * preference, so a change of account between two runs of the program is noticed too. Initialize
 * makes both subscriptions and Dispose ends them.
 */
#include "common/SignIn/UserIdMigrationService.h"

#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"
#include "platform/rx/Operators.h"
#include "platform/services/Preferences.h"
#include "platform/tasks/Forget.h"

namespace Qor::SignIn {

// The parameter has been moved from by the time userId is built, so the member is read instead,
// which needs preferences declared before userId. It is tested for null there because the throwing
// checks run later, in the body.
UserIdMigrationService::UserIdMigrationService(
    Platform::Kits::Cloud::DocumentStore documentStore,
    std::shared_ptr<ISignInService> signInService,
    std::shared_ptr<Platform::Services::Preferences> preferences)
    : documentStore(std::move(documentStore)),
      signInService(std::move(signInService)),
      preferences(std::move(preferences)),
      userId(this->preferences ? this->preferences->GetString(SavedIdKey, "") : std::string()) {
    if (!this->signInService) throw Platform::ArgumentNullException("signInService");
    if (!this->preferences) throw Platform::ArgumentNullException("preferences");
}

void UserIdMigrationService::Initialize() {
    // The pairs are observed before the service is, since the service publishes its id at once.
    // With "A" stored and "B" signed in, the other order would put "B" in userId first and the
    // pair A, B would be lost.
    auto pairs = Platform::Rx::Where(
        Platform::Rx::Pairwise(userId), [](const Platform::Rx::Pair<std::string>& pair) {
            return !pair.previous.empty() && !pair.current.empty() && pair.previous != pair.current;
        });
    disposables.Add(pairs.Subscribe([this](const Platform::Rx::Pair<std::string>& pair) {
        OnUserIdChanged(pair.previous, pair.current);
    }));
    disposables.Add(signInService->UserId().Subscribe([this](const std::string& id) {
        userId.Set(id);
        preferences->SetString(SavedIdKey, id);
        preferences->Save();
    }));
}

void UserIdMigrationService::Dispose() { disposables.Dispose(); }

void UserIdMigrationService::OnUserIdChanged(const std::string& previous,
                                             const std::string& current) {
    Platform::Log::Information("User ID changed from " + previous + " to " + current +
                               ". Marking ids for migration...");
    documentData.Clear();
    documentData.Set("previousUserId", previous);
    // The store takes the fields now, so the next change may refill the map at once.
    Platform::Tasks::Forget(
        documentStore.Collection("user-id-migrations").Document(current).SetAsync(documentData));
}

}  // namespace Qor::SignIn
