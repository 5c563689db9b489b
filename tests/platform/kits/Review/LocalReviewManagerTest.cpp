/*
 * Checks a review flow in two steps: a request hands out an information object, and a launch uses
 * it to show the dialog and return its answer. Both steps answer through tasks, which are complete
 * at once unless the scripted dialog is held open. The tests count how often the dialog was shown,
 * to tell refused launches from real ones.
 */
#include "platform/kits/Review/LocalReviewManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/kits/Review/ScriptedReviewDialog.h"
#include "tests/support/Assertions.h"

namespace Qor::Platform::Kits::Review {
namespace {

struct NameCase {
    ReviewErrorCode code;
    const char* name;
};

class ReviewErrorCodeNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(ReviewErrorCodeNames, NameEachCode) { EXPECT_EQ(NameOf(GetParam().code), GetParam().name); }

// The last case casts a number that none of the other cases stands for, to check that an unlisted
// value is named Unknown.
INSTANTIATE_TEST_SUITE_P(
    Codes, ReviewErrorCodeNames,
    ::testing::Values(NameCase{ReviewErrorCode::NoError, "NoError"},
                      NameCase{ReviewErrorCode::PlayStoreNotFound, "PlayStoreNotFound"},
                      NameCase{ReviewErrorCode::InvalidRequest, "InvalidRequest"},
                      NameCase{ReviewErrorCode::ErrorRequestingFlow, "ErrorRequestingFlow"},
                      NameCase{ReviewErrorCode::ErrorLaunchingFlow, "ErrorLaunchingFlow"},
                      NameCase{ReviewErrorCode::InternalError, "InternalError"},
                      NameCase{static_cast<ReviewErrorCode>(42), "Unknown"}));

class LocalReview : public ::testing::Test {
protected:
    // The test and the manager share this dialog, so answers scripted here decide how a launch
    // ends.
    std::shared_ptr<ScriptedReviewDialog> dialog = std::make_shared<ScriptedReviewDialog>();
    LocalReviewManager manager{dialog};
};

TEST_F(LocalReview, ARequestedFlowShowsTheSheetOnceAndAnswersWithIt) {
    auto request = manager.RequestReviewFlow();
    ASSERT_TRUE(request.IsCompletedSuccessfully());
    EXPECT_EQ(request.Result().Error, ReviewErrorCode::NoError);

    // Sets the dialog's next answer. The launch task still completes successfully, since a review
    // error is carried as its result and not as a failed task.
    dialog->Enqueue(ReviewErrorCode::ErrorLaunchingFlow);
    auto launch = manager.LaunchReviewFlow(request.Result().Info);
    ASSERT_TRUE(launch.IsCompletedSuccessfully());
    EXPECT_EQ(launch.Result(), ReviewErrorCode::ErrorLaunchingFlow);
    EXPECT_EQ(dialog->ShowCount(), 1);

    // The information object works once. Using it again gives InvalidRequest, as does an empty
    // object that no request handed out, and the show count stays at 1 because both are refused
    // before the dialog is reached.
    auto again = manager.LaunchReviewFlow(request.Result().Info);
    EXPECT_EQ(again.Result(), ReviewErrorCode::InvalidRequest);
    EXPECT_EQ(manager.LaunchReviewFlow(ReviewInfo{}).Result(), ReviewErrorCode::InvalidRequest);
    EXPECT_EQ(dialog->ShowCount(), 1);
}

TEST_F(LocalReview, AConfiguredRequestErrorGivesNoInformation) {
    manager.SetRequestError(ReviewErrorCode::PlayStoreNotFound);
    auto request = manager.RequestReviewFlow();
    EXPECT_EQ(request.Result().Error, ReviewErrorCode::PlayStoreNotFound);
    // A failed request still returns an information object, but launching with it is refused and
    // shows nothing.
    EXPECT_EQ(manager.LaunchReviewFlow(request.Result().Info).Result(),
              ReviewErrorCode::InvalidRequest);
    EXPECT_EQ(dialog->ShowCount(), 0);
}

TEST_F(LocalReview, AHeldSheetAnswersWhenItIsFinished) {
    // A held dialog keeps the launch task open until Finish supplies the answer, so the result
    // must not be expected right after the launch.
    dialog->SetHoldOpen(true);
    auto launch = manager.LaunchReviewFlow(manager.RequestReviewFlow().Result().Info);
    EXPECT_TRUE(dialog->IsOpen());
    EXPECT_FALSE(launch.IsCompleted());
    dialog->Finish(ReviewErrorCode::NoError);
    EXPECT_FALSE(dialog->IsOpen());
    EXPECT_EQ(launch.Result(), ReviewErrorCode::NoError);
}

TEST(LocalReviewManager, NeedsADialog) {
    EXPECT_EQ(NullArgumentOf([] { LocalReviewManager manager(nullptr); }), "dialog");
}

}  // namespace
}  // namespace Qor::Platform::Kits::Review
