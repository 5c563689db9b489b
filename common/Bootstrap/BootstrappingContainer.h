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
        const Type type = Type::Of<T>();
        auto& inner = EnsureBindings(type);
        if (inner.ContainsKey(key))
            throw Platform::ArgumentException(Platform::Format("Key {0} already bound to type {1}",
                                                               key, Platform::TypeName<T>()));
        if (parent && parent->FindBinding(type, key) != nullptr)
            throw Platform::ArgumentException(
                Platform::Format("Key {0} already bound in parent container for type {1}", key,
                                 Platform::TypeName<T>()));
        inner.Add(key, AnyValue::Of<T>(value));
        if constexpr (!PlainValue<T>) {
            if (auto* factory = inner.At(key).template TryGet<ContainerFactory>())
                factory->SetContainer(weak_from_this());
        }
        if (const auto* assets = reactiveAssets.Find(type)) {
            if (const auto* asset = assets->Find(key)) PushIntoAsset<T>(*asset, value);
        }
        if (auto* properties = reactiveProperties.Find(type)) {
            if (const auto* entry = properties->Find(key)) {
                if (entry->asset) {
                    PushIntoAsset<T>(entry->asset, value);
                } else if (entry->createdType == Type::Of<ValueOf<T>>()) {
                    std::static_pointer_cast<Platform::Rx::ReactiveProperty<ValueOf<T>>>(
                        entry->created)
                        ->Set(value);
                }
            }
        }
        return value;
    }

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
    const Detail::PropertyEntry& FindOrAddProperty(
        Type type, const Key& key, const std::function<Detail::PropertyEntry()>& make) override;

private:
    using Bindings = Platform::OrderedMap<Key, AnyValue>;

    Bindings& EnsureBindings(Type type);

    template <class T>
    static void PushIntoAsset(const std::shared_ptr<ReactiveAssets::ReadOnlyReactiveAsset<>>& asset,
                              const ValueOf<T>& value) {
        auto* writable = dynamic_cast<ReactiveAssets::ReactiveAsset<ValueOf<T>>*>(asset.get());
        if (writable == nullptr)
            throw Platform::InvalidCastException(Platform::Format(
                "Unable to cast object of type '{0}' to type '{1}'.", Platform::TypeNameOf(*asset),
                Platform::TypeName<ReactiveAssets::ReactiveAsset<ValueOf<T>>>()));
        writable->SetValue(value);
    }

    // The values of every binding that are a T, with their identities, this container's first.
    template <class T>
    std::vector<std::pair<std::shared_ptr<T>, const void*>> CollectAllOfType() const {
        std::vector<std::pair<std::shared_ptr<T>, const void*>> found;
        VisitEveryBinding([&found](const AnyValue& value) {
            if (T* object = value.TryGet<T>())
                found.emplace_back(std::shared_ptr<T>(value.Root(), object), value.Identity());
        });
        return found;
    }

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
