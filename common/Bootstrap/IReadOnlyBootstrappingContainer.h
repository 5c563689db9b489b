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
#include "platform/core/Format.h"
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
};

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
class IReadOnlyBootstrappingContainer : public virtual Object {
public:
    template <class T>
    ValueOf<T> Get(const Key& key = {}) const {
        if (const AnyValue* value = FindBinding(Type::Of<T>(), key)) {
            if (value->MadeAs() == Type::Of<T>()) return value->Get<T>();
            return value->As<ValueOf<T>>();
        }
        ThrowNotFound(Platform::TypeName<T>(), key);
    }

    // The value bound under (type, key), type-erased.
    AnyValue Get(Type type, const Key& key = {}) const {
        if (const AnyValue* value = FindBinding(type, key)) return *value;
        ThrowNotFound(type.FullName(), key);
    }

    template <class T>
    bool HasValue(const Key& key = {}) const {
        return FindBinding(Type::Of<T>(), key) != nullptr;
    }

    // Every value bound under T, converted to T.
    template <class T>
    std::vector<ValueOf<T>> GetAll() const {
        std::vector<ValueOf<T>> values;
        VisitBindings(Type::Of<T>(), [&values](const Key&, const AnyValue& value) {
            values.push_back(value.As<ValueOf<T>>());
        });
        return values;
    }

    // Every value bound under any type whose object is a T (empty values are skipped). An object
    // bound under two types, or two keys, is listed once per binding.
    template <class T>
    std::vector<std::shared_ptr<T>> GetAllOfType() const {
        static_assert(std::is_class_v<T>, "objects are found by their class or interface");
        std::vector<std::shared_ptr<T>> values;
        VisitEveryBinding([&values](const AnyValue& value) {
            if (T* object = value.TryGet<T>())
                values.push_back(std::shared_ptr<T>(value.Root(), object));
        });
        return values;
    }

    // The values bound under V by key, this container's first; each key converted to K (an
    // InvalidCastException when one is not a K). A key bound in both this container and its
    // parent is an ArgumentException "An item with the same key has already been added. Key:
    // <key>".
    template <class K, class V>
    Platform::OrderedMap<K, ValueOf<V>> GetAllWithId() const {
        Platform::OrderedMap<K, ValueOf<V>> values;
        VisitBindings(Type::Of<V>(), [&values](const Key& key, const AnyValue& value) {
            values.Add(key.As<K>(), value.As<ValueOf<V>>());
        });
        return values;
    }

    // The holder asset registered under value type V (the bound type, as GetValueType gives it)
    // and `key`, as class A.
    template <class A, class V = BoundTypeOf<typename A::ValueType>>
    std::shared_ptr<A> GetReactiveAsset(const Key& key = {}) const {
        if (auto asset = TryGetReactiveAsset<A, V>(key)) return asset;
        ThrowNotFound(Platform::TypeName<V>(), key);
    }

    // As GetReactiveAsset, with null when no asset is registered under (V, key).
    template <class A, class V = BoundTypeOf<typename A::ValueType>>
    std::shared_ptr<A> TryGetReactiveAsset(const Key& key = {}) const {
        auto asset = FindReactiveAsset(Type::Of<V>(), key);
        if (!asset) return nullptr;
        auto typed = std::dynamic_pointer_cast<A>(asset);
        if (!typed)
            throw Platform::InvalidCastException(
                Platform::Format("Unable to cast object of type '{0}' to type '{1}'.",
                                 Platform::TypeNameOf(*asset), Platform::TypeName<A>()));
        return typed;
    }

    // The holder assets registered under V that are of class A, in registration order.
    template <class A, class V = BoundTypeOf<typename A::ValueType>>
    std::vector<std::shared_ptr<A>> GetAllReactiveAssets() const {
        std::vector<std::shared_ptr<A>> assets;
        VisitReactiveAssets(Type::Of<V>(), [&assets](const auto& asset) {
            if (auto typed = std::dynamic_pointer_cast<A>(asset))
                assets.push_back(std::move(typed));
        });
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
        const Detail::PropertyEntry& entry = FindOrAddProperty(Type::Of<T>(), key, [this, &key] {
            Detail::PropertyEntry made;
            made.created = HasValue<T>(key)
                               ? std::make_shared<Platform::Rx::ReactiveProperty<V>>(Get<T>(key))
                               : std::make_shared<Platform::Rx::ReactiveProperty<V>>();
            made.createdType = Type::Of<V>();
            return made;
        });
        if (entry.asset) {
            auto typed =
                std::dynamic_pointer_cast<ReactiveAssets::ReadOnlyReactiveAsset<V>>(entry.asset);
            if (!typed)
                throw Platform::InvalidCastException(Platform::Format(
                    "Unable to cast object of type '{0}' to type '{1}'.",
                    Platform::TypeNameOf(*entry.asset),
                    Platform::TypeName<Platform::Rx::IReadOnlyReactiveProperty<V>>()));
            return typed;
        }
        if (entry.createdType != Type::Of<V>())
            throw Platform::InvalidCastException(Platform::Format(
                "Unable to cast object of type '{0}' to type '{1}'.",
                "Qor.Platform.Rx.ReactiveProperty<" + entry.createdType.FullName() + ">",
                Platform::TypeName<Platform::Rx::IReadOnlyReactiveProperty<V>>()));
        return std::static_pointer_cast<Platform::Rx::ReactiveProperty<V>>(entry.created);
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
    // The property entry of this container under (type, key), made with `make` when missing.
    virtual const Detail::PropertyEntry& FindOrAddProperty(
        Type type, const Key& key, const std::function<Detail::PropertyEntry()>& make) = 0;

protected:
    [[noreturn]] static void ThrowNotFound(const std::string& typeName, const Key& key) {
        throw Platform::KeyNotFoundException(
            Platform::Format("No value found for type {0} and key {1}", typeName, key));
    }
};

}  // namespace Qor::Bootstrapping
