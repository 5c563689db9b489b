/*
 * Stores bound values by type and key, in binding order, and keeps holder assets and requested
 * properties in step with them. BindValue checks for duplicates, stores the value, then pushes it
 * to whatever is registered under the same type and key. Look-ups of bindings and assets try this
 * container first and then climb the parent chain. Initialisation and disposal work on lists
 * collected beforehand and share the phase records, so InitializeBoundObjects comes before
 * DisposeBoundObjects, and Clear, which drops bindings and records, after both.
 */
#include "common/Bootstrap/BootstrappingContainer.h"

#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "common/Initalizables/IEarlyInitializable.h"
#include "common/Initalizables/IInitializable.h"
#include "common/Initalizables/ILateInitializable.h"
#include "common/Ticks/CompositeTickable.h"
#include "common/Ticks/TickProvider.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/engine/IFrameSource.h"
#include "platform/rx/IDisposable.h"

namespace Qor::Bootstrapping {

using Platform::Format;
using ReactiveAssets::ReadOnlyReactiveAsset;

BootstrappingContainer::BootstrappingContainer(
    const AssetList& assets, std::shared_ptr<IReadOnlyBootstrappingContainer> parentContainer)
    : parent(std::move(parentContainer)) {
    for (const auto& asset : assets) {
        if (!asset) throw Platform::ArgumentNullException("reactiveAssets");
        // Must come before the default is read below, so that what gets bound is the asset's value
        // after the reset.
        asset->ResetValue();
        const Type valueType = asset->GetValueType();
        const Key id(asset->Id());
        // Added straight to the map instead of through Bind: the value comes from the asset
        // itself, so there is nothing to push back.
        if (asset->HasDefaultValue()) bindings[valueType].Add(id, asset->GetValue());
        reactiveAssets[valueType].Add(id, asset);
        // Only the asset field is filled in, and BindValue tells by it that this property is
        // served by a holder asset and not by a created object.
        Detail::PropertyEntry entry;
        entry.asset = asset;
        reactiveProperties[valueType].Add(id, std::move(entry));
    }
    Bind<Ticks::CompositeTickable>(std::make_shared<Ticks::CompositeTickable>());
}

BootstrappingContainer::~BootstrappingContainer() = default;

void BootstrappingContainer::PushIntoAsset(ReadOnlyReactiveAsset<>& asset, const AnyValue& value,
                                           const std::string& (*writableAssetName)()) {
    if (!asset.SetUntypedValue(value)) ThrowUnableToCast(asset, writableAssetName());
}

void BootstrappingContainer::BindValue(Type type, const Key& key, AnyValue value,
                                       const std::string& (*writableAssetName)()) {
    Bindings& inner = bindings[type];
    if (inner.ContainsKey(key))
        throw Platform::ArgumentException(
            Format("Key {0} already bound to type {1}", key, type.FullName()));
    // The check only looks upwards. A key bound in the parent after it was bound here goes
    // unnoticed, and FindBinding on this container then keeps returning its own value.
    if (parent && parent->FindBinding(type, key) != nullptr)
        throw Platform::ArgumentException(
            Format("Key {0} already bound in parent container for type {1}", key, type.FullName()));
    // The pushes below run subscribers, which may bind or clear: they work on copies.
    const AnyValue bound = value;
    // Stored before the pushes so that a subscriber reacting to one of them can already look the
    // value up.
    inner.Add(key, std::move(value));
    if (auto* factory = bound.TryGet<ContainerFactory>()) factory->SetContainer(weak_from_this());
    if (const auto* assets = reactiveAssets.Find(type)) {
        if (const auto* asset = assets->Find(key)) {
            const std::shared_ptr<ReadOnlyReactiveAsset<>> target = *asset;
            PushIntoAsset(*target, bound, writableAssetName);
        }
    }
    // Looked up afresh because the push above may have changed the maps. An asset registered by
    // the constructor is in both maps until Clear, so it is pushed to twice, the second time with
    // the value it already holds.
    if (const auto* properties = reactiveProperties.Find(type)) {
        if (const auto* entry = properties->Find(key)) {
            if (entry->asset) {
                const std::shared_ptr<ReadOnlyReactiveAsset<>> target = entry->asset;
                PushIntoAsset(*target, bound, writableAssetName);
            } else if (entry->setCreated != nullptr) {
                const std::shared_ptr<void> created = entry->created;
                entry->setCreated(created.get(), bound);
            }
        }
    }
}

void BootstrappingContainer::SetParentContainer(
    std::shared_ptr<IReadOnlyBootstrappingContainer> newParent) {
    if (!newParent) throw Platform::ArgumentException("Parent container cannot be null.", "parent");
    const IReadOnlyBootstrappingContainer* link = newParent.get();
    // Climbs until the chain ends or reaches another implementation. If A's parent is B,
    // B.SetParentContainer(A) visits A, then B, which is this container, and throws before parent
    // is changed.
    while (const auto* container = dynamic_cast<const BootstrappingContainer*>(link)) {
        if (container == this)
            throw Platform::ArgumentException("Circular dependency detected in parent containers.");
        link = container->parent.get();
    }
    parent = std::move(newParent);
}

// The result points into the map of the container that holds the binding, so it must not be used
// after that container's Clear.
const AnyValue* BootstrappingContainer::FindBinding(Type type, const Key& key) const {
    if (const Bindings* inner = bindings.Find(type)) {
        if (const AnyValue* value = inner->Find(key)) return value;
    }
    return parent ? parent->FindBinding(type, key) : nullptr;
}

void BootstrappingContainer::VisitBindings(
    Type type, const std::function<void(const Key&, const AnyValue&)>& visit) const {
    // The callback gets references into the live map, so it must not bind or clear. Callers that
    // run foreign code should collect the values first, as CollectAllOfType does.
    if (const Bindings* inner = bindings.Find(type)) {
        for (std::size_t i = 0; i < inner->Count(); ++i) {
            const auto& entry = inner->EntryAt(i);
            visit(entry.first, entry.second);
        }
    }
    if (parent) parent->VisitBindings(type, visit);
}

void BootstrappingContainer::VisitEveryBinding(
    const std::function<void(const AnyValue&)>& visit) const {
    for (std::size_t t = 0; t < bindings.Count(); ++t) {
        const Bindings& inner = bindings.ValueAt(t);
        for (std::size_t i = 0; i < inner.Count(); ++i) visit(inner.ValueAt(i));
    }
    if (parent) parent->VisitEveryBinding(visit);
}

std::shared_ptr<ReadOnlyReactiveAsset<>> BootstrappingContainer::FindReactiveAsset(
    Type valueType, const Key& key) const {
    if (const auto* assets = reactiveAssets.Find(valueType)) {
        if (const auto* asset = assets->Find(key)) return *asset;
    }
    return parent ? parent->FindReactiveAsset(valueType, key) : nullptr;
}

void BootstrappingContainer::VisitReactiveAssets(
    Type valueType,
    const std::function<void(const std::shared_ptr<ReadOnlyReactiveAsset<>>&)>& visit) const {
    if (const auto* assets = reactiveAssets.Find(valueType)) {
        for (std::size_t i = 0; i < assets->Count(); ++i) visit(assets->ValueAt(i));
    }
    if (parent) parent->VisitReactiveAssets(valueType, visit);
}

// Does not ask the parent, unlike FindBinding: a property entry is found only in the container
// that registered it.
const Detail::PropertyEntry* BootstrappingContainer::FindProperty(Type type, const Key& key) const {
    const auto* properties = reactiveProperties.Find(type);
    return properties != nullptr ? properties->Find(key) : nullptr;
}

const Detail::PropertyEntry& BootstrappingContainer::AddProperty(Type type, const Key& key,
                                                                 Detail::PropertyEntry entry) {
    auto& properties = reactiveProperties[type];
    properties.Add(key, std::move(entry));
    return properties.At(key);
}

void BootstrappingContainer::InstallTickProvider() {
    auto frameSource = Get<Platform::Engine::IFrameSource>();
    const auto composite = Get<Ticks::CompositeTickable>();
    // The cast to void yields the address of the whole object, whichever base a pointer refers to,
    // so it can be compared with the identities of bound values.
    const void* compositeIdentity = dynamic_cast<const void*>(composite.get());
    std::vector<std::shared_ptr<Ticks::ITickable>> tickables;
    for (std::size_t t = 0; t < bindings.Count(); ++t) {
        const Bindings& inner = bindings.ValueAt(t);
        for (std::size_t i = 0; i < inner.Count(); ++i) {
            const AnyValue& value = inner.ValueAt(i);
            Ticks::ITickable* tickable = value.TryGet<Ticks::ITickable>();
            // The composite is itself a bound tickable; added to itself, it would tick itself
            // without end.
            if (tickable == nullptr || value.Identity() == compositeIdentity) continue;
            // This shared_ptr shares ownership with the bound value's root while pointing at its
            // ITickable part.
            tickables.emplace_back(value.Root(), tickable);
        }
    }
    for (auto& tickable : tickables) composite->Add(std::move(tickable));
    // The list is fixed by now: a tickable bound later is not picked up here. A second call fails
    // in this Bind, since the provider is already bound.
    Bind<Ticks::TickProvider>(std::make_shared<Ticks::TickProvider>(
        std::move(frameSource), std::vector<std::shared_ptr<Ticks::ITickable>>{composite}));
}

namespace {

// The values of every binding that are a T, with their identities, this container's first.
template <class T>
std::vector<std::pair<std::shared_ptr<T>, const void*>> CollectAllOfType(
    const IReadOnlyBootstrappingContainer& container) {
    // The list shares ownership of its objects, so callers can run code that binds or clears
    // without upsetting their loop.
    std::vector<std::pair<std::shared_ptr<T>, const void*>> found;
    for (const AnyValue* value : container.EveryBinding()) {
        if (T* object = value->TryGet<T>())
            found.emplace_back(std::shared_ptr<T>(value->Root(), object), value->Identity());
    }
    return found;
}

}  // namespace

void BootstrappingContainer::InitializeBoundObjects() {
    for (const auto& [object, identity] : CollectAllOfType<IEarlyInitializable>(*this)) {
        object->EarlyInitialize();
        // Recorded only after the call returns, so an object that throws here is later skipped by
        // DisposeBoundObjects. So is an early initialisable bound during this pass, because it is
        // not in the list.
        earlyInitialized.Add(identity);
    }
    for (const auto& [object, identity] : CollectAllOfType<IInitializable>(*this)) {
        object->Initialize();
        initialized.Add(identity);
    }
    for (const auto& [object, identity] : CollectAllOfType<ILateInitializable>(*this)) {
        object->LateInitialize();
        lateInitialized.Add(identity);
    }
}

namespace {

bool IsPlainObservableProperty(Platform::Rx::IDisposable* disposable) {
    return dynamic_cast<Platform::Rx::IReadOnlyReactiveProperty<bool>*>(disposable) != nullptr ||
           dynamic_cast<Platform::Rx::IReadOnlyReactiveProperty<std::int32_t>*>(disposable) !=
               nullptr ||
           dynamic_cast<Platform::Rx::IReadOnlyReactiveProperty<float>*>(disposable) != nullptr ||
           dynamic_cast<Platform::Rx::IReadOnlyReactiveProperty<std::string>*>(disposable) !=
               nullptr;
}

}  // namespace

void BootstrappingContainer::DisposeBoundObjects() {
    Platform::OrderedSet<const void*> disposed;
    for (const auto& [object, identity] : CollectAllOfType<Platform::Rx::IDisposable>(*this)) {
        Platform::Rx::IDisposable* disposable = object.get();
        if (IsPlainObservableProperty(disposable)) continue;
        // Each phase interface an object has is checked separately: one that was initialised but
        // whose LateInitialize was never reached is not disposed.
        if (dynamic_cast<IInitializable*>(disposable) && !initialized.Contains(identity)) continue;
        if (dynamic_cast<IEarlyInitializable*>(disposable) && !earlyInitialized.Contains(identity))
            continue;
        if (dynamic_cast<ILateInitializable*>(disposable) && !lateInitialized.Contains(identity))
            continue;
        if (!disposed.Add(identity)) continue;  // bound more than once: disposed once
        try {
            disposable->Dispose();
        } catch (...) {
            Platform::Log::Exception(std::make_exception_ptr(Platform::Exception(
                Format("Error disposing {0}", Platform::TypeNameOf(*disposable)),
                std::current_exception())));
        }
    }
}

void BootstrappingContainer::Clear() {
    bindings.Clear();
    reactiveProperties.Clear();
    // The records hold bare addresses. They must go with the bindings, or a new object at a reused
    // address would pass as already initialised.
    earlyInitialized.Clear();
    initialized.Clear();
    lateInitialized.Clear();
    parent = nullptr;
}

}  // namespace Qor::Bootstrapping
