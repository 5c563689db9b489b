#pragma once
#include <memory>

#include "common/ReactiveAssets/ReactiveAssetReferences/ReactiveAssetReferenceComponent.h"
#include "platform/core/TimeSpan.h"
#include "platform/engine/WeakRef.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "project/Domain/AdPlacements/IncomeBuffAdPlacement.h"

namespace Qor::Falvenor::AdPlacements::Presentation {

// The income buff's button. A click watches an advertisement when the placement's CanWatchAd is
// true at that moment, and does nothing otherwise. Every frame, while it has a placement, the
// slider shows ActiveTimeLeft / MaxActiveTime (1 = the buff at its maximum, 0 = inactive); a
// maximum of zero or less shows 0.
class BoostIncomeButtonPresenter final : public ReactiveAssets::ReactiveAssetReferenceComponent<
                                             std::shared_ptr<IIncomeBuffAdPlacement>> {
public:
    // --- scene data ---
    void SetButton(Platform::Engine::WeakRef<Platform::UI::Button> value) {
        button = std::move(value);
    }
    void SetSlider(Platform::Engine::WeakRef<Platform::UI::Slider> value) {
        slider = std::move(value);
    }

    // The fraction of the maximum time left.
    static float Fraction(Platform::TimeSpan timeLeft, Platform::TimeSpan maxTime);

protected:
    void OnModelChanged(const std::shared_ptr<IIncomeBuffAdPlacement>& model) override;
    void OnModelChangedToNull() override;
    void OnUpdate() override;

private:
    Platform::Engine::WeakRef<Platform::UI::Button> button;
    Platform::Engine::WeakRef<Platform::UI::Slider> slider;
    std::shared_ptr<IIncomeBuffAdPlacement> placement;
};

}  // namespace Qor::Falvenor::AdPlacements::Presentation
