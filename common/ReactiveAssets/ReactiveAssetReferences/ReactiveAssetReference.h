#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/DependencyInjection/IInjectableParent.h"
#include "common/DependencyInjection/InjectableData.h"
#include "common/ReactiveAssets/ReadOnlyReactiveAsset.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/core/TypeName.h"
#include "platform/rx/Observable.h"
#include "platform/rx/ReactiveProperty.h"

namespace Qor::ReactiveAssets {

// A slot that a scene component carries for one value of type V: bound to a reactive asset, or
// unbound and holding a local observable value of its own. Either way the owner reads it
// (Value), watches it (Subscribe) and, when unbound, writes it (Set) through the same operations.
//
// Bound: Value, HasValue and Subscribe are the asset's (its typed GetValue and Subscribe for V);
// Set is refused with the error log line
//   "Cannot set value of ReactiveAssetReference that is bound to asset {0} {1}"
// ({0} this slot, {1} the asset, see Describe), and nothing changes.
// Unbound: the local value, made on first use from the stored default and kept from then on (a
// later change of the default has no effect on it); HasValue is always true. Setting it follows
// the observable property: an equal value notifies nobody, a new one is delivered at once.
//
// The asset binding is stored data: scene building assigns it (AssignAsset); at run time a slot is
// only ever unbound, by SetDependencyInjectionParameters with enable set or by a failed
// ValidateAssetBinding.
//
// Lifetime: subscriptions to a bound slot are the asset's and end when the asset is reset. The
// injection point from GetInjectables() sets this slot; use it while the slot lives.
template <class V>
class ReactiveAssetReference final : public Platform::Rx::IReadOnlyReactiveProperty<V>,
                                     public DependencyInjection::IInjectableParent {
    static_assert(PlainValue<V> || isSharedPointer<V>,
                  "a slot holds a plain value or a std::shared_ptr to an object");

public:
    using Asset = ReadOnlyReactiveAsset<>;

    ReactiveAssetReference() = default;
    explicit ReactiveAssetReference(std::shared_ptr<Asset> asset, V defaultValue = {})
        : asset(std::move(asset)), defaultValue(std::move(defaultValue)) {}
    ReactiveAssetReference(const ReactiveAssetReference&) = delete;
    ReactiveAssetReference& operator=(const ReactiveAssetReference&) = delete;
    ~ReactiveAssetReference() override { this->EndLifetime(); }

    // --- stored data, set while a scene is built ---
    void AssignAsset(std::shared_ptr<Asset> bound) { asset = std::move(bound); }
    void SetDefaultValue(V value) { defaultValue = std::move(value); }

    const std::shared_ptr<Asset>& BoundAsset() const noexcept { return asset; }
    bool IsBound() const noexcept { return asset != nullptr; }
    const V& DefaultValue() const noexcept { return defaultValue; }
    bool EnableDependencyInjection() const noexcept { return enableDependencyInjection; }
    const std::string& InjectionKey() const noexcept { return injectionKey; }

    const V& Value() const override {
        if (!asset) return Local().Value();
        if (const auto* typed = dynamic_cast<const ReadOnlyReactiveAsset<V>*>(asset.get()))
            return typed->Value();
        converted = asset->GetValue<V>();
        return converted;
    }

    bool HasValue() const override { return asset ? asset->HasValue() : true; }

    void Set(V value) {
        if (asset) {
            Platform::Log::Error(Platform::Format(
                "Cannot set value of ReactiveAssetReference that is bound to asset {0} {1}",
                Describe(), DescribeAsset()));
            return;
        }
        Local().Set(std::move(value));
    }

    // Sets every value `source` delivers, as Set(value) does, until the handle is disposed.
    Platform::Rx::Disposable Set(Platform::Rx::Observable<V> source) {
        return source.Subscribe(Platform::Rx::Observer<V>([this](const V& value) { Set(value); }));
    }

    Platform::Rx::Disposable Subscribe(Platform::Rx::Observer<V> observer) override {
        if (asset) return asset->Subscribe<V>(std::move(observer));
        return Local().Subscribe(std::move(observer));
    }

    // The editor's check of the binding: an asset whose value type is neither V's bound type nor
    // a class derived from it is reported with the error log line
    //   "ReactiveAssetReference {0} is bound to asset {1} of type {2} but is expected to be of
    //    type {3}"
    // and the slot is unbound.
    void ValidateAssetBinding() {
        if (!asset) return;
        const Type assetType = asset->GetValueType();
        if (assetType.IsAssignableTo<BoundTypeOf<V>>()) return;
        Platform::Log::Error(Platform::Format(
            "ReactiveAssetReference {0} is bound to asset {1} of type {2} but is expected to be of "
            "type {3}",
            Describe(), DescribeAsset(), assetType.FullName(),
            Platform::TypeName<BoundTypeOf<V>>()));
        asset = nullptr;
    }

    // Assigning an asset automatically is an editor feature; the running game finds none.
    bool TryAutoAssign() { return false; }

    // Stores the injection settings; enabling injection unbinds the slot, so that it holds a local
    // value that injection can fill.
    void SetDependencyInjectionParameters(bool enable, std::string key) {
        injectionKey = std::move(key);
        enableDependencyInjection = enable;
        if (enable) asset = nullptr;
    }

    // With injection enabled: one injection point of V's bound type under InjectionKey(), whose
    // setter is Set(value). Otherwise none.
    std::vector<std::shared_ptr<DependencyInjection::IInjectable<>>> GetInjectables() override {
        std::vector<std::shared_ptr<DependencyInjection::IInjectable<>>> points;
        if (enableDependencyInjection) {
            points.push_back(std::make_shared<DependencyInjection::InjectableData<BoundTypeOf<V>>>(
                Key(injectionKey), [this](const V& value) { Set(value); }));
        }
        return points;
    }

    // The slot's text form in messages.
    std::string Describe() const { return Platform::TypeName<ReactiveAssetReference>(); }

private:
    std::string DescribeAsset() const {
        return Platform::Format("\"{0}\" ({1})", asset->Id(), Platform::TypeNameOf(*asset));
    }

    Platform::Rx::ReactiveProperty<V>& Local() const {
        if (!nonAssetValue)
            nonAssetValue = std::make_unique<Platform::Rx::ReactiveProperty<V>>(defaultValue);
        return *nonAssetValue;
    }

    std::shared_ptr<Asset> asset;
    V defaultValue{};
    bool enableDependencyInjection = false;
    std::string injectionKey;
    mutable std::unique_ptr<Platform::Rx::ReactiveProperty<V>> nonAssetValue;
    mutable V converted{};  // the last value read through a converting asset
};

}  // namespace Qor::ReactiveAssets
