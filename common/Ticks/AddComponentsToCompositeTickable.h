#pragma once
#include <memory>
#include <vector>

#include "common/ReactiveAssets/ReadOnlyReactiveAsset.h"
#include "common/Ticks/CompositeTickable.h"
#include "platform/engine/Component.h"
#include "platform/engine/WeakRef.h"

namespace Qor::Ticks {

// Puts tickable components of its node into a composite while it is enabled: on enable each entry
// of `components`, in order, is added to the composite that the `tickables` holder asset holds
// then; on disable each is removed again. An entry that is not an ITickable is an
// InvalidCastException at that point (the entries before it stay added); entries that are gone
// are skipped. The composite refers to the components without owning them; the disable that comes
// before a component's destruction takes them out.
class AddComponentsToCompositeTickable final : public Platform::Engine::Component {
public:
    using Entry = Platform::Engine::WeakRef<Platform::Engine::Component>;

    // --- stored data, set while the scene is built ---
    std::vector<Entry> components;
    std::shared_ptr<ReactiveAssets::ReadOnlyReactiveAsset<std::shared_ptr<CompositeTickable>>>
        tickables;

    // The editor's reset: `components` becomes every ITickable component of the node, in the
    // node's component order.
    void CollectTickableComponents();
    // The editor's check: an error log line "<class name> does not implement ITickable" for each
    // entry that is not one.
    void ValidateInEditor() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::shared_ptr<ITickable> AsTickable(Platform::Engine::Component& component) const;
};

}  // namespace Qor::Ticks
