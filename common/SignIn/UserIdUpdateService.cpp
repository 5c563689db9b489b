#include "common/SignIn/UserIdUpdateService.h"

#include "platform/core/Exceptions.h"
#include "platform/kits/Analytics/CloudAnalytics.h"
#include "platform/kits/CrashReporting/ICrashReporter.h"

namespace Qor::SignIn {

UserIdUpdateService::UserIdUpdateService(
    std::shared_ptr<Platform::Rx::IReactiveProperty<std::string>> userId,
    std::shared_ptr<ISignInService> signInService,
    std::shared_ptr<Platform::Kits::CrashReporting::ICrashReporter> crashReporter,
    std::shared_ptr<Platform::Kits::Analytics::ICloudAnalytics> analytics)
    : userId(std::move(userId)),
      signInService(std::move(signInService)),
      crashReporter(std::move(crashReporter)),
      analytics(std::move(analytics)) {
    if (!this->userId) throw Platform::ArgumentNullException("userId");
    if (!this->signInService) throw Platform::ArgumentNullException("signInService");
    if (!this->crashReporter) throw Platform::ArgumentNullException("crashReporter");
    if (!this->analytics) throw Platform::ArgumentNullException("analytics");
    this->userId->Set(this->signInService->UserId().Value());
}

void UserIdUpdateService::Initialize() {
    userIdSubscription = signInService->UserId().Subscribe([this](const std::string& id) {
        userId->Set(id);
        const auto& current = signInService->UserId().Value();
        crashReporter->SetUserId(current);
        analytics->SetUserId(current);
    });
}

void UserIdUpdateService::Dispose() { userIdSubscription.Dispose(); }

}  // namespace Qor::SignIn
