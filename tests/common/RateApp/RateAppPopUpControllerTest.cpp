/*
 * Drives the rate prompt controller through each of its answers, with fakes around it. The scene
 * loader, the native rating and the closed signal's subscriber append to one shared log, so
 * comparing a single vector checks the order of effects across all three. Time comes from a fake
 * clock and answers go to preferences in a folder of the test's own. Tests act on the controller,
 * then compare the log, the stored keys and IsPopUpLoaded; a second controller over the reopened
 * folder stands for a restart. One test replaces the native fake with the Android provider over a
 * local review kit.
 */
#include "common/RateApp/RateAppPopUpController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/RateApp/AndroidNativeRateAppPopUpDialogProvider.h"
#include "common/RateApp/RateAppPopUpControllerReactiveAsset.h"
#include "platform/core/Log.h"
#include "platform/kits/Review/LocalReviewManager.h"
#include "platform/kits/Review/ScriptedReviewDialog.h"
#include "platform/services/RecordingLinkOpener.h"
#include "tests/common/RateApp/RateAppTestSupport.h"
#include "tests/support/Assertions.h"

namespace Qor::RateApp::Tests {
namespace {

using Platform::DateTimeOffset;
using Platform::TimeSpan;
using Reason = RateAppPopUpController::CloseReason;

DateTimeOffset At(const char* text) { return DateTimeOffset::Parse(text); }

class RateAppPrompt : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip stored at this moment ends its three-day cooldown at 2024-01-18T10:00:00+01:00,
        // the boundary the cases below probe.
        clock->SetFakeNow(At("2024-01-15T10:00:00+01:00"));
        controller = Make(preferences);
        // Only this controller's signal is logged. Closing with "later" raises no signal, so it
        // has no text here.
        subscription = controller->OnRatePopUpClosed().Subscribe(
            [this](const bool& rated) { log->push_back(rated ? "closed rated" : "closed never"); });
    }
    // Takes the preferences as a parameter so a test can build a second controller over a freshly
    // opened store. The native fake, clock and log stay shared, while each controller gets its own
    // loader.
    std::shared_ptr<RateAppPopUpController> Make(
        std::shared_ptr<Platform::Services::Preferences> prefs) {
        return std::make_shared<RateAppPopUpController>(
            native, std::make_shared<LoggingSceneLoader>(log), clock, TimeSpan::FromDays(3),
            std::move(prefs));
    }
    void SetNow(const char* text) { clock->SetFakeNow(At(text)); }

    // Declaration order matters: members initialise from top to bottom, so the folder exists
    // before preferences are opened in it, and the log exists before the native fake copies its
    // pointer. The zone comes first and is therefore restored last.
    BerlinZone zone;
    PreferencesFolder folder;
    std::shared_ptr<Platform::Services::Preferences> preferences = folder.Open();
    std::shared_ptr<std::vector<std::string>> log = std::make_shared<std::vector<std::string>>();
    std::shared_ptr<HeldNativeRating> native = std::make_shared<HeldNativeRating>(log);
    std::shared_ptr<TimeProviders::FakeTimeProvider> clock =
        std::make_shared<TimeProviders::FakeTimeProvider>();
    std::shared_ptr<RateAppPopUpController> controller;
    Platform::Rx::Disposable subscription;
};

// With nothing stored there is no cooldown to wait for. Asking must not load anything, which is
// why IsPopUpLoaded is checked between the question and ShowPopUp. A bare "load" also shows that
// no source was passed to the loader.
TEST_F(RateAppPrompt, TheFirstEverCheckMayShow) {
    EXPECT_TRUE(controller->CanShowPopUp());
    EXPECT_FALSE(controller->IsPopUpLoaded());
    controller->ShowPopUp();
    EXPECT_TRUE(controller->IsPopUpLoaded());
    EXPECT_EQ(*log, std::vector<std::string>{"load"});
}

// The stored text carries seven fractional digits and the offset, so the instant can be recovered
// whatever zone it is read in. No "closed" entry may appear between load and unload.
TEST_F(RateAppPrompt, LaterStoresTheMomentAsISOTextAndRaisesNothing) {
    controller->ShowPopUp();
    controller->ClosePopUp();
    EXPECT_EQ(preferences->GetString("APP_RATING_SKIPPED"), "2024-01-15T10:00:00.0000000+01:00");
    EXPECT_FALSE(preferences->HasKey("APP_RATED"));
    EXPECT_FALSE(preferences->HasKey("APP_RATING_DONT_SHOW_AGAIN"));
    EXPECT_EQ(*log, (std::vector<std::string>{"load", "unload"}));
    EXPECT_FALSE(controller->IsPopUpLoaded());
    // Saved: a new start reads the answer back.
    EXPECT_EQ(folder.Open()->GetString("APP_RATING_SKIPPED"), "2024-01-15T10:00:00.0000000+01:00");
}

// A clock reading after a skip made at the fixture's start time, and whether the prompt may show
// then.
struct CooldownCase {
    const char* now;
    bool canShow;
};

class RateAppLaterCooldown : public RateAppPrompt,
                             public ::testing::WithParamInterface<CooldownCase> {};

// ClosePopUp works without a prior ShowPopUp, so the skip is stored at once and only the clock
// moves. The boundary is inclusive: one tick before 10:00 on the 18th is still hidden, 10:00
// itself is allowed.
TEST_P(RateAppLaterCooldown, StaysHiddenUntilExactlyThreeDaysHavePassed) {
    controller->ClosePopUp();
    SetNow(GetParam().now);
    EXPECT_EQ(controller->CanShowPopUp(), GetParam().canShow);
}

// The case at 09:00 with offset zero equals 10:00 in Berlin. A comparison of wall-clock times
// would see an hour missing and answer false, so this case pins the comparison to instants.
INSTANTIATE_TEST_SUITE_P(ThreeDays, RateAppLaterCooldown,
                         ::testing::Values(CooldownCase{"2024-01-15T10:00:00+01:00", false},
                                           CooldownCase{"2024-01-17T10:00:00+01:00", false},
                                           CooldownCase{"2024-01-18T09:59:59.9999999+01:00", false},
                                           CooldownCase{"2024-01-18T10:00:00+01:00", true},
                                           // The same instant written at another offset.
                                           CooldownCase{"2024-01-18T09:00:00+00:00", true},
                                           CooldownCase{"2024-02-01T10:00:00+01:00", true}));

// Subscribers hear the answer before the scene is unloaded. The skip moment is stored along with
// the final flag.
TEST_F(RateAppPrompt, DontShowAgainIsFinalAndReportsFalse) {
    controller->ShowPopUp();
    controller->DontShowPopUpAgain();
    EXPECT_EQ(*log, (std::vector<std::string>{"load", "closed never", "unload"}));
    EXPECT_EQ(preferences->GetInt("APP_RATING_DONT_SHOW_AGAIN"), 1);
    EXPECT_EQ(preferences->GetString("APP_RATING_SKIPPED"), "2024-01-15T10:00:00.0000000+01:00");
    // Years past the stored skip the cooldown alone would allow the prompt, so the refusal has to
    // come from the APP_RATING_DONT_SHOW_AGAIN key.
    SetNow("2030-01-01T00:00:00+01:00");
    EXPECT_FALSE(controller->CanShowPopUp());
    EXPECT_FALSE(Make(folder.Open())->CanShowPopUp()) << "after a restart too";
}

// TriggerRateApp only starts the native flow; closing waits for its task to complete. Until then
// the prompt stays loaded and nothing is reported.
TEST_F(RateAppPrompt, RatingClosesOnlyAfterTheNativeFlowHasEndedAndIsFinal) {
    controller->ShowPopUp();
    controller->TriggerRateApp();
    EXPECT_TRUE(controller->IsPopUpLoaded());
    EXPECT_EQ(*log, (std::vector<std::string>{"load", "native show"}));
    native->End();
    // End logs before it completes the task, so "native end" precedes what the controller does in
    // response: report true, then unload.
    EXPECT_EQ(*log, (std::vector<std::string>{"load", "native show", "native end", "closed rated",
                                              "unload"}));
    EXPECT_FALSE(controller->IsPopUpLoaded());
    EXPECT_EQ(preferences->GetInt("APP_RATED"), 1);
    // No skip is stored on this path, so the later refusals rest on APP_RATED alone.
    EXPECT_FALSE(preferences->HasKey("APP_RATING_SKIPPED"));
    SetNow("2030-01-01T00:00:00+01:00");
    EXPECT_FALSE(controller->CanShowPopUp());
    EXPECT_FALSE(Make(folder.Open())->CanShowPopUp()) << "after a restart too";
}

// The answer given first wins. The late completion adds only the fake's own "native end": no
// second unload, no "closed rated" and no APP_RATED.
TEST_F(RateAppPrompt, ARatingThatEndsAfterThePopUpClosedChangesNothingMore) {
    controller->ShowPopUp();
    controller->TriggerRateApp();
    controller->ClosePopUp();
    native->End();
    EXPECT_EQ(*log, (std::vector<std::string>{"load", "native show", "unload", "native end"}));
    EXPECT_FALSE(preferences->HasKey("APP_RATED"));
}

// The second call arrives while the first task is pending. Counting entries shows that one native
// flow started and one close was reported.
TEST_F(RateAppPrompt, ASecondTriggerWhileRatingIsIgnored) {
    controller->ShowPopUp();
    controller->TriggerRateApp();
    controller->TriggerRateApp();
    native->End();
    EXPECT_EQ(std::count(log->begin(), log->end(), "native show"), 1);
    EXPECT_EQ(std::count(log->begin(), log->end(), "closed rated"), 1);
    // Once ended, the rating may start again.
    controller->ShowPopUp();
    controller->TriggerRateApp();
    EXPECT_EQ(std::count(log->begin(), log->end(), "native show"), 2);
}

// The failure travels through the task, not out of TriggerRateApp. The controller logs it at
// Exception level and leaves the prompt loaded, so the player can still answer, and no rating is
// recorded.
TEST_F(RateAppPrompt, AFailingNativeRatingIsLoggedAndClosesNothing) {
    controller->ShowPopUp();
    Platform::LogCapture capture;
    controller->TriggerRateApp();
    native->Fail(std::make_exception_ptr(Platform::InvalidOperationException("kit gone")));
    EXPECT_EQ(capture.Messages(Platform::LogLevel::Exception),
              std::vector<std::string>{"kit gone"});
    EXPECT_TRUE(controller->IsPopUpLoaded());
    EXPECT_FALSE(preferences->HasKey("APP_RATED"));
}

// The log has no "load", so the unload is passed on without checking whether the scene was loaded.
TEST_F(RateAppPrompt, ClosingWhileNotLoadedStillStoresAndUnloads) {
    controller->DontShowPopUpAgain();
    EXPECT_EQ(*log, (std::vector<std::string>{"closed never", "unload"}));
    EXPECT_EQ(preferences->GetInt("APP_RATING_DONT_SHOW_AGAIN"), 1);
}

TEST_F(RateAppPrompt, AnUnknownCloseReasonIsRefusedBeforeAnythingIsStored) {
    controller->ShowPopUp();
    // The cast forces in a value that the method rejects. The checks after it show that validation
    // comes first: no key written, no unload, prompt still loaded.
    EXPECT_THROW_MESSAGE(controller->ClosePopUp(static_cast<Reason>(3)),
                         Platform::ArgumentOutOfRangeException,
                         "Specified argument was out of the range of valid values.");
    EXPECT_FALSE(preferences->HasKey("APP_RATING_SKIPPED"));
    EXPECT_EQ(*log, std::vector<std::string>{"load"});
    EXPECT_TRUE(controller->IsPopUpLoaded());
}

// `name` becomes the test's suffix, so it must be unique and made of characters GoogleTest
// accepts; `stored` is written to preferences unchanged.
struct SkipTextCase {
    const char* name;
    const char* stored;
    bool canShow;
};

class RateAppStoredSkip : public RateAppPrompt,
                          public ::testing::WithParamInterface<SkipTextCase> {};

// Writes the text directly, bypassing the controller, with the clock still at 10:00 on 15 January.
// Unreadable text must allow the prompt rather than throw or block it.
TEST_P(RateAppStoredSkip, AnUnreadableSkipCountsAsAbsent) {
    preferences->SetString("APP_RATING_SKIPPED", GetParam().stored);
    EXPECT_EQ(controller->CanShowPopUp(), GetParam().canShow);
}

// The trailing-space case names the current instant, so it would give false if it were read; true
// proves it was rejected. The short form is 11:00 Berlin time on the 14th, 23 hours ago, hence
// false. The last case is readable but 14 days old, so its true comes from the elapsed cooldown.
INSTANTIATE_TEST_SUITE_P(
    Texts, RateAppStoredSkip,
    ::testing::Values(SkipTextCase{"Empty", "", true}, SkipTextCase{"Words", "yesterday", true},
                      SkipTextCase{"CultureText", "15.01.2024 10:00:00 +01:00", true},
                      SkipTextCase{"ImpossibleDate", "2024-02-30T10:00:00+01:00", true},
                      SkipTextCase{"Trailing", "2024-01-15T10:00:00+01:00 ", true},
                      SkipTextCase{"TodayReadable", "2024-01-15T09:00:00+01:00", false},
                      SkipTextCase{"ShortFormReadable", "2024-01-14T10:00:00Z", false},
                      SkipTextCase{"LongAgo", "2024-01-01T10:00:00.0000000+01:00", true}),
    [](const auto& info) { return std::string(info.param.name); });

// The key exists but holds an integer, so the read must tolerate a value of the wrong kind.
TEST_F(RateAppPrompt, ASkipStoredAsAnotherKindCountsAsAbsent) {
    preferences->SetInt("APP_RATING_SKIPPED", 5);
    EXPECT_TRUE(controller->CanShowPopUp());
}

TEST_F(RateAppPrompt, EveryServiceIsRequired) {
    auto loader = std::make_shared<LoggingSceneLoader>(log);
    const auto cooldown = TimeSpan::FromDays(3);
    // Generic parameters let nullptr stand in for any one service. The inner lambda delays
    // construction, so the exception is thrown inside NullArgumentOf, whose result is compared
    // with the parameter's name.
    const auto make = [&](auto n, auto l, auto t, auto p) {
        return [=] { RateAppPopUpController(n, l, t, cooldown, p); };
    };
    EXPECT_EQ(NullArgumentOf(make(nullptr, loader, clock, preferences)),
              "nativeRateAppPopUpDialogProvider");
    EXPECT_EQ(NullArgumentOf(make(native, nullptr, clock, preferences)), "sceneLoader");
    EXPECT_EQ(NullArgumentOf(make(native, loader, nullptr, preferences)), "timeProvider");
    EXPECT_EQ(NullArgumentOf(make(native, loader, clock, nullptr)), "preferences");
}

// The prompt over the local review kit: a kit that cannot request a flow sends the player to
// the store page, and the prompt still closes as rated.
TEST_F(RateAppPrompt, OverTheReviewKitAFailedRequestOpensTheStorePageAndCountsAsRated) {
    auto dialog = std::make_shared<Platform::Kits::Review::ScriptedReviewDialog>();
    auto manager = std::make_shared<Platform::Kits::Review::LocalReviewManager>(dialog);
    // Set before the trigger so that the request itself fails, ahead of any dialog.
    manager->SetRequestError(Platform::Kits::Review::ReviewErrorCode::PlayStoreNotFound);
    auto opener = std::make_shared<Platform::Services::RecordingLinkOpener>();
    auto provider = std::make_shared<AndroidNativeRateAppPopUpDialogProvider>(
        manager, opener, StorePage{"https://play.google.com", "com.qor.falvenor"});
    // Built by hand because Make would supply the native fake. The fixture's subscription does not
    // follow this controller, so the outcome is read from IsPopUpLoaded and APP_RATED.
    auto prompt = std::make_shared<RateAppPopUpController>(
        provider, std::make_shared<LoggingSceneLoader>(log), clock, TimeSpan::FromDays(3),
        preferences);
    Platform::LogCapture capture;
    prompt->ShowPopUp();
    prompt->TriggerRateApp();
    EXPECT_EQ(capture.Messages(Platform::LogLevel::Error),
              std::vector<std::string>{
                  "Error while requesting review flow: PlayStoreNotFound redirecting to store"});
    // The link is the store address, the details path and the package name joined together.
    EXPECT_EQ(
        opener->OpenedLinks(),
        std::vector<std::string>{"https://play.google.com/store/apps/details?id=com.qor.falvenor"});
    // The flow was never obtained, so the dialog must not have been shown.
    EXPECT_EQ(dialog->ShowCount(), 0);
    EXPECT_FALSE(prompt->IsPopUpLoaded());
    EXPECT_EQ(preferences->GetInt("APP_RATED"), 1);
}

// The asset is typed by the interface, which lets a test put its own prompt in it.
TEST(RateAppPopUpControllerReactiveAsset, HoldsThePrompt) {
    RateAppPopUpControllerReactiveAsset asset("");
    EXPECT_EQ(asset.GetValueType(), Type::Of<IRateAppPopUpController>());
}

}  // namespace
}  // namespace Qor::RateApp::Tests
