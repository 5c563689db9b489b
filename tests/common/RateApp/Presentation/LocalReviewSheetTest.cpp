/*
 * Taps through the local review sheet on a stepped engine and checks which answer each button
 * gives and when. Show returns a task that stays open until a button, a second Show or the
 * engine's shutdown ends it. Tests step one frame after Show before they tap, so that the sheet is
 * there to take the tap. One test joins the sheet to the manager and the provider and follows an
 * error to the store page.
 */
#include "common/RateApp/Presentation/LocalReviewSheet.h"

#include <gtest/gtest.h>

#include <memory>

#include "common/RateApp/AndroidNativeRateAppPopUpDialogProvider.h"
#include "platform/core/Log.h"
#include "platform/kits/Review/LocalReviewManager.h"
#include "platform/services/RecordingLinkOpener.h"
#include "platform/ui/Button.h"
#include "tests/common/RateApp/Presentation/PortraitStage.h"
#include "tests/support/Assertions.h"

namespace Qor::RateApp::Presentation::Tests {
namespace {

using Platform::Kits::Review::ReviewErrorCode;

// Screen points of the sheet's parts: the sheet rises 396 units from the bottom edge.
constexpr Platform::Vector2 FourthStar{354.0f, 780.0f};
constexpr Platform::Vector2 NotNow{301.0f, 868.0f};
constexpr Platform::Vector2 Submit{445.0f, 868.0f};
constexpr Platform::Vector2 SimulateError{138.0f, 932.0f};

class ReviewSheet : public ::testing::Test {
protected:
    PortraitStage stage;
    // Declared after stage because it takes the handle of the stage's engine, and therefore
    // destroyed before it.
    LocalReviewSheet sheet{stage.engine.Handle(), "Falvenor"};
};

TEST_F(ReviewSheet, SubmitWaitsForAStarAndThenClosesWithoutAnError) {
    auto answer = sheet.Show();
    stage.Frame();
    ASSERT_NE(sheet.OpenSheet(), nullptr);
    const auto frame = stage.Drawn();
    for (const char* text : {"Falvenor", "Rate this app", "Not now", "Submit", "Simulate an error"})
        EXPECT_NE(frame.FindText(text), nullptr) << text;

    stage.Tap(Submit);
    EXPECT_FALSE(answer.IsCompleted()) << "no star chosen yet";
    stage.Tap(FourthStar);
    EXPECT_EQ(sheet.OpenSheet()->Stars(), 4);
    EXPECT_TRUE(sheet.OpenSheet()->SubmitButton()->Interactable());
    stage.Tap(Submit);
    ASSERT_TRUE(answer.IsCompletedSuccessfully());
    EXPECT_EQ(answer.Result(), ReviewErrorCode::NoError);
    // The answer arrives in the frame of the tap, but the sheet is checked for removal only after
    // one more frame.
    stage.Frame();
    EXPECT_EQ(sheet.OpenSheet(), nullptr) << "destroyed once closed";
}

struct CloseCase {
    const char* name;
    Platform::Vector2 at;
    ReviewErrorCode answer;
};

class ReviewSheetCloses : public ReviewSheet, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(ReviewSheetCloses, WithTheAnswerOfTheTappedButton) {
    auto answer = sheet.Show();
    stage.Frame();
    stage.Tap(GetParam().at);
    ASSERT_TRUE(answer.IsCompletedSuccessfully());
    EXPECT_EQ(answer.Result(), GetParam().answer);
}

// Not now gives the same NoError as a submitted rating, so the caller cannot tell the two apart by
// the answer. Neither of these buttons needs a star first.
INSTANTIATE_TEST_SUITE_P(Buttons, ReviewSheetCloses,
                         ::testing::Values(CloseCase{"NotNow", NotNow, ReviewErrorCode::NoError},
                                           CloseCase{"SimulateAnError", SimulateError,
                                                     ReviewErrorCode::ErrorLaunchingFlow}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReviewSheet, TheDimmedGameTakesNoTaps) {
    auto answer = sheet.Show();
    stage.Frame();
    // The sheet's top edge lies at 960 - 396 = 564 and y grows downwards, so a tap at 200 is well
    // above it.
    stage.Tap({270.0f, 200.0f});
    EXPECT_FALSE(answer.IsCompleted());
    EXPECT_NE(sheet.OpenSheet(), nullptr);
}

TEST_F(ReviewSheet, ASecondShowClosesTheFirstSheet) {
    auto first = sheet.Show();
    auto second = sheet.Show();
    // No frame runs between the two calls, so the second Show itself has to complete the first
    // task.
    EXPECT_EQ(first.Result(), ReviewErrorCode::NoError);
    EXPECT_FALSE(second.IsCompleted());
}

TEST(ReviewSheetEngine, AnEngineThatShutsDownCancelsTheOpenSheet) {
    auto stage = std::make_unique<PortraitStage>();
    LocalReviewSheet sheet(stage->engine.Handle(), "Falvenor");
    auto answer = sheet.Show();
    stage->Frame();
    // The sheet object outlives the engine here. The open task is canceled, and a later Show ends
    // at once with InternalError instead of waiting for frames that will not come.
    stage.reset();
    EXPECT_TRUE(answer.IsCanceled());
    auto late = sheet.Show();
    EXPECT_EQ(late.Result(), ReviewErrorCode::InternalError);
}

// The whole local chain: the rating sheet's error sends the player to the store page.
TEST_F(ReviewSheet, AnErrorFromTheSheetOpensTheStorePage) {
    // The manager takes its dialog as a shared pointer, so this test makes its own sheet and
    // leaves the fixture's one unopened.
    auto sheetPointer = std::make_shared<LocalReviewSheet>(stage.engine.Handle(), "Falvenor");
    auto manager = std::make_shared<Platform::Kits::Review::LocalReviewManager>(sheetPointer);
    auto opener = std::make_shared<Platform::Services::RecordingLinkOpener>();
    AndroidNativeRateAppPopUpDialogProvider provider(
        manager, opener, StorePage{"https://play.google.com", "com.qor.falvenor"});
    Platform::LogCapture log;
    auto shown = provider.Show();
    stage.Frame();
    stage.Tap(SimulateError);
    EXPECT_TRUE(shown.IsCompletedSuccessfully());
    EXPECT_EQ(
        opener->OpenedLinks(),
        std::vector<std::string>{"https://play.google.com/store/apps/details?id=com.qor.falvenor"});
}

TEST(ReviewSheetServices, NeedAnEngine) {
    EXPECT_EQ(NullArgumentOf([] { LocalReviewSheet sheet(nullptr, "Falvenor"); }), "engine");
}

}  // namespace
}  // namespace Qor::RateApp::Presentation::Tests
