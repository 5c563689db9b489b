#pragma once
#include <memory>
#include <optional>

#include "common/ReactiveAssets/ReactiveAssetReferences/ReactiveAssetReference.h"
#include "common/Selectables/ISelectableAnimation.h"
#include "platform/rx/Disposable.h"
#include "platform/tasks/CancellationSource.h"
#include "platform/ui/Toggle.h"

namespace Qor::Selectables::Presentation {

// A toggle whose on and off looks are its animation's selected and normal states: switching it
// on plays TransitionToSelected, off TransitionToNormal, over the value of transitionDuration
// (each change cancels the running transition first). When it starts it snaps to the look of its
// value, without animation. Its other selection states (highlighted, pressed, disabled) do not
// drive the animation. Disabling cancels the running transition.
class CustomToggle : public Platform::UI::Toggle {
public:
    // --- scene data ---
    ReactiveAssets::ReactiveAssetReference<float> transitionDuration;
    std::shared_ptr<ISelectableAnimation> animation;

    void OnValueChanged(bool isOn);

protected:
    void OnEnable() override;
    void OnStart() override;
    void OnDisable() override;
    void DoStateTransition(Platform::UI::SelectionState, bool) override {}

private:
    void CancelTransition();

    std::optional<Platform::Tasks::CancellationSource> cancellationTokenSource;
    Platform::Rx::Disposable listener;
};

}  // namespace Qor::Selectables::Presentation
