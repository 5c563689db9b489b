#pragma once
#include <memory>
#include <vector>

#include "common/RateApp/RateAppPopUpControllerReactiveAsset.h"
#include "platform/engine/Component.h"
#include "platform/engine/WeakRef.h"
#include "platform/rx/CompositeDisposable.h"
#include "platform/ui/Button.h"

namespace Qor::RateApp {

// The app-rating pop-up's buttons. While enabled, a click on any rate button calls
// TriggerRateApp, on any close button ClosePopUp (later) and on any do-not-show-again button
// DontShowPopUpAgain, on the controller the holder asset holds at the click (nothing while it
// holds none). Missing buttons are passed over; disabling ends the subscriptions.
class RateAppPopUpPresenter final : public Platform::Engine::Component {
public:
    // --- scene data ---
    std::shared_ptr<RateAppPopUpControllerReactiveAsset> controller;
    std::vector<Platform::Engine::WeakRef<Platform::UI::Button>> rateButtons;
    std::vector<Platform::Engine::WeakRef<Platform::UI::Button>> closeButtons;
    std::vector<Platform::Engine::WeakRef<Platform::UI::Button>> dontShowAgainButtons;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    IRateAppPopUpController* Controller() const;
    template <class Action>
    void SubscribeAll(const std::vector<Platform::Engine::WeakRef<Platform::UI::Button>>& buttons,
                      Action action);

    Platform::Rx::CompositeDisposable subscriptions;
};

}  // namespace Qor::RateApp
