#pragma once
#include <cstdint>

#include "common/Selectables/CustomButton.h"
#include "platform/animation/AnimationCurve.h"
#include "platform/rx/ReactiveProperty.h"

namespace Qor::Selectables::Presentation {

// A custom button that clicks again and again while it is held.
//
// A press while the button is active and interactable makes IsHeld true; a release (or
// disabling) makes it false and sets the timer and the repeat count to 0. Each frame while held
// the timer grows by the frame's scaled delta; when it reaches holdTimeCurve at
// holdClickCount / heldAmountMaxCurve (a float quotient), OnClick is raised, the timer goes back
// to 0 and the count grows by 1. So the first repeat comes after holdTimeCurve(0) seconds, the
// second holdTimeCurve(0.1) later with the default of 10, and past heldAmountMaxCurve repeats
// the curve's own extension beyond its last key decides. The button's ordinary click on a
// release over it still comes after a hold.
class HoldableCustomButton : public CustomButton {
public:
    // --- scene data ---
    std::int32_t heldAmountMaxCurve = 10;
    Platform::Animation::AnimationCurve holdTimeCurve =
        Platform::Animation::AnimationCurve::Constant(0.0f, 1.0f, 0.2f);

    Platform::Rx::IReadOnlyReactiveProperty<bool>& IsHeld() noexcept { return isHeld; }
    std::int32_t HoldClickCount() const noexcept { return holdClickCount; }

    void OnPointerDown(Platform::UI::PointerEventData& data) override;
    void OnPointerUp(Platform::UI::PointerEventData& data) override;

protected:
    void OnUpdate() override;
    void OnDisable() override;

private:
    void Release();

    Platform::Rx::ReactiveProperty<bool> isHeld{false};
    float timer = 0.0f;
    std::int32_t holdClickCount = 0;
};

}  // namespace Qor::Selectables::Presentation
