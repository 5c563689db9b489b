#pragma once
#include <memory>
#include <string>

#include "common/Initalizables/IInitializable.h"
#include "common/SignIn/ISignInService.h"
#include "platform/rx/Disposable.h"
#include "platform/rx/IDisposable.h"
#include "platform/rx/IReactiveProperty.h"

namespace Qor::Platform::Kits::Analytics {
class ICloudAnalytics;
}
namespace Qor::Platform::Kits::CrashReporting {
class ICrashReporter;
}

namespace Qor::SignIn {

// Mirrors the signed-in user id into a shared observable text and into the user ids of the cloud
// kit's crash reporting and analytics (in that order), so that reports and events carry the
// cloud account. The shared text is set at construction; from Initialize on,
// every id the sign-in service publishes (the current one at once) is copied. Dispose ends that;
// a second Dispose does nothing.
class UserIdUpdateService final : public IInitializable, public Platform::Rx::IDisposable {
public:
    // A null text, service, crash reporter or analytics is an ArgumentNullException.
    UserIdUpdateService(
        std::shared_ptr<Platform::Rx::IReactiveProperty<std::string>> userId,
        std::shared_ptr<ISignInService> signInService,
        std::shared_ptr<Platform::Kits::CrashReporting::ICrashReporter> crashReporter,
        std::shared_ptr<Platform::Kits::Analytics::ICloudAnalytics> analytics);

    void Initialize() override;
    void Dispose() override;

private:
    std::shared_ptr<Platform::Rx::IReactiveProperty<std::string>> userId;
    std::shared_ptr<ISignInService> signInService;
    Platform::Rx::Disposable userIdSubscription;
    std::shared_ptr<Platform::Kits::CrashReporting::ICrashReporter> crashReporter;
    std::shared_ptr<Platform::Kits::Analytics::ICloudAnalytics> analytics;
};

}  // namespace Qor::SignIn
