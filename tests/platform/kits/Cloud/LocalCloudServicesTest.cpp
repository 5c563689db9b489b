/*
 * Covers what the kit offers besides documents: analytics, the crash log and the push token.
 * Analytics and crash log come from a reporting object that writes to files in a folder and can be
 * built before the kit and handed to it, while the push token belongs to the kit and follows its
 * offline and latency settings. Both logs are checked by reading their files.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/kits/Analytics/CloudAnalytics.h"
#include "platform/kits/CrashReporting/FileCrashLog.h"
#include "platform/rx/ReactiveProperty.h"
#include "platform/services/JsonLinesFile.h"
#include "tests/support/Assertions.h"
#include "tests/support/LocalCloudFixture.h"

namespace Qor::Platform::Kits::Cloud {
namespace {

using Lines = std::vector<std::string>;
using Services::JsonLinesFile;
using Testing::LocalCloudFixture;

TEST(LocalCloudServices, TheAnalyticsWritesTheAnalyticsFileBesideTheDatabase) {
    LocalCloudFixture fixture;
    const auto& analytics = fixture.cloud->Reporting()->Analytics();
    EXPECT_EQ(analytics.get(), fixture.cloud->Reporting()->Analytics().get())
        << "one analytics for the kit";
    // Collection is still off, so this event is dropped and not kept for later: the file starts
    // with the line that switches collection on.
    analytics->LogEvent("before_collection", {});
    analytics->SetAnalyticsCollectionEnabled(true);
    analytics->LogEvent("level_up", {{"level", std::int64_t{3}}});
    EXPECT_EQ(JsonLinesFile::ReadLines(fixture.folder / "analytics.jsonl"),
              (Lines{R"({"kind":"collection","enabled":true})",
                     R"({"kind":"event","name":"level_up","parameters":{"level":3}})"}));
}

TEST(LocalCloudServices, TheCrashLogOfTheGivenReportingWaitsForItsCollectionAndTheConsent) {
    LocalCloudFixture fixture;
    auto consent = std::make_shared<Rx::ReactiveProperty<bool>>(false);
    auto reporting = std::make_shared<LocalCloudReporting>(fixture.folder, consent);
    // The old kit is released before the new one opens the same database file, so the two do not
    // hold it at the same time.
    fixture.cloud.reset();
    fixture.cloud =
        std::make_shared<LocalCloud>(fixture.DatabaseFile(), fixture.loop.Dispatcher(), reporting);
    EXPECT_EQ(fixture.cloud->Reporting(), reporting);
    const auto& crashes = reporting->CrashReporting();
    EXPECT_EQ(crashes.get(), reporting->CrashReporting().get());
    // This line is logged before collection and consent are given. It is held, not dropped, and
    // comes first in the file once both are there, ahead of the user id.
    crashes->Log("first");
    crashes->SetCollectionEnabled(true);
    const auto file = fixture.folder / "crash.log";
    EXPECT_FALSE(std::filesystem::exists(file)) << "no consent yet";
    consent->Set(true);
    crashes->SetUserId("user-1");
    EXPECT_EQ(JsonLinesFile::ReadLines(file), (Lines{R"({"kind":"log","message":"first"})",
                                                     R"({"kind":"user_id","value":"user-1"})"}));
}

// With no consent passed to the reporting, enabling collection alone is not enough: the line stays
// held and no file appears.
TEST(LocalCloudServices, WithoutAConsentTheCrashLogSendsNothing) {
    LocalCloudFixture fixture;
    const auto& crashes = fixture.cloud->Reporting()->CrashReporting();
    crashes->SetCollectionEnabled(true);
    crashes->Log("held");
    EXPECT_FALSE(std::filesystem::exists(fixture.folder / "crash.log"));
    EXPECT_EQ(crashes->HeldCount(), 1u);
}

TEST(LocalCloudServices, TheReportingNeedsNoDatabase) {
    // /proc takes no file: no database opens there, yet the analytics only drops its lines.
    LocalCloudReporting reporting("/proc");
    // Neither call may throw, although the file cannot be created in that folder.
    reporting.Analytics()->SetAnalyticsCollectionEnabled(true);
    reporting.Analytics()->LogEvent("dropped", {});
    reporting.CrashReporting()->Log("held");
    EXPECT_FALSE(std::filesystem::exists("/proc/analytics.jsonl"));
}

TEST(LocalCloudServices, ThePushTokenIsMadeOnceForTheDeviceAndKeptAcrossLaunches) {
    LocalCloudFixture fixture;
    const std::string token = fixture.cloud->Messaging()->GetTokenAsync().Result();
    EXPECT_EQ(token.size(), 64u);
    EXPECT_EQ(token.find_first_not_of("0123456789abcdef"), std::string::npos) << token;
    EXPECT_EQ(fixture.cloud->Messaging()->GetTokenAsync().Result(), token);
    fixture.Reopen();
    // Going offline after the reopen rules out that a new token is fetched, so the answer has to
    // come from what was stored.
    fixture.cloud->SetOffline(true);
    EXPECT_EQ(fixture.cloud->Messaging()->GetTokenAsync().Result(), token)
        << "a device that has its token answers it offline";
}

TEST(LocalCloudServices, OfflineADeviceWithoutATokenCannotGetOne) {
    LocalCloudFixture fixture;
    fixture.cloud->SetOffline(true);
    EXPECT_THROW_MESSAGE(fixture.cloud->Messaging()->GetTokenAsync().Result(), MessagingException,
                         "Failed to get the push token because the client is offline.");
    // The failed attempt leaves nothing behind that would block a later one: the next request
    // online gets its token.
    fixture.cloud->SetOffline(false);
    EXPECT_EQ(fixture.cloud->Messaging()->GetTokenAsync().Result().size(), 64u);
}

TEST(LocalCloudServices, ThePushTokenCompletesAfterTheLatency) {
    LocalCloudFixture fixture;
    fixture.cloud->SetLatency(0.5);
    auto token = fixture.cloud->Messaging()->GetTokenAsync();
    EXPECT_FALSE(token.IsCompleted());
    // Thirteen frames of 0.04 seconds make 0.52, just past the latency of 0.5.
    fixture.loop.RunFrames(13, 0.04f);
    EXPECT_EQ(token.Result().size(), 64u);
}

}  // namespace
}  // namespace Qor::Platform::Kits::Cloud
