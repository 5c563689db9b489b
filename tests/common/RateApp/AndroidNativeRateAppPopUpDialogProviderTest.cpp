/*
 * Drives the rating provider through a local review manager with a scripted dialog, and watches
 * the captured log and the opened links. Show first requests a review flow and then launches it,
 * and its task completes once the sheet has closed. An error in either step is logged and leads to
 * the store page, while the task itself still completes successfully. Further tests cover how the
 * store link is built and which constructor arguments are refused.
 */
#include "common/RateApp/AndroidNativeRateAppPopUpDialogProvider.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/kits/Review/LocalReviewManager.h"
#include "platform/kits/Review/ScriptedReviewDialog.h"
#include "platform/services/RecordingLinkOpener.h"
#include "tests/support/Assertions.h"

namespace Qor::RateApp {
namespace {

using Platform::LogCapture;
using Platform::Kits::Review::LocalReviewManager;
using Platform::Kits::Review::ReviewErrorCode;
using Platform::Kits::Review::ScriptedReviewDialog;

constexpr const char* StoreLink = "https://play.google.com/store/apps/details?id=com.qor.falvenor";

// Members are built in declaration order: the manager needs the dialog, and the provider needs the
// manager and the opener, so provider has to stay below them.
class NativeRating : public ::testing::Test {
protected:
    std::shared_ptr<ScriptedReviewDialog> dialog = std::make_shared<ScriptedReviewDialog>();
    std::shared_ptr<LocalReviewManager> manager = std::make_shared<LocalReviewManager>(dialog);
    std::shared_ptr<Platform::Services::RecordingLinkOpener> opener =
        std::make_shared<Platform::Services::RecordingLinkOpener>();
    AndroidNativeRateAppPopUpDialogProvider provider{
        manager, opener, StorePage{"https://play.google.com", "com.qor.falvenor"}};
    LogCapture log;
};

TEST_F(NativeRating, AFinishedFlowOpensNoStorePage) {
    // Keeps the dialog open until Finish is called, so the task can be looked at while the sheet
    // is still showing.
    dialog->SetHoldOpen(true);
    auto shown = provider.Show();
    EXPECT_FALSE(shown.IsCompleted()) << "ends only when the sheet has closed";
    dialog->Finish(ReviewErrorCode::NoError);
    EXPECT_TRUE(shown.IsCompletedSuccessfully());
    EXPECT_EQ(log.Lines(), std::vector<std::string>{"information: Android rate process finished"});
    EXPECT_TRUE(opener->OpenedLinks().empty());
}

TEST_F(NativeRating, AFailedRequestGoesToTheStorePageWithoutTheSheet) {
    // The request comes before the launch, so this error has to keep the dialog from being shown
    // at all.
    manager->SetRequestError(ReviewErrorCode::PlayStoreNotFound);
    auto shown = provider.Show();
    EXPECT_TRUE(shown.IsCompletedSuccessfully());
    EXPECT_EQ(log.Lines(), std::vector<std::string>{"error: Error while requesting review flow: "
                                                    "PlayStoreNotFound redirecting to store"});
    EXPECT_EQ(opener->OpenedLinks(), std::vector<std::string>{StoreLink});
    EXPECT_EQ(dialog->ShowCount(), 0);
}

TEST_F(NativeRating, AFailedLaunchGoesToTheStorePage) {
    // The request succeeds here and the dialog gives the queued error, so the log names the
    // launching step and not the request.
    dialog->Enqueue(ReviewErrorCode::ErrorLaunchingFlow);
    auto shown = provider.Show();
    EXPECT_TRUE(shown.IsCompletedSuccessfully());
    EXPECT_EQ(log.Lines(), std::vector<std::string>{"error: Error while requesting launching flow: "
                                                    "ErrorLaunchingFlow redirecting to store"});
    EXPECT_EQ(opener->OpenedLinks(), std::vector<std::string>{StoreLink});
}

// Left as they are, the & would start another query parameter and the # a fragment, cutting the
// identifier short. The space becomes %20, & becomes %26, = becomes %3D and # becomes %23, while
// letters and dots stay. The port is part of the origin and is kept.
TEST(NativeRatingStorePage, TheIdentifierIsPercentEncoded) {
    auto manager = std::make_shared<LocalReviewManager>(std::make_shared<ScriptedReviewDialog>());
    AndroidNativeRateAppPopUpDialogProvider provider(
        manager, std::make_shared<Platform::Services::RecordingLinkOpener>(),
        StorePage{"https://store.example:8443", "com.qor falvenor&x=1#top"});
    EXPECT_EQ(provider.StorePageLink(),
              "https://store.example:8443/store/apps/details?id=com.qor%20falvenor%26x%3D1%23top");
}

class NativeRatingStoreHost : public ::testing::TestWithParam<const char*> {};

TEST_P(NativeRatingStoreHost, OnlyAnHttpsOriginIsAccepted) {
    auto manager = std::make_shared<LocalReviewManager>(std::make_shared<ScriptedReviewDialog>());
    auto opener = std::make_shared<Platform::Services::RecordingLinkOpener>();
    EXPECT_THROW_MESSAGE(
        AndroidNativeRateAppPopUpDialogProvider(manager, opener, StorePage{GetParam(), "id"}),
        Platform::ArgumentException, "The store host must be an https origin without a path");
}

// The cases cover a missing or different scheme, a missing host name, a path or query (even a lone
// trailing slash), characters that do not belong in a host name, and an upper-case scheme, which
// shows that the scheme is matched case-sensitively.
INSTANTIATE_TEST_SUITE_P(Hosts, NativeRatingStoreHost,
                         ::testing::Values("", "http://play.google.com", "https://",
                                           "https://play.google.com/", "https://a.example/x?y",
                                           "file:///etc/passwd", "javascript:alert(1)",
                                           "https://a.example;rm -rf", "HTTPS://a.example"));

TEST(NativeRatingServices, AreRequired) {
    auto manager = std::make_shared<LocalReviewManager>(std::make_shared<ScriptedReviewDialog>());
    auto opener = std::make_shared<Platform::Services::RecordingLinkOpener>();
    EXPECT_EQ(
        NullArgumentOf([&] {
            AndroidNativeRateAppPopUpDialogProvider(nullptr, opener, StorePage{"https://a", "x"});
        }),
        "reviewManager");
    EXPECT_EQ(
        NullArgumentOf([&] {
            AndroidNativeRateAppPopUpDialogProvider(manager, nullptr, StorePage{"https://a", "x"});
        }),
        "linkOpener");
}

}  // namespace
}  // namespace Qor::RateApp
