#pragma once
#include <vector>

#include "common/ReactiveAssets/ReactiveAssetReferences/ReactiveAssetReferenceComponent.h"
#include "platform/engine/WeakRef.h"

namespace Qor::ReactiveAssets {

// A presenter that passes its model on to child presenters: each model it is given is set, in
// order, on every child's slot (a child whose slot is bound to an asset refuses it with the slot's
// error log line). Empty models are not passed on (unless
// InvokeOnModelChangedWhenModelIsNull()), so the children keep the last model they were given.
// Children that are gone are skipped.
template <class T>
class CompositeReactiveAssetReferenceComponent : public ReactiveAssetReferenceComponent<T> {
public:
    using Child = Platform::Engine::WeakRef<ReactiveAssetReferenceComponent<T>>;

    // Stored data, set while the scene is built.
    std::vector<Child> components;

protected:
    void OnModelChanged(const T& model) override {
        for (const Child& child : components)
            if (auto* presenter = child.Get()) presenter->Model().Set(model);
    }
};

}  // namespace Qor::ReactiveAssets
