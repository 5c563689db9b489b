#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "common/ReactiveAssets/ReactiveAssetReferences/ReactiveAssetReference.h"
#include "common/Selectables/ISelectableAnimation.h"
#include "platform/engine/WeakRef.h"
#include "platform/rx/Observable.h"
#include "platform/rx/Subject.h"
#include "platform/rx/Unit.h"
#include "platform/tasks/CancellationSource.h"
#include "platform/ui/Button.h"

namespace Qor::Selectables::Presentation {

// A button whose visual states are run by a selectable animation instead of tints.
//
// Every state change the UI kit reports (DoStateTransition(state, instant)), also one to the
// state it is in, is carried out:
//   1. CurrentState = state; the running transition is cancelled and a new source made;
//   2. the duration is 0 when instant, else the value of transitionDuration;
//   3. normal, highlighted, selected and disabled start the matching transition of animation (if
//      any); pressed first raises OnPointerDownEvent, then starts the pressed transition; the
//      transition is not awaited; another state value is an ArgumentOutOfRangeException
//      "state";
//   4. every button of otherButtonsToTransition, in order, is given the same call (so it
//      transitions, raises its own event and mirrors further);
//   5. an error of 1 to 4 is written to the engine log as an error (this node's name as the
//      context), and the remaining mirrors are skipped.
// Mirrors may form cycles (a pair that mirror each other): a button already carrying out a state
// change when a mirror hands it one ignores the nested call, so every button of the cycle
// transitions once per change.
//
// When the button starts it applies its current state at once; disabling cancels the running
// transition.
class CustomButton : public Platform::UI::Button {
public:
    // --- scene data ---
    ReactiveAssets::ReactiveAssetReference<float> transitionDuration;
    std::shared_ptr<ISelectableAnimation> animation;
    std::vector<Platform::Engine::WeakRef<CustomButton>> otherButtonsToTransition;

    // Raised whenever the button enters the pressed state (before its pressed transition).
    Platform::Rx::Observable<Platform::Rx::Unit> OnPointerDownEvent() { return onPointerDown; }
    Platform::UI::SelectionState CurrentState() const noexcept { return currentState; }

protected:
    void DoStateTransition(Platform::UI::SelectionState state, bool instant) override;
    void OnStart() override;
    void OnDisable() override;

    void CancelTransition();

private:
    void Transition(Platform::UI::SelectionState state, bool instant);

    Platform::Rx::Subject<Platform::Rx::Unit> onPointerDown;
    std::optional<Platform::Tasks::CancellationSource> cancellationTokenSource;
    Platform::UI::SelectionState currentState = Platform::UI::SelectionState::Normal;
    bool transitioning = false;
};

}  // namespace Qor::Selectables::Presentation
