/*
 * Copies the sign-in service's user id to a shared property at construction, and from Initialize
 * on to that property and two optional setters.
 */
#include "common/SignIn/UserIdUpdateService.h"

#include "platform/core/Exceptions.h"

namespace Qor::SignIn {

UserIdUpdateService::UserIdUpdateService(
    std::shared_ptr<Platform::Rx::IReactiveProperty<std::string>> userId,
    std::shared_ptr<ISignInService> signInService, UserIdSetter crashReporterUserId,
    UserIdSetter analyticsUserId)
    : userId(std::move(userId)),
      signInService(std::move(signInService)),
      crashReporterUserId(std::move(crashReporterUserId)),
      analyticsUserId(std::move(analyticsUserId)) {
    // An empty setter is accepted and skipped at each call; these two pointers are used
    // unconditionally.
    if (!this->userId) throw Platform::ArgumentNullException("userId");
    if (!this->signInService) throw Platform::ArgumentNullException("signInService");
    this->userId->Set(this->signInService->UserId().Value());
}

void UserIdUpdateService::Initialize() {
    userIdSubscription = signInService->UserId().Subscribe([this](const std::string& id) {
        userId->Set(id);
        // Read again because observers of the shared property have just run: if one of them
        // changed the account, the setters get the id held now.
        const auto& current = signInService->UserId().Value();
        if (crashReporterUserId) crashReporterUserId(current);
        if (analyticsUserId) analyticsUserId(current);
    });
}

void UserIdUpdateService::Dispose() { userIdSubscription.Dispose(); }

}  // namespace Qor::SignIn
