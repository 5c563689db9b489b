#pragma once
#include <memory>
#include <vector>

#include "common/Bootstrap/ContainerFactory.h"
#include "common/Bootstrap/IReadOnlyBootstrappingContainer.h"
#include "common/ReactiveAssets/ReactiveAsset.h"
#include "platform/core/OrderedMap.h"
#include "platform/core/OrderedSet.h"

namespace Qor::Bootstrapping {

// The registry of the running game's objects: bootstrappers bind values under a type and a key,
// consumers look them up here or, failing that, in the parent (see
// IReadOnlyBootstrappingContainer). It also registers the holder assets it is built from, so that
// binding a value under an asset's value type and Id pushes the value into the asset; gathers the
// bound tickables into one tick provider; runs the three initialisation phases of what is bound;
// and disposes it.
//
// Make containers with std::make_shared: a bound ContainerFactory refers to its container weakly.
// Main thread only.
class BootstrappingContainer final : public IReadOnlyBootstrappingContainer,
                                     public std::enable_shared_from_this<BootstrappingContainer> {
public:
    using AssetList = std::vector<std::shared_ptr<ReactiveAssets::ReadOnlyReactiveAsset<>>>;

    // Resets each holder asset and registers it under (GetValueType(), Id()), in order; an asset
    // with a default also has its value bound there. Two assets with the same value type and Id
    // are an ArgumentException "An item with the same key has already been added. Key: <Id>" that
    // aborts the construction. Then a new, empty CompositeTickable is bound under its own type
    // and "". The parent is taken as it is (without SetParentContainer's checks).
    explicit BootstrappingContainer(
        const AssetList& reactiveAssets = {},
        std::shared_ptr<IReadOnlyBootstrappingContainer> parent = nullptr);
    ~BootstrappingContainer() override;
    BootstrappingContainer(const BootstrappingContainer&) = delete;
    BootstrappingContainer& operator=(const BootstrappingContainer&) = delete;

    const std::shared_ptr<IReadOnlyBootstrappingContainer>& Parent() const noexcept {
        return parent;
    }

    // Binds `value` under (T, key) and returns it.
    //   - ArgumentException "Key {0} already bound to type {1}" when (T, key) is bound here, and
    //     "Key {0} already bound in parent container for type {1}" when the parent has it ({0} the
    //     key, {1} the dotted full name of T); nothing is bound then.
    //   - A holder asset registered under (T, key) receives the value (subscribers see one change,
    //     and none when it already holds it); an asset that is read-only is an
    //     InvalidCastException, raised after the value has been stored.
    //   - A property made by GetAsReadOnlyReactiveProperty for (T, key) receives it too.
    //   - A bound ContainerFactory is given this container.
    template <class T>
    ValueOf<T> Bind(std::type_identity_t<ValueOf<T>> value, const Key& key = {}) {
        BindValue(Type::Of<T>(), key, AnyValue::Of<T>(value),
                  &Platform::TypeName<ReactiveAssets::ReactiveAsset<ValueOf<T>>>);
        return value;
    }

    // The type-independent body of Bind<T>: binds `value` (made as `type`) under (type, key),
    // with the checks, the pushes and the factory hand-over described at Bind.
    // `writableAssetName` names the holder asset class of the type, for the error of a holder
    // asset that cannot be written.
    void BindValue(Type type, const Key& key, AnyValue value,
                   const std::string& (*writableAssetName)());

    // Makes `newParent` the parent: ArgumentNullException-style ArgumentException "Parent
    // container cannot be null." (parameter "parent") when it is empty, and ArgumentException
    // "Circular dependency detected in parent containers." when its chain of parents reaches this
    // container.
    void SetParentContainer(std::shared_ptr<IReadOnlyBootstrappingContainer> newParent);

    // Three passes over GetAllOfType (this container's objects, then the parent's): EarlyInitialize
    // of every IEarlyInitializable, then Initialize of every IInitializable, then LateInitialize of
    // every ILateInitializable. An object bound twice is called twice. The first error stops
    // every remaining call and propagates; the objects already called stay recorded. Each pass
    // walks the bindings as they were when it began.
    void InitializeBoundObjects();

    // Disposes every bound IDisposable (this container's, then the parent's), once per object even
    // when it is bound several times, skipping observable properties of bool, 32-bit integer,
    // 32-bit float and text, and objects with an initialisation phase that has not run in this
    // container. A failing Dispose is written to the log as an error "Error disposing {0}" (the
    // object's dotted type name) carrying the failure as its inner error, and the others go on.
    void DisposeBoundObjects();

    // Adds every ITickable bound in this container (not the parent), other than the composite
    // itself, to the bound CompositeTickable, in binding order (once each), then binds a new
    // TickProvider over that composite, ticked by the bound Platform::Engine::IFrameSource (this
    // container's or the parent's; the look-up's "No value found for type {0} and key {1}" when
    // there is none, before anything is added), under its own type and "".
    void InstallTickProvider();

    // Forgets every binding, every property made on request, the phase records and the parent.
    // The holder assets stay registered (without their values).
    void Clear();

    // IReadOnlyBootstrappingContainer
    const AnyValue* FindBinding(Type type, const Key& key) const override;
    void VisitBindings(
        Type type, const std::function<void(const Key&, const AnyValue&)>& visit) const override;
    void VisitEveryBinding(const std::function<void(const AnyValue&)>& visit) const override;
    std::shared_ptr<ReactiveAssets::ReadOnlyReactiveAsset<>> FindReactiveAsset(
        Type valueType, const Key& key) const override;
    void VisitReactiveAssets(
        Type valueType,
        const std::function<void(const std::shared_ptr<ReactiveAssets::ReadOnlyReactiveAsset<>>&)>&
            visit) const override;
    const Detail::PropertyEntry* FindProperty(Type type, const Key& key) const override;
    const Detail::PropertyEntry& AddProperty(Type type, const Key& key,
                                             Detail::PropertyEntry entry) override;

private:
    using Bindings = Platform::OrderedMap<Key, AnyValue>;

    static void PushIntoAsset(ReactiveAssets::ReadOnlyReactiveAsset<>& asset, const AnyValue& value,
                              const std::string& (*writableAssetName)());

    std::shared_ptr<IReadOnlyBootstrappingContainer> parent;
    Platform::OrderedMap<Type, Bindings> bindings;
    Platform::OrderedMap<
        Type, Platform::OrderedMap<Key, std::shared_ptr<ReactiveAssets::ReadOnlyReactiveAsset<>>>>
        reactiveAssets;
    Platform::OrderedMap<Type, Platform::OrderedMap<Key, Detail::PropertyEntry>> reactiveProperties;
    Platform::OrderedSet<const void*> earlyInitialized;
    Platform::OrderedSet<const void*> initialized;
    Platform::OrderedSet<const void*> lateInitialized;
};

}  // namespace Qor::Bootstrapping
