/*
 * Tests the analytics service that appends each call as one JSON line to a local file, by reading
 * the file back as text and by pointing it at a path that cannot be written.
 */
#include "platform/kits/Analytics/CloudAnalytics.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/services/JsonLinesFile.h"
#include "tests/platform/services/TempFolder.h"

namespace Qor::Platform::Kits::Analytics {
namespace {

using Lines = std::vector<std::string>;

// The switch holds back events alone: "before" leaves no line, while the user id, also set before
// collection was on, is the first one. Parameters keep their types, so numbers appear without
// quotes and the quotes inside the page name are escaped. Whole lines are compared, so the order
// of the fields matters as well.
TEST(LocalCloudAnalytics, WritesEventsOnlyWhileCollectionIsOnWithTheirTypedParameters) {
    Services::Testing::TempFolder folder;
    JsonLinesCloudAnalytics analytics(
        std::make_shared<Services::JsonLinesFile>(folder / "analytics.jsonl"));
    analytics.LogEvent("before", {});
    analytics.SetUserId("u-1");
    analytics.SetAnalyticsCollectionEnabled(true);
    analytics.SetUserProperty("allow_personalized_ads", "false");
    analytics.SetConsent(
        {{ICloudAnalytics::ConsentType::AdStorage, ICloudAnalytics::ConsentStatus::Denied},
         {ICloudAnalytics::ConsentType::AnalyticsStorage,
          ICloudAnalytics::ConsentStatus::Granted}});
    analytics.LogEvent("open_s_Shop", {{"page_name", std::string("s_\"Shop\"")},
                                       {"count", std::int64_t{3}},
                                       {"seconds", 1.5},
                                       {"level", std::int32_t{2}}});
    EXPECT_EQ(
        Services::JsonLinesFile::ReadLines(folder / "analytics.jsonl"),
        (Lines{
            R"({"kind":"user_id","value":"u-1"})", R"({"kind":"collection","enabled":true})",
            R"({"kind":"user_property","name":"allow_personalized_ads","value":"false"})",
            R"({"kind":"consent","ad_storage":"denied","analytics_storage":"granted"})",
            R"({"kind":"event","name":"open_s_Shop","parameters":{"page_name":"s_\"Shop\"","count":3,"seconds":1.5,"level":2}})"}));
}

TEST(LocalCloudAnalytics, AFileItCannotWriteIsAWarningOnceAndNeverStopsTheGame) {
    Services::Testing::TempFolder folder;
    // Has to exist before the first write, so that the warning lands in it.
    LogCapture log;
    // The folder "missing" is never created, so every write fails. Two calls below try to write,
    // the switch and the event, yet one warning is expected and neither call throws.
    JsonLinesCloudAnalytics analytics(
        std::make_shared<Services::JsonLinesFile>(folder / "missing" / "analytics.jsonl"));
    analytics.SetAnalyticsCollectionEnabled(true);
    analytics.LogEvent("a", {});
    EXPECT_EQ(log.Messages(LogLevel::Warning),
              (Lines{"Could not write the analytics file: Could not write file '" +
                     (folder / "missing" / "analytics.jsonl").string() +
                     "': No such file or directory"}));
}

}  // namespace
}  // namespace Qor::Platform::Kits::Analytics
