#pragma once
#include <filesystem>
#include <memory>
#include <string_view>

#include "platform/rx/IReadOnlyReactiveProperty.h"

namespace Qor::Platform::Kits::Analytics {
class JsonLinesCloudAnalytics;
}
namespace Qor::Platform::Kits::CrashReporting {
class FileCrashLog;
}

namespace Qor::Platform::Kits::Cloud {

// The local cloud's analytics and crash reporting: the analytics writes "analytics.jsonl" and the
// crash reporting "crash.log" in `folder` (one JSON object a line, rotated at 1 MB; see
// JsonLinesCloudAnalytics and FileCrashLog). The crash log sends nothing until its collection is
// on and `dataCollectionAllowed` allows it (never, when none is given). Each is made on first use
// and stays the same object. They need no cloud database: a folder that takes no writes only
// drops their lines with a warning. Main thread only.
class LocalCloudReporting {
public:
    static constexpr std::string_view AnalyticsFileName = "analytics.jsonl";
    static constexpr std::string_view CrashLogFileName = "crash.log";

    explicit LocalCloudReporting(
        std::filesystem::path folder,
        std::shared_ptr<Rx::IReadOnlyReactiveProperty<bool>> dataCollectionAllowed = nullptr);
    ~LocalCloudReporting();
    LocalCloudReporting(const LocalCloudReporting&) = delete;
    LocalCloudReporting& operator=(const LocalCloudReporting&) = delete;

    const std::shared_ptr<Analytics::JsonLinesCloudAnalytics>& Analytics();
    const std::shared_ptr<CrashReporting::FileCrashLog>& CrashReporting();

private:
    std::filesystem::path folder;
    std::shared_ptr<Rx::IReadOnlyReactiveProperty<bool>> dataCollectionAllowed;
    std::shared_ptr<Analytics::JsonLinesCloudAnalytics> analytics;
    std::shared_ptr<CrashReporting::FileCrashLog> crashReporting;
};

}  // namespace Qor::Platform::Kits::Cloud
