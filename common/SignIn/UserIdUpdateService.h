#pragma once
#include <functional>
#include <memory>
#include <string>

#include "common/Initalizables/IInitializable.h"
#include "common/SignIn/ISignInService.h"
#include "platform/rx/Disposable.h"
#include "platform/rx/IDisposable.h"
#include "platform/rx/IReactiveProperty.h"

namespace Qor::SignIn {

// Mirrors the signed-in user id into a shared observable text and into the user ids of the crash
// reporter and the cloud analytics (given as setters, called in that order), so that reports and
// events carry the cloud account. The shared text is set at construction; from Initialize on,
// every id the sign-in service publishes (the current one at once) is copied. Dispose ends that;
// a second Dispose does nothing.
class UserIdUpdateService final : public IInitializable, public Platform::Rx::IDisposable {
public:
    using UserIdSetter = std::function<void(const std::string&)>;

    UserIdUpdateService(std::shared_ptr<Platform::Rx::IReactiveProperty<std::string>> userId,
                        std::shared_ptr<ISignInService> signInService,
                        UserIdSetter crashReporterUserId, UserIdSetter analyticsUserId);

    void Initialize() override;
    void Dispose() override;

private:
    std::shared_ptr<Platform::Rx::IReactiveProperty<std::string>> userId;
    std::shared_ptr<ISignInService> signInService;
    Platform::Rx::Disposable userIdSubscription;
    UserIdSetter crashReporterUserId;
    UserIdSetter analyticsUserId;
};

}  // namespace Qor::SignIn
