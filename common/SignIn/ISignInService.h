#pragma once
#include <set>
#include <string>

#include "platform/rx/IReadOnlyReactiveProperty.h"
#include "platform/tasks/Task.h"

namespace Qor::SignIn {

// The player's cloud account: who is signed in, and the operations that change it.
class ISignInService {
public:
    virtual ~ISignInService() = default;
    // The signed-in user id ("" while nobody is signed in).
    virtual Platform::Rx::IReadOnlyReactiveProperty<std::string>& UserId() = 0;
    // The provider ids SignInWithAuthProvider accepts.
    virtual const std::set<std::string>& SupportedAuthProviders() const = 0;
    virtual Platform::Rx::IReadOnlyReactiveProperty<bool>& IsAnonymousUser() = 0;
    virtual Platform::Tasks::Task<void> SignInAutomatically() = 0;
    virtual Platform::Tasks::Task<void> SignInWithAuthProvider(std::string authProvider) = 0;
    virtual Platform::Tasks::Task<void> SignInAnonymously() = 0;
    virtual Platform::Tasks::Task<void> SignOutFromAuthProvider() = 0;
    virtual Platform::Tasks::Task<void> DeleteUser() = 0;
};

}  // namespace Qor::SignIn
