/*
 * Creates the two reporting objects of one folder lazily: the first call of an accessor builds the
 * object over its own JSON-lines file, and later calls return the stored pointer.
 */
#include "platform/kits/Cloud/LocalCloudReporting.h"

#include <string>

#include "platform/kits/Analytics/CloudAnalytics.h"
#include "platform/kits/CrashReporting/FileCrashLog.h"
#include "platform/rx/ReactiveProperty.h"
#include "platform/services/JsonLinesFile.h"

namespace Qor::Platform::Kits::Cloud {

LocalCloudReporting::LocalCloudReporting(
    std::filesystem::path folder,
    std::shared_ptr<Rx::IReadOnlyReactiveProperty<bool>> dataCollectionAllowed)
    : folder(std::move(folder)), dataCollectionAllowed(std::move(dataCollectionAllowed)) {
    // The crash log then gets a property that stays false, not a null pointer. `this->` matters:
    // the bare name is the parameter, which has already been moved from.
    if (!this->dataCollectionAllowed)
        this->dataCollectionAllowed = std::make_shared<Rx::ReactiveProperty<bool>>(false);
}

LocalCloudReporting::~LocalCloudReporting() = default;

const std::shared_ptr<Analytics::JsonLinesCloudAnalytics>& LocalCloudReporting::Analytics() {
    // The unguarded check relies on one calling thread; the returned reference is to the member,
    // so copy the pointer to outlive this object.
    if (!analytics)
        analytics = std::make_shared<Analytics::JsonLinesCloudAnalytics>(
            std::make_shared<Services::JsonLinesFile>(folder / std::string(AnalyticsFileName)));
    return analytics;
}

const std::shared_ptr<CrashReporting::FileCrashLog>& LocalCloudReporting::CrashReporting() {
    if (!crashReporting)
        crashReporting = std::make_shared<CrashReporting::FileCrashLog>(
            std::make_shared<Services::JsonLinesFile>(folder / std::string(CrashLogFileName)),
            dataCollectionAllowed);
    return crashReporting;
}

}  // namespace Qor::Platform::Kits::Cloud
