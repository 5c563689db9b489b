#pragma once
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "common/Initalizables/AnyValue.h"
#include "common/Initalizables/Key.h"
#include "common/Initalizables/Object.h"
#include "common/Initalizables/PlainValue.h"
#include "common/Initalizables/Type.h"
#include "common/ReactiveAssets/ReadOnlyReactiveAsset.h"
#include "platform/core/Exceptions.h"
#include "platform/core/OrderedMap.h"
#include "platform/core/TypeName.h"
#include "platform/rx/IReadOnlyReactiveProperty.h"
#include "platform/rx/ReactiveProperty.h"

namespace Qor::Bootstrapping {

namespace Detail {

// What a container keeps for one (type, key) of observable properties: a registered holder asset,
// or a property made on request.
struct PropertyEntry {
    std::shared_ptr<ReactiveAssets::ReadOnlyReactiveAsset<>> asset;
    std::shared_ptr<void> created;  // a Platform::Rx::ReactiveProperty<createdType>
    Type createdType;               // the value type of `created`
    // Sets `created` to a value bound under the entry's type; a value made as another type than
    // the property's leaves it unchanged.
    void (*setCreated)(void* created, const AnyValue& value) = nullptr;
};

// One binding as the look-ups walk them: pointers into the container, valid until it changes.
struct BindingRef {
    const Key* key;
    const AnyValue* value;
};

template <class V>
void SetCreatedProperty(void* created, const AnyValue& value) {
    if (value.MadeAs() != Type::Of<BoundTypeOf<V>>()) return;
    static_cast<Platform::Rx::ReactiveProperty<V>*>(created)->Set(value.Get<BoundTypeOf<V>>());
}

}  // namespace Detail

// The look-ups of a bootstrapping container, which fall back to its parent.
//
// A binding is a value under a type T and a key (any Key; texts by convention, "" the default and
// the key of every key-less form). Values come back as the framework hands them out: a
// std::shared_ptr<T> for an object type (possibly null), a copy for a plain value (see ValueOf).
//
// Order: every sequence comes in binding order (types in the order each received its first
// entry, keys within a type in the order bound), this container's entries before its parent's.
//
// Errors: a missing value or asset is a KeyNotFoundException "No value found for type {0} and key
// {1}" ({0} the dotted full name of the type, {1} the key, empty for ""). A registered holder
// asset of another class than the one asked for is an InvalidCastException.
//
// The typed look-ups are thin: what does not depend on the type (finding, walking, the errors)
// is compiled once, in the non-template members below.
class IReadOnlyBootstrappingContainer : public virtual Object {
public:
    template <class T>
    ValueOf<T> Get(const Key& key = {}) const {
        // FindBinding stays inline: called on a BootstrappingContainer it is a direct call.
        const AnyValue* value = FindBinding(Type::Of<T>(), key);
        if (value == nullptr) ThrowNotFound(Type::Of<T>(), key);
        if (value->MadeAs() == Type::Of<T>()) return value->Get<T>();
        return value->As<ValueOf<T>>();
    }

    // The value bound under (type, key), type-erased.
    AnyValue Get(Type type, const Key& key = {}) const;

    template <class T>
    bool HasValue(const Key& key = {}) const {
        return FindBinding(Type::Of<T>(), key) != nullptr;
    }

    // Every value bound under T, converted to T.
    template <class T>
    std::vector<ValueOf<T>> GetAll() const {
        const std::vector<Detail::BindingRef> bound = BindingsUnder(Type::Of<T>());
        std::vector<ValueOf<T>> values;
        values.reserve(bound.size());
        for (const Detail::BindingRef& binding : bound)
            values.push_back(binding.value->As<ValueOf<T>>());
        return values;
    }

    // Every value bound under any type whose object is a T (empty values are skipped). An object
    // bound under two types, or two keys, is listed once per binding.
    template <class T>
    std::vector<std::shared_ptr<T>> GetAllOfType() const {
        static_assert(std::is_class_v<T>, "objects are found by their class or interface");
        std::vector<std::shared_ptr<T>> values;
        for (const AnyValue* value : EveryBinding()) {
            if (T* object = value->TryGet<T>()) values.emplace_back(value->Root(), object);
        }
        return values;
    }

    // The values bound under V by key, this container's first; each key converted to K (an
    // InvalidCastException when one is not a K). A key bound in both this container and its
    // parent is an ArgumentException "An item with the same key has already been added. Key:
    // <key>".
    template <class K, class V>
    Platform::OrderedMap<K, ValueOf<V>> GetAllWithId() const {
        Platform::OrderedMap<K, ValueOf<V>> values;
        for (const Detail::BindingRef& binding : BindingsUnder(Type::Of<V>()))
            values.Add(binding.key->As<K>(), binding.value->As<ValueOf<V>>());
        return values;
    }

    // The holder asset registered under value type V (the bound type, as GetValueType gives it)
    // and `key`, as class A.
    template <class A, class V = BoundTypeOf<typename A::ValueType>>
    std::shared_ptr<A> GetReactiveAsset(const Key& key = {}) const {
        if (auto asset = TryGetReactiveAsset<A, V>(key)) return asset;
        ThrowNotFound(Type::Of<V>(), key);
    }

    // As GetReactiveAsset, with null when no asset is registered under (V, key).
    template <class A, class V = BoundTypeOf<typename A::ValueType>>
    std::shared_ptr<A> TryGetReactiveAsset(const Key& key = {}) const {
        auto asset = FindReactiveAsset(Type::Of<V>(), key);
        if (!asset) return nullptr;
        auto typed = std::dynamic_pointer_cast<A>(asset);
        if (!typed) ThrowUnableToCast(*asset, Platform::TypeName<A>());
        return typed;
    }

    // The holder assets registered under V that are of class A, in registration order.
    template <class A, class V = BoundTypeOf<typename A::ValueType>>
    std::vector<std::shared_ptr<A>> GetAllReactiveAssets() const {
        std::vector<std::shared_ptr<A>> assets;
        for (auto& asset : ReactiveAssetsUnder(Type::Of<V>())) {
            if (auto typed = std::dynamic_pointer_cast<A>(std::move(asset)))
                assets.push_back(std::move(typed));
        }
        return assets;
    }

    // A read-only observable property of the value under (T, key) in this container: the
    // registered holder asset itself for its own (value type, Id); otherwise a property made at
    // the first request, holding the value bound then (the parent consulted) or T's empty value,
    // and kept: every later Bind of (T, key) in this container sets it, so a consumer that asks
    // before the producer binds still receives the value. After Clear a request makes a new one.
    template <class T>
    std::shared_ptr<Platform::Rx::IReadOnlyReactiveProperty<ValueOf<T>>>
    GetAsReadOnlyReactiveProperty(const Key& key = {}) {
        using V = ValueOf<T>;
        const Detail::PropertyEntry* entry = FindProperty(Type::Of<T>(), key);
        if (entry == nullptr) {
            Detail::PropertyEntry made;
            made.created = HasValue<T>(key)
                               ? std::make_shared<Platform::Rx::ReactiveProperty<V>>(Get<T>(key))
                               : std::make_shared<Platform::Rx::ReactiveProperty<V>>();
            made.createdType = Type::Of<V>();
            made.setCreated = &Detail::SetCreatedProperty<V>;
            entry = &AddProperty(Type::Of<T>(), key, std::move(made));
        }
        if (entry->asset) {
            auto typed =
                std::dynamic_pointer_cast<ReactiveAssets::ReadOnlyReactiveAsset<V>>(entry->asset);
            if (!typed)
                ThrowUnableToCast(*entry->asset,
                                  Platform::TypeName<Platform::Rx::IReadOnlyReactiveProperty<V>>());
            return typed;
        }
        if (entry->createdType != Type::Of<V>())
            ThrowUnableToCast(*entry,
                              Platform::TypeName<Platform::Rx::IReadOnlyReactiveProperty<V>>());
        return std::static_pointer_cast<Platform::Rx::ReactiveProperty<V>>(entry->created);
    }

    // --- the primitives the look-ups are made of ---

    // The value under (type, key) here, else in the parent; null when there is none.
    virtual const AnyValue* FindBinding(Type type, const Key& key) const = 0;
    // Calls `visit` for each value under `type`, this container's then the parent's.
    virtual void VisitBindings(
        Type type, const std::function<void(const Key&, const AnyValue&)>& visit) const = 0;
    // Calls `visit` for every value under every type, this container's then the parent's.
    virtual void VisitEveryBinding(const std::function<void(const AnyValue&)>& visit) const = 0;
    virtual std::shared_ptr<ReactiveAssets::ReadOnlyReactiveAsset<>> FindReactiveAsset(
        Type valueType, const Key& key) const = 0;
    virtual void VisitReactiveAssets(
        Type valueType,
        const std::function<void(const std::shared_ptr<ReactiveAssets::ReadOnlyReactiveAsset<>>&)>&
            visit) const = 0;
    // The property entry of this container under (type, key); null when there is none.
    virtual const Detail::PropertyEntry* FindProperty(Type type, const Key& key) const = 0;
    // Stores `entry` under (type, key) in this container, where there is none yet, and returns it.
    virtual const Detail::PropertyEntry& AddProperty(Type type, const Key& key,
                                                     Detail::PropertyEntry entry) = 0;

    // --- the type-independent parts of the look-ups, compiled once ---

    // FindBinding, with the KeyNotFoundException above when there is none.
    const AnyValue& GetBinding(Type type, const Key& key) const;
    // The bindings under `type`, this container's then the parent's (see VisitBindings).
    std::vector<Detail::BindingRef> BindingsUnder(Type type) const;
    // Every binding's value, this container's then the parent's (see VisitEveryBinding).
    std::vector<const AnyValue*> EveryBinding() const;
    // The holder assets registered under `valueType`, this container's then the parent's.
    std::vector<std::shared_ptr<ReactiveAssets::ReadOnlyReactiveAsset<>>> ReactiveAssetsUnder(
        Type valueType) const;

protected:
    // KeyNotFoundException "No value found for type {0} and key {1}".
    [[noreturn]] static void ThrowNotFound(Type type, const Key& key);
    // The InvalidCastException of an asset, or of a property made on request, that is not a
    // `target`.
    [[noreturn]] static void ThrowUnableToCast(const ReactiveAssets::ReadOnlyReactiveAsset<>& asset,
                                               const std::string& target);
    [[noreturn]] static void ThrowUnableToCast(const Detail::PropertyEntry& created,
                                               const std::string& target);
};

}  // namespace Qor::Bootstrapping
