/*
 * Checks that the presenter turns button clicks into calls on the prompt held by its reactive
 * asset. A recording prompt in the asset appends one word per call, and the tests compare those
 * words after clicking. Each presenter is configured on an inactive node and then activated,
 * because enabling is what connects its buttons.
 */
#include "common/RateApp/RateAppPopUpPresenter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Node.h"

namespace Qor::RateApp {
namespace {

// Answers both queries with true and never emits on its closed signal, so only the presenter's
// calls matter.
class RecordingPrompt final : public IRateAppPopUpController {
public:
    Platform::Rx::IObservable<bool>& OnRatePopUpClosed() override { return closed; }
    void ClosePopUp() override { calls.push_back("later"); }
    void DontShowPopUpAgain() override { calls.push_back("never"); }
    void TriggerRateApp() override { calls.push_back("rate"); }
    void ShowPopUp() override { calls.push_back("show"); }
    bool CanShowPopUp() const override { return true; }
    bool IsPopUpLoaded() const override { return true; }

    std::vector<std::string> calls;

private:
    Platform::Rx::Subject<bool> closed;
};

class RateAppPresenter : public ::testing::Test {
protected:
    RateAppPresenter() {
        asset->ResetValue();
        asset->Set(prompt);
    }
    Platform::UI::Button& NewButton(const char* name) {
        return engine.CreateNode(name, engine.PersistentScene())
            .AddComponent<Platform::UI::Button>();
    }

    Platform::Engine::Engine engine;
    std::shared_ptr<RecordingPrompt> prompt = std::make_shared<RecordingPrompt>();
    std::shared_ptr<RateAppPopUpControllerReactiveAsset> asset =
        std::make_shared<RateAppPopUpControllerReactiveAsset>("RateAppPopUpController");
};

TEST_F(RateAppPresenter, EachButtonCallsItsAnswerWhileEnabled) {
    auto& rate = NewButton("Rate");
    auto& later = NewButton("Later");
    auto& cross = NewButton("Cross");
    auto& never = NewButton("Never");
    auto& node = engine.CreateNode("Presenter", engine.PersistentScene());
    // Inactive while the fields are filled, so the presenter is not enabled with empty button
    // lists.
    node.SetActive(false);
    auto& presenter = node.AddComponent<RateAppPopUpPresenter>();
    presenter.controller = asset;
    // The second entry is an empty reference, which the presenter has to skip.
    presenter.rateButtons = {rate, {}};
    presenter.closeButtons = {later, cross};
    presenter.dontShowAgainButtons = {never};
    node.SetActive(true);

    rate.InvokeClick();
    later.InvokeClick();
    cross.InvokeClick();
    never.InvokeClick();
    EXPECT_EQ(prompt->calls, (std::vector<std::string>{"rate", "later", "later", "never"}));

    // Disabling must disconnect the buttons: two more clicks leave the count at four.
    node.SetActive(false);
    rate.InvokeClick();
    never.InvokeClick();
    EXPECT_EQ(prompt->calls.size(), 4u);
}

TEST_F(RateAppPresenter, AClickWithoutAPromptDoesNothing) {
    auto& rate = NewButton("Rate");
    auto& node = engine.CreateNode("Presenter", engine.PersistentScene());
    node.SetActive(false);
    auto& presenter = node.AddComponent<RateAppPopUpPresenter>();
    presenter.controller = asset;
    presenter.rateButtons = {rate};
    node.SetActive(true);
    // The prompt is removed after the presenter was enabled. The first click is dropped, not
    // queued, and the click after the prompt returns is delivered, so the asset's current value is
    // what counts.
    asset->Set(nullptr);
    rate.InvokeClick();
    asset->Set(prompt);
    rate.InvokeClick();
    EXPECT_EQ(prompt->calls, std::vector<std::string>{"rate"});
}

}  // namespace
}  // namespace Qor::RateApp
