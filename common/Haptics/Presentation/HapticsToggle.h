#pragma once
#include <memory>

#include "common/Haptics/IHapticsEnabledController.h"
#include "common/ReactiveAssets/ReactiveAssetReferences/ReactiveAssetReferenceComponent.h"
#include "platform/engine/WeakRef.h"

namespace Qor::Platform::UI {
class Toggle;
}

namespace Qor::Haptics::Presentation {

// An on/off control of the vibration setting. When a model arrives the control takes the
// setting's value (without raising its change); from then on each change of the control calls
// SetEnabled with the new value. The control does not follow later changes of the setting made
// elsewhere. Without a control nothing happens.
class HapticsToggle final : public ReactiveAssets::ReactiveAssetReferenceComponent<
                                std::shared_ptr<IHapticsEnabledController>> {
public:
    void SetToggle(Platform::UI::Toggle* value);
    // The editor's reset: the toggle on the same node.
    void Reset();

protected:
    void OnModelChanged(const std::shared_ptr<IHapticsEnabledController>& model) override;

private:
    Platform::Engine::WeakRef<Platform::UI::Toggle> toggle;
};

}  // namespace Qor::Haptics::Presentation
