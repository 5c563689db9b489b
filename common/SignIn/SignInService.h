#pragma once
#include <memory>
#include <string>

#include "common/SignIn/ISignInService.h"
#include "platform/kits/Cloud/LocalCloud.h"
#include "platform/rx/ReactiveProperty.h"

namespace Qor::SignIn {

// The provider-neutral sign-in service over the cloud kit's authentication.
//
// UserId and IsAnonymousUser are copied from the kit's user whenever an operation changes the
// account (the id first, then the flag); equal values notify nobody; after a failed operation
// they keep the last values copied. At construction they are the kit's current user's, or "" and
// true when nobody is signed in.
//
// Account states: nobody, anonymous, provider. A provider sign-in that fails leaves the account
// as it was (the previous user stays signed in, no new anonymous account is made) and fails the
// call; SignInAutomatically falls back to an anonymous account only when nobody was signed in.
// Refusals: SignInWithAuthProvider and SignOutFromAuthProvider fail at the call; every other
// failure comes through the awaitable.
//
// Must be owned by a std::shared_ptr: a running operation keeps the service alive. Main thread
// only; nothing keeps two operations apart (the presenters hide their buttons while one runs).
class SignInService : public ISignInService, public std::enable_shared_from_this<SignInService> {
public:
    ~SignInService() override = default;

    Platform::Rx::IReadOnlyReactiveProperty<std::string>& UserId() override { return userId; }
    Platform::Rx::IReadOnlyReactiveProperty<bool>& IsAnonymousUser() override {
        return isAnonymousUser;
    }
    const std::set<std::string>& SupportedAuthProviders() const override = 0;

    Platform::Tasks::Task<void> SignInAutomatically() override;
    Platform::Tasks::Task<void> SignInWithAuthProvider(std::string authProvider) override;
    Platform::Tasks::Task<void> SignInAnonymously() override;
    Platform::Tasks::Task<void> SignOutFromAuthProvider() override;
    Platform::Tasks::Task<void> DeleteUser() override;

    bool EnableDebugLogging() const noexcept { return false; }

protected:
    SignInService(std::shared_ptr<Platform::Kits::Cloud::ICloudAuth> auth,
                  Platform::Kits::Cloud::DocumentStore documentStore);

    virtual Platform::Tasks::Task<bool> IsCurrentSignInStillValid();
    virtual Platform::Tasks::Task<void> SignInAutomaticallyWithDefaultAuthProvider() = 0;
    virtual Platform::Tasks::Task<void> SignInWithAuthProviderInternal(
        std::string authProvider) = 0;
    virtual Platform::Tasks::Task<void> HandleLinkException(std::exception_ptr linkException) = 0;
    virtual void OnSignOutFromAuthProvider() {}
    virtual Platform::Tasks::Task<void> ReauthenticateNonAnonymousUser();
    virtual void InternalDeleteUser() {}

    // Signs in with the credential: linked to the current anonymous user when asked, otherwise
    // a sign-in that replaces the current user once it succeeds. A failed sign-in keeps the
    // previous user and fails with the kit's error.
    Platform::Tasks::Task<void> SignInWithCredentials(Platform::Kits::Cloud::Credential credential,
                                                      bool tryLinkForCurrentUser);
    Platform::Tasks::Task<void> UnlinkFromAuthProvider(std::string providerId);

    void SetUserIdAndIsAnonymous(const Platform::Kits::Cloud::CloudUser& user);
    void CopyCurrentUser();
    void DebugLog(const std::string& line) const;

    const std::shared_ptr<Platform::Kits::Cloud::ICloudAuth>& Auth() const noexcept { return auth; }

private:
    static Platform::Tasks::Task<void> RunSignInAutomatically(std::shared_ptr<SignInService> self);
    static Platform::Tasks::Task<void> RunSignInAnonymously(std::shared_ptr<SignInService> self);
    static Platform::Tasks::Task<void> RunSignInWithCredentials(
        std::shared_ptr<SignInService> self, Platform::Kits::Cloud::Credential credential,
        bool tryLinkForCurrentUser);
    static Platform::Tasks::Task<void> RunUnlink(std::shared_ptr<SignInService> self,
                                                 std::string providerId);
    static Platform::Tasks::Task<void> RunDeleteUser(std::shared_ptr<SignInService> self);

    Platform::Rx::ReactiveProperty<std::string> userId;
    std::shared_ptr<Platform::Kits::Cloud::ICloudAuth> auth;
    Platform::Kits::Cloud::DocumentStore documentStore;
    Platform::Rx::ReactiveProperty<bool> isAnonymousUser;
};

// The sign-in service of the platform game service, its one provider. A provider sign-in asks
// the game service to authenticate, takes its server access code (a forced token refresh), and
// signs in with the cloud's credential made from it: an anonymous account on the device is
// replaced by the game-service account, never linked to it.
class AndroidSignInService final : public SignInService {
public:
    // Made with std::make_shared (see SignInService).
    AndroidSignInService(std::shared_ptr<Platform::Kits::Cloud::ICloudAuth> auth,
                         Platform::Kits::Cloud::DocumentStore documentStore,
                         std::shared_ptr<Platform::Kits::Cloud::IGameServiceClient> gameService);

    const std::set<std::string>& SupportedAuthProviders() const override {
        return supportedAuthProviders;
    }

protected:
    Platform::Tasks::Task<void> SignInAutomaticallyWithDefaultAuthProvider() override;
    Platform::Tasks::Task<void> SignInWithAuthProviderInternal(std::string authProvider) override;
    Platform::Tasks::Task<void> HandleLinkException(std::exception_ptr linkException) override;

private:
    static Platform::Tasks::Task<void> SignInWithPlatformGameService(
        std::shared_ptr<AndroidSignInService> self);
    static Platform::Tasks::Task<Platform::Kits::Cloud::Credential>
    GetPlatformGameServiceCredentials(
        std::shared_ptr<Platform::Kits::Cloud::IGameServiceClient> gameService);

    std::set<std::string> supportedAuthProviders;
    std::shared_ptr<Platform::Kits::Cloud::IGameServiceClient> gameService;
};

}  // namespace Qor::SignIn
