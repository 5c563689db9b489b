#pragma once
#include <memory>

#include "common/ReactiveAssets/BasicTypes/BoolReactiveAsset.h"
#include "platform/engine/Component.h"

namespace Qor::ReactiveAssets {

// Publishes whether its object is enabled: true into its asset when enabled, false when
// disabled. Several on one asset do not count: the last event wins. Without an asset it does
// nothing.
class SetReactiveBoolWhileEnabled final : public Platform::Engine::Component {
public:
    // --- stored data, set while the scene is built ---
    std::shared_ptr<ReactiveAsset<bool>> reactiveAsset;

protected:
    void OnEnable() override { Write(true); }
    void OnDisable() override { Write(false); }

private:
    void Write(bool value) {
        if (reactiveAsset && reactiveAsset->HasValue()) reactiveAsset->SetValue(value);
    }
};

}  // namespace Qor::ReactiveAssets
