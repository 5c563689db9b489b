/*
 * Starts the whole project and reads back the files that its analytics, crash reporting and
 * attribution write. Attribution calls go into the same analytics.jsonl as the events, while the
 * crash reporter has its own crash.log. Without a stored consent choice the crash log and the
 * attribution keep their entries back; with one, both are written, including a message from before
 * collection was switched on. Consent, crash reporter and service kits must all be set up before
 * the start-up begins.
 */
#include "common/Analytics/AnalyticsServiceReactiveAsset.h"
#include "project/Configuration/GameConfigurationAssets.h"
// (first: its headers name the framework's Bootstrapping namespace relative to Qor::Falvenor)

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/Analytics/AnalyticsServices.h"
#include "common/SDKs/Attribution/BootstrapAttribution.h"
#include "platform/core/Culture.h"
#include "platform/core/Log.h"
#include "platform/kits/CrashReporting/ICrashReporter.h"
#include "platform/services/JsonLinesFile.h"
#include "project/Domain/Saving/GameSaveData.h"
#include "tests/project/Bootstrapping/ProjectStartupSupport.h"

namespace Qor::Falvenor::Bootstrapping {
namespace {

using Lines = std::vector<std::string>;
using Platform::Services::JsonLinesFile;
using Saving::Testing::SaveFolder;
using Saving::Testing::WriteRaw;
using Testing::Launch;

class ProjectAnalytics : public ::testing::Test, protected SaveFolder {
protected:
    void TearDown() override { Platform::Culture::SetCurrent(Platform::Culture::Invariant()); }

    // Dereferences the saved user id, so it may be called only after a start-up has succeeded; the
    // tests assert that first.
    std::string UserId(Launch& launch) {
        return *launch.Project().SaveData()->MetaSaveData->SDKUserId;
    }
    // Writes the preference file directly, as an earlier session would have left it. It must be
    // called before the launch is made. With this choice stored, allow_personalized_ads is
    // expected to be true; without it, false.
    void StoreConsent() {
        WriteRaw((folder / "preferences.json").string(), R"({"ConsentChoice": 1})");
    }

    Platform::LogCapture log;
};

TEST_F(ProjectAnalytics, AHeadlessStartUpWritesTheAnalyticsFileForThePlayersUserId) {
    Launch launch(dataFolder);
    launch.Start();
    ASSERT_TRUE(launch.runner->IsBootstrapped().Value());
    const std::string id = UserId(launch);
    ASSERT_FALSE(id.empty());
    // Compares the whole file, so both the order and the number of lines count: user id first,
    // then the collection switch, the ad property and the consent state.
    EXPECT_EQ(JsonLinesFile::ReadLines(folder / "analytics.jsonl"),
              (Lines{R"({"kind":"user_id","value":")" + id + R"("})",
                     R"({"kind":"collection","enabled":true})",
                     R"({"kind":"user_property","name":"allow_personalized_ads","value":"false"})",
                     R"({"kind":"consent","ad_personalization":"denied","ad_storage":"denied",)"
                     R"("ad_user_data":"denied","analytics_storage":"denied"})"}));
    // The bound service applies the event-name rule before the file sees anything.
    auto analytics = launch.Container().Get<Platform::Kits::IAnalyticsService>();
    EXPECT_EQ(
        launch.Container().GetReactiveAsset<Analytics::AnalyticsServiceReactiveAsset>()->Value(),
        analytics);
    // The hyphen makes the name invalid and the call throws; the same name with an underscore
    // passes and becomes the last line of the file.
    EXPECT_THROW(analytics->LogEvent("shop-open"), Platform::ArgumentException);
    analytics->LogEvent("shop_open", "source", std::string("top_bar"));
    EXPECT_EQ(JsonLinesFile::ReadLines(folder / "analytics.jsonl").back(),
              R"({"kind":"event","name":"shop_open","parameters":{"source":"top_bar"}})");
    const auto info = log.Messages(Platform::LogLevel::Information);
    // A step that is still a stub logs this line, so a count of zero means that the real step ran.
    EXPECT_EQ(std::count(info.begin(), info.end(), "Start-up step not there yet: analytics"), 0);
    EXPECT_EQ(std::count(info.begin(), info.end(), "Start-up step not there yet: attribution"), 0);
}

TEST_F(ProjectAnalytics, WithoutConsentTheCrashLogAndTheAttributionHoldEverything) {
    Launch launch(dataFolder);
    launch.Project().UseLocalServiceKits(true);
    // Set before the start-up so that the runner's own messages reach the reporter from the first
    // attempt on.
    launch.runner->SetCrashReporter(launch.Project().crashReporter);
    launch.Start();
    ASSERT_TRUE(launch.runner->IsBootstrapped().Value());
    EXPECT_FALSE(std::filesystem::exists(folder / "crash.log"));
    auto attribution = launch.Container().Get<SDKs::Attribution::AttributionController>();
    EXPECT_EQ(attribution->HeldCount(), 2u);  // the user id and the initialisation
    // Attribution shares this file, so calls that are being held must leave no line in it.
    for (const std::string& line : JsonLinesFile::ReadLines(folder / "analytics.jsonl"))
        EXPECT_EQ(line.find("attribution"), std::string::npos) << line;
}

TEST_F(ProjectAnalytics,
       WithStoredConsentRetriesAndTheUserIdReachTheCrashLogAndAttributionItsFile) {
    StoreConsent();
    // A directory standing at the save file's path makes reading it fail, which forces a retry
    // without damaging any data.
    std::filesystem::create_directory(SaveFile());  // the first attempt cannot read the save
    Launch launch(dataFolder);
    launch.Project().UseLocalServiceKits(true);
    launch.runner->SetCrashReporter(launch.Project().crashReporter);
    // Calls the runner directly and advances a single frame, so the test can look at the state
    // between the failed attempt and the next one.
    launch.runner->Initialize(Platform::TimeSpan::FromSeconds(30));
    launch.Frame();
    ASSERT_EQ(launch.runner->RetryCount().Value(), 1);
    EXPECT_FALSE(std::filesystem::exists(folder / "crash.log")) << "collection is not on yet";
    // Removes the empty directory, so a later attempt finds no save in the way and can complete.
    std::filesystem::remove(SaveFile());
    launch.engine.RunUntil([&] { return launch.runner->IsBootstrapped().Value(); });
    ASSERT_TRUE(launch.runner->IsBootstrapped().Value());
    const std::string id = UserId(launch);
    // The retry message was logged while crash.log did not exist yet, so it was held and written
    // once collection was on. Comparing the whole file also proves that there was just one retry.
    EXPECT_EQ(JsonLinesFile::ReadLines(folder / "crash.log"),
              (Lines{R"({"kind":"log","message":"Retry bootstrap 1"})",
                     R"({"kind":"user_id","value":")" + id + R"("})"}));
    // Only the presence of these lines matters here, not their position among the other analytics
    // lines.
    const Lines analytics = JsonLinesFile::ReadLines(folder / "analytics.jsonl");
    EXPECT_NE(std::find(analytics.begin(), analytics.end(),
                        R"({"kind":"attribution","call":"user_id","name":")" + id + R"("})"),
              analytics.end());
    EXPECT_NE(std::find(analytics.begin(), analytics.end(),
                        R"({"kind":"attribution","call":"initialize"})"),
              analytics.end());
    EXPECT_NE(
        std::find(analytics.begin(), analytics.end(),
                  R"({"kind":"user_property","name":"allow_personalized_ads","value":"true"})"),
        analytics.end());
}

}  // namespace
}  // namespace Qor::Falvenor::Bootstrapping
