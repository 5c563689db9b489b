/*
 * Builds the sign-in services over one cloud object and binds them in the container, then starts
 * the automatic sign-in without waiting for it. The sign-in service is made first because the user
 * id update and the migration both take it. The sign-in is started last, when everything that
 * depends on it has been constructed and bound.
 */
#include <memory>
#include <string>

#include "common/SignIn/SignInService.h"
#include "common/SignIn/UserIdMigrationService.h"
#include "common/SignIn/UserIdUpdateService.h"
#include "platform/kits/Analytics/CloudAnalytics.h"
#include "platform/kits/Cloud/LocalCloud.h"
#include "platform/kits/CrashReporting/ICrashReporter.h"
#include "platform/rx/ReactiveProperty.h"
#include "platform/services/Preferences.h"
#include "platform/tasks/Forget.h"
#include "project/Bootstrapping/BootstrapProjectInternal.h"

namespace Qor::Falvenor::Bootstrapping {

void BootstrapProjectInternal::InstallSignIn() {
    // Auth, documents and game service are all taken from this one object, so the services work on
    // the same cloud state.
    const std::shared_ptr<Platform::Kits::Cloud::LocalCloud> cloud = CloudPlatform();
    Bind<Platform::Kits::Cloud::LocalCloud>(cloud);
    const Platform::Kits::Cloud::DocumentStore documents = cloud->Documents();
    auto signIn = std::make_shared<SignIn::AndroidSignInService>(cloud->Auth(), documents,
                                                                 cloud->GameService());
    Bind<SignIn::ISignInService>(signIn);

    // A kit supplied from outside wins; CloudReporting is asked only when there is none.
    std::shared_ptr<Platform::Kits::Analytics::ICloudAnalytics> analytics = analyticsKit;
    if (!analytics) analytics = CloudReporting()->Analytics();
    // One property has two views: the update service gets the writable object, while lookups under
    // CloudUserIdKey get the read-only interface.
    auto cloudUserId = std::make_shared<Platform::Rx::ReactiveProperty<std::string>>();
    Bind<Platform::Rx::IReadOnlyReactiveProperty<std::string>>(cloudUserId, CloudUserIdKey);
    // The crash reporter must be bound by now, as InstallStore does.
    Bind<SignIn::UserIdUpdateService>(std::make_shared<SignIn::UserIdUpdateService>(
        cloudUserId, signIn, Get<Platform::Kits::CrashReporting::ICrashReporter>(),
        std::move(analytics)));

    // Preferences already in the container are reused; otherwise an object over the sign-in file
    // is made for the migration alone and is not bound.
    std::shared_ptr<Platform::Services::Preferences> preferences;
    if (HasValue<Platform::Services::Preferences>())
        preferences = Get<Platform::Services::Preferences>();
    else
        preferences = std::make_shared<Platform::Services::Preferences>(
            DataFolder().FileAccess(), DataFolder().PathOf(SignInPreferencesFileName));
    Bind<SignIn::UserIdMigrationService>(
        std::make_shared<SignIn::UserIdMigrationService>(documents, signIn, preferences));

    // Beside the start-up: a failed sign-in is logged and the player plays on, on the account the
    // kit still has (if any); it never fails the attempt.
    Platform::Tasks::Forget(signIn->SignInAutomatically());
}

}  // namespace Qor::Falvenor::Bootstrapping
