/*
 * Signs the player in and out of the cloud account, deletes it, and publishes the user's id and
 * anonymous flag in two observable properties. The auth object decides who is signed in; the
 * properties are copied from its current user or from a sign-in's result. The base class holds the
 * shared flows, and the Android class fetches a credential and hands it back to
 * SignInWithCredentials. Signing out and deleting both end with a new anonymous sign-in. The
 * coroutines keep the service alive through a shared pointer to it, so a shared_ptr has to own the
 * service.
 */
#include "common/SignIn/SignInService.h"

#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/tasks/CompletionSource.h"

namespace Qor::SignIn {

using Platform::AggregateException;
using Platform::Exception;
using Platform::InvalidOperationException;
using Platform::Kits::Cloud::AccountLinkException;
using Platform::Kits::Cloud::CloudUser;
using Platform::Kits::Cloud::Credential;
using Platform::Tasks::Task;

namespace {

std::string Flag(bool value) { return value ? "True" : "False"; }

// The first account-link error among the aggregate's errors, nested aggregates flattened.
std::exception_ptr FirstLinkError(const AggregateException& aggregate) {
    // Searches depth first in list order: for a timeout, an aggregate holding link error A, and
    // link error B, the result is A. Rethrowing is how the type of a stored error is tested;
    // errors of other types are passed over.
    for (const auto& inner : aggregate.InnerExceptions()) {
        try {
            std::rethrow_exception(inner);
        } catch (const AccountLinkException&) {
            return inner;
        } catch (const AggregateException& nested) {
            if (auto found = FirstLinkError(nested)) return found;
        } catch (...) {
        }
    }
    return nullptr;
}

}  // namespace

// Starts with an empty id and the anonymous flag true, then takes over the auth's current user
// when there is one. The parameter auth has been moved from and hides the member of the same name,
// so the body has to go through this->auth.
SignInService::SignInService(std::shared_ptr<Platform::Kits::Cloud::ICloudAuth> auth,
                             Platform::Kits::Cloud::DocumentStore documentStore)
    : userId(std::string()),
      auth(std::move(auth)),
      documentStore(std::move(documentStore)),
      isAnonymousUser(true) {
    if (!this->auth) throw Platform::ArgumentNullException("auth");
    if (auto user = this->auth->CurrentUser()) {
        userId.Set(user->UserId);
        isAnonymousUser.Set(user->IsAnonymous);
    }
    DebugLog("SignInService.Constructor | UserId: " + userId.Value() +
             ", IsAnonymous: " + Flag(isAnonymousUser.Value()));
}

// The id is set first, so code reacting to the anonymous flag already finds the new user's id.
void SignInService::SetUserIdAndIsAnonymous(const CloudUser& user) {
    userId.Set(user.UserId);
    isAnonymousUser.Set(user.IsAnonymous);
}

// Without a current user the published values stay as they were; they are not reset to empty.
void SignInService::CopyCurrentUser() {
    if (auto user = auth->CurrentUser()) SetUserIdAndIsAnonymous(*user);
}

void SignInService::DebugLog(const std::string& line) const {
    if (EnableDebugLogging()) Platform::Log::Information(line);
}

// Compares the auth's current user with the published id. RunSignInAutomatically has just copied
// that id, so there the answer is false if the user has changed or gone in between.
Task<bool> SignInService::IsCurrentSignInStillValid() {
    auto user = auth->CurrentUser();
    return Platform::Tasks::FromResult(user.has_value() && user->UserId == userId.Value());
}

Task<void> SignInService::ReauthenticateNonAnonymousUser() {
    return Platform::Tasks::CompletedTask();
}

Task<void> SignInService::SignInAutomatically() {
    return RunSignInAutomatically(shared_from_this());
}

// Tries three things in turn: keeping a user who is already signed in and not anonymous, the
// default provider, and an anonymous account. The first success ends the search.
Task<void> SignInService::RunSignInAutomatically(std::shared_ptr<SignInService> self) {
    self->DebugLog("SignInService.SignInAutomatically");
    auto user = self->auth->CurrentUser();
    if (user) self->SetUserIdAndIsAnonymous(*user);
    if (user && !user->IsAnonymous) {
        auto validity = self->IsCurrentSignInStillValid();
        if (co_await validity) {
            self->DebugLog(
                "SignInService.SignInAutomatically - Non Anon User already signed in. UserId: " +
                self->userId.Value() + ", IsAnonymous: " + Flag(self->isAnonymousUser.Value()));
            co_return;
        }
    }
    // Settled before the provider attempt, because SignInAnonymously refuses while a user exists.
    // With no user, a provider failure leads on to the anonymous sign-in; with an anonymous user
    // already present, it is wrapped in an exception and thrown.
    bool anonymousAllowed = !self->auth->CurrentUser().has_value();
    std::exception_ptr providerFailure;
    try {
        auto provider = self->SignInAutomaticallyWithDefaultAuthProvider();
        co_await provider;
        self->CopyCurrentUser();
        co_return;
    } catch (...) {
        // Kept for later, because C++ allows no co_await inside a catch handler and the anonymous
        // attempt has to be awaited.
        providerFailure = std::current_exception();
    }
    Platform::Log::Error(
        Platform::Format("Failed to automatically sign in with default auth provider: {0}, trying "
                         "automatic anonymous sign in.",
                         Platform::MessageOf(providerFailure)));
    if (!anonymousAllowed)
        throw Exception(
            "SignInService.SignInAutomatically: Failed to sign in with default auth provider and "
            "anonymous sign-in is "
            "not allowed.",
            providerFailure);
    std::exception_ptr anonymousFailure;
    try {
        auto anonymous = self->SignInAnonymously();
        co_await anonymous;
        self->CopyCurrentUser();
        co_return;
    } catch (...) {
        anonymousFailure = std::current_exception();
    }
    throw AggregateException({providerFailure, anonymousFailure},
                             "Failed to sign in automatically.");
}

// Not a coroutine, so both checks throw straight to the caller instead of failing the task. An
// anonymous user passes the second check and may still move to a provider account.
Task<void> SignInService::SignInWithAuthProvider(std::string authProvider) {
    DebugLog("SignInService.SignInWithAuthProvider");
    if (!SupportedAuthProviders().contains(authProvider))
        throw Platform::ArgumentException("Auth provider " + authProvider + " is not supported.");
    if (auto user = auth->CurrentUser(); user && !user->IsAnonymous)
        throw InvalidOperationException(
            "Already signed in non anonymously. Cannot sign in with another provider.");
    return SignInWithAuthProviderInternal(std::move(authProvider));
}

Task<void> SignInService::SignInAnonymously() { return RunSignInAnonymously(shared_from_this()); }

// Refuses whenever the auth has a user, an anonymous one included, so a caller that has one must
// sign out or delete it first.
Task<void> SignInService::RunSignInAnonymously(std::shared_ptr<SignInService> self) {
    self->DebugLog("SignInService.SignInAnonymously");
    if (self->auth->CurrentUser())
        throw InvalidOperationException("Already signed in. Cannot sign in anonymously again.");
    auto signIn = self->auth->SignInAnonymouslyAsync();
    auto user = co_await signIn;
    self->SetUserIdAndIsAnonymous(user);
    self->DebugLog("SignInService.SignInAnonymously success - UserId: " + self->userId.Value() +
                   ", IsAnonymous: " + Flag(self->isAnonymousUser.Value()));
}

Task<void> SignInService::SignOutFromAuthProvider() {
    DebugLog("SignInService.SignOutFromAuthProvider");
    auto user = auth->CurrentUser();
    if (!user) throw InvalidOperationException("Cannot sign out, with no user is signed in!");
    if (user->IsAnonymous)
        throw InvalidOperationException("Cannot sign out, if user is anonymous!");
    // Has to come before SignInAnonymously, which fails while the auth still has a user.
    auth->SignOut();
    OnSignOutFromAuthProvider();
    return SignInAnonymously();
}

Task<void> SignInService::SignInWithCredentials(Credential credential, bool tryLinkForCurrentUser) {
    return RunSignInWithCredentials(shared_from_this(), std::move(credential),
                                    tryLinkForCurrentUser);
}

// With no current user this goes straight to the credential sign-in. An anonymous user is linked
// to the credential if the caller asks for it, which keeps the account; otherwise the sign-in
// replaces that user. A user who is not anonymous is rejected.
Task<void> SignInService::RunSignInWithCredentials(std::shared_ptr<SignInService> self,
                                                   Credential credential,
                                                   bool tryLinkForCurrentUser) {
    self->DebugLog("SignInService.SignInWithCredentials");
    auto current = self->auth->CurrentUser();
    if (current && !current->IsAnonymous)
        throw Exception("User is already signed in with a non anonymous account!");
    if (current && tryLinkForCurrentUser) {
        std::exception_ptr linkFailure;
        try {
            // The credential is not moved here, because the sign-in at the end may still need it
            // after a failed link.
            auto link = self->auth->LinkWithCredentialAsync(credential);
            auto linked = co_await link;
            self->SetUserIdAndIsAnonymous(linked);
            co_return;
        } catch (...) {
            linkFailure = std::current_exception();
        }
        // Sorts the failure by type: a link error is used as it is, an aggregate is searched for
        // one, and other errors leave linkError null. The exceptions thrown below carry the
        // original failure as their cause.
        std::exception_ptr linkError;
        bool aggregate = false;
        try {
            std::rethrow_exception(linkFailure);
        } catch (const AccountLinkException&) {
            linkError = linkFailure;
        } catch (const AggregateException& error) {
            aggregate = true;
            linkError = FirstLinkError(error);
        } catch (...) {
        }
        if (aggregate) {
            if (!linkError)
                throw Exception(
                    "SignInService.SignInWithCredentials: AggregateException with no account-link "
                    "exception",
                    linkFailure);
            auto handling = self->HandleLinkException(linkError);
            co_await handling;
            co_return;
        }
        if (!linkError)
            throw Exception(
                "SignInService.SignInWithCredentials: Uncaught exception during linking",
                linkFailure);
        auto handling = self->HandleLinkException(linkError);
        co_await handling;
    }
    // The sign-in replaces the current (anonymous) user only when it succeeds; a failure leaves
    // the account as it was and fails the call, so no account is left behind and no failure
    // passes for a success.
    auto signIn = self->auth->SignInWithCredentialAsync(std::move(credential));
    auto user = co_await signIn;
    self->SetUserIdAndIsAnonymous(user);
    self->DebugLog("SignInService.SignInWithCredentials success - UserId: " + self->userId.Value() +
                   ", IsAnonymous: " + Flag(self->isAnonymousUser.Value()));
}

Task<void> SignInService::UnlinkFromAuthProvider(std::string providerId) {
    return RunUnlink(shared_from_this(), std::move(providerId));
}

Task<void> SignInService::RunUnlink(std::shared_ptr<SignInService> self, std::string providerId) {
    auto user = self->auth->CurrentUser();
    if (!user) throw InvalidOperationException("Cannot unlink account that is not signed in!");
    if (user->IsAnonymous) throw InvalidOperationException("Cannot unlink anonymous user!");
    auto unlink = self->auth->UnlinkAsync(std::move(providerId));
    co_await unlink;
}

Task<void> SignInService::DeleteUser() { return RunDeleteUser(shared_from_this()); }

// An error ends the sequence at its step, and the earlier steps stand: if the second of two
// providers cannot be unlinked, the first is already unlinked while the cloud save and the account
// still exist.
Task<void> SignInService::RunDeleteUser(std::shared_ptr<SignInService> self) {
    self->DebugLog("SignInService.DeleteUser");
    auto user = self->auth->CurrentUser();
    if (!user) throw InvalidOperationException("Cannot unlink account that is not signed in!");
    if (user->IsAnonymous) throw InvalidOperationException("Cannot delete anonymous user!");
    auto reauthentication = self->ReauthenticateNonAnonymousUser();
    co_await reauthentication;
    // Walks the provider list read at the start, one unlink at a time; the next begins when the
    // previous one has finished.
    for (const auto& provider : user->ProviderData) {
        auto unlink = self->UnlinkFromAuthProvider(provider.ProviderId);
        co_await unlink;
    }
    auto cloudSave =
        self->documentStore.Collection("cloud-saves").Document(user->UserId).DeleteAsync();
    co_await cloudSave;
    auto deletion = self->auth->DeleteCurrentUserAsync();
    co_await deletion;
    self->InternalDeleteUser();
    // Follows the deletion because it needs an auth without a user; it also publishes the new
    // anonymous id.
    auto anonymous = self->SignInAnonymously();
    co_await anonymous;
}

// --- AndroidSignInService ---

AndroidSignInService::AndroidSignInService(
    std::shared_ptr<Platform::Kits::Cloud::ICloudAuth> auth,
    Platform::Kits::Cloud::DocumentStore documentStore,
    std::shared_ptr<Platform::Kits::Cloud::IGameServiceClient> gameService)
    : SignInService(std::move(auth), std::move(documentStore)),
      supportedAuthProviders{std::string(Platform::Kits::Cloud::GameServiceProviderId)},
      gameService(std::move(gameService)) {
    if (!this->gameService) throw Platform::ArgumentNullException("gameService");
}

// Goes to the internal function directly, past the checks of SignInWithAuthProvider. A user who is
// not anonymous is still refused later, in RunSignInWithCredentials.
Task<void> AndroidSignInService::SignInAutomaticallyWithDefaultAuthProvider() {
    return SignInWithAuthProviderInternal(
        std::string(Platform::Kits::Cloud::GameServiceProviderId));
}

Task<void> AndroidSignInService::SignInWithAuthProviderInternal(std::string authProvider) {
    DebugLog("AndroidSignInService.SignInWithAuthProviderInternal");
    if (authProvider != Platform::Kits::Cloud::GameServiceProviderId)
        throw Platform::ArgumentException("Auth provider " + authProvider + " is not supported.");
    // shared_from_this yields a pointer to the base class; the cast holds because this object is
    // an AndroidSignInService.
    return SignInWithPlatformGameService(
        std::static_pointer_cast<AndroidSignInService>(shared_from_this()));
}

Task<void> AndroidSignInService::SignInWithPlatformGameService(
    std::shared_ptr<AndroidSignInService> self) {
    auto credentials = GetPlatformGameServiceCredentials(self->gameService);
    auto credential = co_await credentials;
    // False means no linking: a current anonymous user is replaced, not upgraded, so this path
    // does not reach HandleLinkException.
    auto signIn = self->SignInWithCredentials(std::move(credential), false);
    co_await signIn;
}

// Turns two nested callbacks into one awaited result: authenticate, request the access code, then
// build the credential from it. The lambdas hold copies of code, and those complete the same task
// that is awaited below.
Task<Credential> AndroidSignInService::GetPlatformGameServiceCredentials(
    std::shared_ptr<Platform::Kits::Cloud::IGameServiceClient> gameService) {
    gameService->Activate();
    Platform::Tasks::CompletionSource<std::string> code;
    std::weak_ptr<Platform::Kits::Cloud::IGameServiceClient> weakService = gameService;
    gameService->Authenticate(
        [code, weakService](Platform::Kits::Cloud::GameServiceStatus status) mutable {
            // A failed status has to complete the source too, or the coroutine would go on
            // waiting.
            if (status != Platform::Kits::Cloud::GameServiceStatus::Success) {
                code.TrySetException(std::make_exception_ptr(Exception(Platform::Format(
                    "Platform game service sign-in failed with status: {0}",
                    std::string(Platform::Kits::Cloud::GameServiceStatusName(status))))));
                return;
            }
            // Held weakly so that a client storing the callback does not own itself. The lock
            // succeeds while the coroutine waits, as its gameService parameter holds the client.
            if (auto service = weakService.lock())
                service->RequestServerSideAccess(true, [code](std::string accessCode) mutable {
                    code.TrySetResult(std::move(accessCode));
                });
        });
    auto accessCode = code.Task();
    auto given = co_await accessCode;
    co_return Platform::Kits::Cloud::GameServiceCredential(std::move(given));
}

// Ends a sign-in that asked for linking and failed at it; the link error goes along as the cause.
Task<void> AndroidSignInService::HandleLinkException(std::exception_ptr linkException) {
    throw InvalidOperationException("Android sign-in does not support linking accounts.",
                                    std::move(linkException));
}

}  // namespace Qor::SignIn
