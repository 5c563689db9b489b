#pragma once
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "common/Initalizables/AnyValue.h"
#include "common/Initalizables/Object.h"
#include "common/Initalizables/PlainValue.h"
#include "common/Initalizables/Type.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"
#include "platform/core/TypeName.h"
#include "platform/rx/Disposable.h"
#include "platform/rx/IReadOnlyReactiveProperty.h"
#include "platform/rx/Observer.h"

namespace Qor::ReactiveAssets {

template <class V = void>
class ReadOnlyReactiveAsset;

// A shared data asset that holds one observable value, addressed by its Id and the type of its
// value. The untyped view, for code that knows an asset only by this base: the bootstrapping
// container registers assets through it, and reference slots read and watch assets through it.
//
// Value types: a plain value (see PlainValue) or std::shared_ptr to an object. GetValueType() is
// the bound type: X for std::shared_ptr<X>, the plain type itself otherwise.
template <>
class ReadOnlyReactiveAsset<void> : public virtual Object {
public:
    // The key under which a container registers the asset, with GetValueType(). Fixed when the
    // asset is made.
    const std::string& Id() const noexcept { return id; }
    // Shown when the asset is edited; nothing in the running game reads it.
    bool IsAddedToBootstrapping() const noexcept { return isAddedToBootstrapping; }

    // The current value as a value of type U (std::shared_ptr<X> or a plain type), by the
    // conversion rules of AnyValue: for an object U, no object gives null, an object of U's class
    // or a class derived from it is returned, anything else is an InvalidCastException; for a
    // plain U, a value of exactly that type is returned, no object is a NullReferenceException,
    // anything else an InvalidCastException.
    template <class U>
    U GetValue() const;
    // The current value, type-erased (a copy for plain values).
    AnyValue GetValue() const { return GetUntypedValue(); }

    // Subscribes an observer of U: the current value at once, then every change. U must accept
    // the asset's values: the same type, or for objects a class that the asset's value class
    // derives from; otherwise an InvalidCastException "An observer of '<U>' cannot take the
    // values of type '<value type>'.", and nothing is subscribed.
    template <class U>
    Platform::Rx::Disposable Subscribe(Platform::Rx::Observer<U> observer);

    // True once the asset holds a value (after its first ResetValue).
    virtual bool HasValue() const = 0;
    virtual Type GetValueType() const = 0;
    // Starts the value afresh: its empty value, or the stored default when the asset has one.
    // Subscribers from before receive nothing more.
    virtual void ResetValue() = 0;
    // Whether a reset puts a stored default into the value; a container binds the value of every
    // such asset under (GetValueType(), Id()) when it is built.
    virtual bool HasDefaultValue() const = 0;

    // Sets the value from a type-erased one, converted by the rules of GetValue, as the
    // bootstrapping container pushes a bound value: true when set (subscribers are told as by
    // SetValue); false, and nothing changes, for an asset whose value cannot be set (a read-only
    // view). A value of a type that does not convert is an InvalidCastException.
    virtual bool SetUntypedValue(const AnyValue&) { return false; }

protected:
    explicit ReadOnlyReactiveAsset(std::string id = {}) : id(std::move(id)) {}

    virtual AnyValue GetUntypedValue() const = 0;
    virtual Platform::Rx::Disposable SubscribeUntyped(
        std::function<void(const AnyValue&)> onNext) = 0;

private:
    std::string id;
    bool isAddedToBootstrapping = false;
};

// The typed read-only view of a reactive asset of value type V: an observable property of V.
// Scene components that only read a holder asset refer to it through this type.
template <class V>
class ReadOnlyReactiveAsset : public ReadOnlyReactiveAsset<void>,
                              public Platform::Rx::IReadOnlyReactiveProperty<V> {
    static_assert(PlainValue<V> || isSharedPointer<V>,
                  "a reactive asset holds a plain value or a std::shared_ptr to an object");

public:
    using ReadOnlyReactiveAsset<void>::GetValue;
    using ReadOnlyReactiveAsset<void>::Subscribe;

    const V& Value() const override = 0;
    bool HasValue() const override = 0;
    Platform::Rx::Disposable Subscribe(Platform::Rx::Observer<V> observer) override = 0;

    Type GetValueType() const override { return Type::Of<BoundTypeOf<V>>(); }

protected:
    using ReadOnlyReactiveAsset<void>::ReadOnlyReactiveAsset;

    AnyValue GetUntypedValue() const override { return AnyValue::Of<BoundTypeOf<V>>(Value()); }
    Platform::Rx::Disposable SubscribeUntyped(
        std::function<void(const AnyValue&)> onNext) override {
        return Subscribe(Platform::Rx::Observer<V>([onNext = std::move(onNext)](const V& value) {
            onNext(AnyValue::Of<BoundTypeOf<V>>(value));
        }));
    }
};

template <class U>
U ReadOnlyReactiveAsset<void>::GetValue() const {
    static_assert(PlainValue<U> || isSharedPointer<U>,
                  "ask for a plain value type or a std::shared_ptr");
    if (const auto* typed = dynamic_cast<const ReadOnlyReactiveAsset<U>*>(this))
        return typed->Value();
    return GetUntypedValue().template As<U>();
}

template <class U>
Platform::Rx::Disposable ReadOnlyReactiveAsset<void>::Subscribe(
    Platform::Rx::Observer<U> observer) {
    static_assert(PlainValue<U> || isSharedPointer<U>,
                  "ask for a plain value type or a std::shared_ptr");
    if (auto* typed = dynamic_cast<ReadOnlyReactiveAsset<U>*>(this))
        return typed->Subscribe(std::move(observer));
    if constexpr (isSharedPointer<U>) {
        if (GetValueType().IsAssignableTo<BoundTypeOf<U>>()) {
            // Shared: an observer is move-only, and the untyped subscription is a std::function.
            auto shared = std::make_shared<Platform::Rx::Observer<U>>(std::move(observer));
            return SubscribeUntyped(
                [shared](const AnyValue& value) { shared->OnNext(value.template As<U>()); });
        }
    }
    throw Platform::InvalidCastException(
        Platform::Format("An observer of '{0}' cannot take the values of type '{1}'.",
                         Platform::TypeName<BoundTypeOf<U>>(), GetValueType().FullName()));
}

}  // namespace Qor::ReactiveAssets
