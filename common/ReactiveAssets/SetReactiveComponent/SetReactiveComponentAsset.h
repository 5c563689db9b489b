#pragma once
#include <cstdint>
#include <memory>
#include <type_traits>

#include "common/ReactiveAssets/ReactiveAsset.h"
#include "platform/engine/Component.h"
#include "platform/engine/Node.h"
#include "platform/engine/WeakRef.h"
#include "platform/rx/CompositeDisposable.h"
#include "platform/rx/Observer.h"

namespace Qor::ReactiveAssets {

// When a scene writer is active.
enum class SetReactiveComponentAssetMode : std::int32_t {
    // Publishes once when the component is created, takes back when it is destroyed.
    Alive = 0,
    // Publishes each time the component is enabled, takes back each time it is disabled.
    Enabled = 1,
};

// A scene component that publishes one component of its own object (a T, held weakly; for T =
// Node, the object itself, its transform) into a holder asset, so that anything holding the same
// asset reaches it, and takes it back out when it goes.
//
// Publishing: unless onlyFillIfEmpty, or when the asset is empty (no component, or a destroyed
// one), the asset's value becomes `component` (its subscribers are told if it changed); then the
// writer subscribes to the asset: with onlyFillIfEmpty, whenever the asset becomes empty while
// the writer is active, it fills it with its component again, within that change.
// Taking back: the subscription ends; if the asset holds this writer's component it is emptied;
// another writer's value is never cleared.
//
// A reset of the asset while the writer is active leaves the writer on the dropped value: it sees
// no later change until its next publishing; taking back still reads the current value. A writer
// without an asset does nothing.
template <class T>
class SetReactiveComponentAsset : public Platform::Engine::Component {
public:
    using Mode = SetReactiveComponentAssetMode;
    using Value = Platform::Engine::WeakRef<T>;

    // --- stored data, set while the scene is built ---
    std::shared_ptr<ReactiveAsset<Value>> reactiveAsset;
    Value component;
    bool onlyFillIfEmpty = false;
    Mode mode = Mode::Alive;

    // The editor's addition or reset: the writer's own object's T.
    void ResetInEditor() {
        if constexpr (std::is_same_v<T, Platform::Engine::Node>) {
            component = GetNode();
        } else if (T* own = GetComponent<T>()) {
            component = *own;
        } else {
            component = {};
        }
    }

protected:
    void OnCreate() override {
        if (mode == Mode::Alive) Set();
    }
    void OnEnable() override {
        if (mode == Mode::Enabled) Set();
    }
    void OnDisable() override {
        if (mode == Mode::Enabled) Unset();
    }
    void OnDestroy() override {
        if (mode == Mode::Alive) Unset();
    }

private:
    static bool IsEmpty(const Value& value) { return value.Get() == nullptr; }

    void Set() {
        if (!reactiveAsset || !reactiveAsset->HasValue()) return;
        if (!onlyFillIfEmpty || IsEmpty(reactiveAsset->Value())) reactiveAsset->SetValue(component);
        disposables.Add(reactiveAsset->Subscribe(
            Platform::Rx::Observer<Value>([this](const Value& value) { OnValueChanged(value); })));
    }

    void OnValueChanged(const Value& value) {
        if (onlyFillIfEmpty && IsEmpty(value) && IsEmpty(reactiveAsset->Value()))
            reactiveAsset->SetValue(component);
    }

    void Unset() {
        disposables.Clear();
        if (!reactiveAsset || !reactiveAsset->HasValue()) return;
        if (!IsEmpty(component) && reactiveAsset->Value() == component)
            reactiveAsset->SetValue(Value{});
    }

    Platform::Rx::CompositeDisposable disposables;
};

}  // namespace Qor::ReactiveAssets
