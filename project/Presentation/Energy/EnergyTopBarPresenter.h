#pragma once
#include <memory>

#include "common/Energy/IEnergySystem.h"
#include "common/ReactiveAssets/ReactiveAssetReferences/ReactiveAssetReferenceComponent.h"
#include "common/UI/TextView.h"
#include "common/UI/TimeSpanView.h"
#include "platform/engine/Node.h"
#include "platform/engine/WeakRef.h"
#include "platform/tasks/Task.h"
#include "platform/ui/Image.h"

namespace Qor::Falvenor::Energy::Presentation {

// The energy in the top bar: whether it is full, finite or infinite, with the time to the next
// refill or to the end of infinite energy.
//
// When the model is set it follows the energy amount, the infinite-energy flag and its end time
// together (the current values first); each delivery updates the view one frame later:
//   infinite energy:          infiniteIndicator on, finiteIndicator and fullIndicator off, the
//                             timer shown with the time until infinite energy ends;
//   below the maximum:        finiteIndicator on, the others off, the timer shown with the time
//                             to the next refill;
//   at or above the maximum:  finiteIndicator and fullIndicator on, infiniteIndicator off, the
//                             timer hidden.
// The timer is set with its own format and countdown setting. The amount label (when given)
// shows the energy amount, and the fill bar (when given) the share of the maximum, whole when
// the maximum is 0 or less (nothing to fill) and never beyond 1.
class EnergyTopBarPresenter final : public ReactiveAssets::ReactiveAssetReferenceComponent<
                                        std::shared_ptr<Qor::Energy::IEnergySystem>> {
public:
    // --- scene data ---
    Platform::Engine::WeakRef<Platform::Engine::Node> fullIndicator;
    Platform::Engine::WeakRef<Platform::Engine::Node> infiniteIndicator;
    Platform::Engine::WeakRef<Platform::Engine::Node> finiteIndicator;
    Platform::Engine::WeakRef<Qor::UI::TimeSpanView> timer;
    Platform::Engine::WeakRef<Qor::UI::TextView> amountText;
    Platform::Engine::WeakRef<Platform::UI::Image> fillBar;

    // The share of `maximum` that `energy` fills, from 0 to 1; 1 when the maximum is 0 or less.
    static float FillOf(std::int32_t energy, std::int32_t maximum);

    // Updates the view from the model now (nothing without one).
    void UpdateView();

protected:
    void OnModelChanged(const std::shared_ptr<Qor::Energy::IEnergySystem>& model) override;

private:
    static Platform::Tasks::Task<void> UpdateNextFrame(
        Platform::Engine::WeakRef<EnergyTopBarPresenter> self);
};

}  // namespace Qor::Falvenor::Energy::Presentation
