/*
 * Sets up analytics, crash reporting and attribution around one shared consent property and one
 * shared events file. UseLocalServiceKits fills the kit fields with implementations that work
 * locally, while InstallAnalytics binds the analytics service and connects the user id to it and
 * to the crash reporter. The kit fields are read when InstallAnalytics runs, so a kit has to be
 * chosen before that.
 */
#include <memory>
#include <string>
#include <vector>

#include "common/Analytics/AnalyticsServices.h"
#include "common/Analytics/DataCollectionConsent.h"
#include "platform/kits/Analytics/CloudAnalytics.h"
#include "platform/kits/Attribution/AttributionKit.h"
#include "platform/kits/CrashReporting/FileCrashLog.h"
#include "platform/rx/ReactiveProperty.h"
#include "platform/services/JsonLinesFile.h"
#include "project/Bootstrapping/BootstrapEffects.h"
#include "project/Bootstrapping/BootstrapProjectInternal.h"
#include "project/Domain/Constants/InjectionIds.h"

namespace Qor::Falvenor::Bootstrapping {

std::shared_ptr<Platform::Rx::IReadOnlyReactiveProperty<bool>>
BootstrapProjectInternal::DataCollectionConsent() {
    // A consent property supplied from outside wins. Otherwise one property is created on first
    // use, starting at false, and later calls return that same object, so a change to it reaches
    // everyone who holds it.
    if (dataCollectionAllowed) return dataCollectionAllowed;
    if (!followedConsent)
        followedConsent = std::make_shared<Platform::Rx::ReactiveProperty<bool>>(false);
    return followedConsent;
}

std::shared_ptr<Platform::Services::JsonLinesFile> BootstrapProjectInternal::AnalyticsFile() {
    // Created once and kept, so the analytics and attribution kits write through one file object
    // instead of opening the same path twice.
    if (!analyticsFile)
        analyticsFile = std::make_shared<Platform::Services::JsonLinesFile>(
            DataFolder().PathOf(AnalyticsFileName));
    return analyticsFile;
}

std::shared_ptr<Platform::Kits::Attribution::IAttributionKit>
BootstrapProjectInternal::AttributionKit() {
    if (attributionKit) return attributionKit;
    // The fallback is not stored: while no kit is set, each call returns a new one.
    return std::make_shared<Platform::Kits::Attribution::RecordingAttributionKit>();
}

void BootstrapProjectInternal::UseLocalServiceKits(bool attributionToAnalyticsFile) {
    const std::shared_ptr<Platform::Services::JsonLinesFile> file = AnalyticsFile();
    analyticsKit = std::make_shared<Platform::Kits::Analytics::JsonLinesCloudAnalytics>(file);
    // Crash entries go to a file of their own, and the log receives the consent property itself,
    // not its present value.
    crashReporter = std::make_shared<Platform::Kits::CrashReporting::FileCrashLog>(
        std::make_shared<Platform::Services::JsonLinesFile>(DataFolder().PathOf(CrashLogFileName)),
        DataCollectionConsent());
    // With the flag false the kit gets a null file.
    attributionKit = std::make_shared<Platform::Kits::Attribution::RecordingAttributionKit>(
        attributionToAnalyticsFile ? file : nullptr);
}

void BootstrapProjectInternal::InstallAnalytics() {
    const std::shared_ptr<Platform::Rx::IReadOnlyReactiveProperty<bool>> consent =
        DataCollectionConsent();
    Bind<Analytics::DataCollectionAllowed>(consent, Analytics::DataCollectionAllowedKey);
    std::shared_ptr<Platform::Kits::Analytics::ICloudAnalytics> cloud = analyticsKit;
    // Without a chosen kit, events go to the local analytics file.
    if (!cloud)
        cloud =
            std::make_shared<Platform::Kits::Analytics::JsonLinesCloudAnalytics>(AnalyticsFile());
    // The lambda holds the property and reads it at each call, so a change of consent counts
    // without rebuilding the service.
    std::vector<std::shared_ptr<Platform::Kits::IAnalyticsService>> sinks{
        std::make_shared<Analytics::CloudAnalyticsService>(std::move(cloud),
                                                           [consent] { return consent->Value(); })};
    auto analytics = std::make_shared<Analytics::CompositeAnalyticsService>(std::move(sinks));
    Bind<Platform::Kits::IAnalyticsService>(analytics);
    // The user id must already be bound under this key, and a crash reporter must be bound too.
    // The reporter gets the id before its collection is switched on.
    const std::string userId = Get<std::string>(InjectionIds::SDKUserId);
    analytics->SetEnabled(userId);
    const auto reporter = Get<Platform::Kits::CrashReporting::ICrashReporter>();
    reporter->SetUserId(userId);
    reporter->SetCollectionEnabled(true);
}

}  // namespace Qor::Falvenor::Bootstrapping
