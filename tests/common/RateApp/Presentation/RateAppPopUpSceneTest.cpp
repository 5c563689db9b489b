/*
 * Loads the rating pop-up scene into a test engine and checks its texts and which controller call
 * a tap leads to. The fixture puts a recording controller into the shared asset, registers the
 * scene and loads it; taps then end up in the controller's list of calls, which the tests compare.
 */
#include "common/RateApp/Presentation/RateAppPopUpScene.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/rx/Subject.h"
#include "platform/tasks/Forget.h"
#include "tests/common/RateApp/Presentation/PortraitStage.h"
#include "tests/support/Assertions.h"

namespace Qor::RateApp::Presentation::Tests {
namespace {

// Records only the three answers a player can give. ShowPopUp leaves no trace, and the closed
// observable never emits a value.
class RecordingPrompt final : public IRateAppPopUpController {
public:
    Platform::Rx::IObservable<bool>& OnRatePopUpClosed() override { return closed; }
    void ClosePopUp() override { calls.push_back("later"); }
    void DontShowPopUpAgain() override { calls.push_back("never"); }
    void TriggerRateApp() override { calls.push_back("rate"); }
    void ShowPopUp() override {}
    bool CanShowPopUp() const override { return true; }
    bool IsPopUpLoaded() const override { return true; }
    std::vector<std::string> calls;

private:
    Platform::Rx::Subject<bool> closed;
};

class RateAppPopUp : public ::testing::Test {
protected:
    RateAppPopUp() {
        asset->ResetValue();
        // The controller is in place before the scene loads, and it is set after ResetValue so
        // that the reset cannot drop it.
        asset->Set(prompt);
        stage.engine.RegisterScene(std::string(RateAppPopUpScene::SceneName),
                                   RateAppPopUpScene::Builder(asset, "Falvenor"));
        // The load task is not awaited; the two frames stepped below carry the load through, so
        // each test starts with the scene loaded.
        Platform::Tasks::Forget(
            stage.engine.LoadAdditive(std::string(RateAppPopUpScene::SceneName)));
        stage.Frame();
        stage.Frame();
    }

    PortraitStage stage;
    std::shared_ptr<RecordingPrompt> prompt = std::make_shared<RecordingPrompt>();
    std::shared_ptr<RateAppPopUpControllerReactiveAsset> asset =
        std::make_shared<RateAppPopUpControllerReactiveAsset>("RateAppPopUpController");
};

TEST_F(RateAppPopUp, ShowsTheQuestionAndItsThreeAnswers) {
    ASSERT_TRUE(stage.engine.GetScene(RateAppPopUpScene::SceneName).IsLoaded());
    const auto frame = stage.Drawn();
    for (const char* text : {"Enjoying Falvenor?", "Rate now", "Later", "Don't ask again"})
        EXPECT_NE(frame.FindText(text), nullptr) << text;
}

struct TapCase {
    const char* name;
    Platform::Vector2 at;
    const char* call;  // "" for none
};

class RateAppPopUpTaps : public RateAppPopUp, public ::testing::WithParamInterface<TapCase> {};

TEST_P(RateAppPopUpTaps, EachTapReachesItsAnswer) {
    stage.Tap(GetParam().at);
    const std::string call = GetParam().call;
    // The whole list is compared, so a tap that called twice or reached a second answer as well
    // would fail too.
    EXPECT_EQ(prompt->calls,
              call.empty() ? std::vector<std::string>{} : std::vector<std::string>{call});
}

// The cross counts as "later", not as a wish never to be asked again. Taps on the bare card or the
// dimmed screen lead to no call, so the pop-up cannot be answered by a stray tap there.
INSTANTIATE_TEST_SUITE_P(Points, RateAppPopUpTaps,
                         ::testing::Values(TapCase{"RateNow", {270.0f, 520.0f}, "rate"},
                                           TapCase{"Later", {270.0f, 590.0f}, "later"},
                                           TapCase{"Cross", {465.0f, 295.0f}, "later"},
                                           TapCase{"DontAskAgain", {270.0f, 647.0f}, "never"},
                                           TapCase{"TheCardItself", {270.0f, 300.0f}, ""},
                                           TapCase{"TheDimmedScreen", {20.0f, 20.0f}, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RateAppPopUpScene, NeedsItsController) {
    EXPECT_EQ(NullArgumentOf([] { RateAppPopUpScene::Builder(nullptr, "Falvenor"); }),
              "controller");
}

}  // namespace
}  // namespace Qor::RateApp::Presentation::Tests
