#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "common/ReactiveAssets/ReadOnlyReactiveAsset.h"
#include "platform/core/Exceptions.h"
#include "platform/rx/IReactiveProperty.h"
#include "platform/rx/ReactiveProperty.h"

namespace Qor::ReactiveAssets {

// A reactive asset that holds one writable observable value of type V, with an optional stored
// default. Configuration assets keep their record as the default; holder assets start empty and
// receive a running object from the bootstrapping container.
//
// The value lives in an inner observable property that every ResetValue replaces: the new one
// holds V's empty value (false, 0, "", the zero vector, null), or the stored default when
// UseDefaultValue is set (the same object for object values). The previous property is dropped
// with its subscribers, who are told nothing more, not even the reset value.
//
// Setting (SetValue, Set, the container's push) follows the observable property: a value equal to
// the current one (identity for objects) notifies nobody; a different one is stored and delivered
// at once to every subscriber, in subscription order, before the setter returns. A new subscriber
// receives the current value at once.
//
// Before the first ResetValue there is no value: HasValue() is false and Value, SetValue and
// Subscribe are a NullReferenceException. Whoever loads the asset resets it first (see LoadAsset).
template <class V>
class ReactiveAsset : public ReadOnlyReactiveAsset<V> {
public:
    using ReadOnlyReactiveAsset<V>::GetValue;
    using ReadOnlyReactiveAsset<V>::Subscribe;

    // An asset without a stored default.
    explicit ReactiveAsset(std::string id = {})
        : ReadOnlyReactiveAsset<V>(std::move(id)), defaultValue(), useDefaultValue(false) {}
    // An asset whose resets put `defaultValue` into the value.
    ReactiveAsset(std::string id, V defaultValue)
        : ReadOnlyReactiveAsset<V>(std::move(id)),
          defaultValue(std::move(defaultValue)),
          useDefaultValue(true) {}
    ReactiveAsset(const ReactiveAsset&) = delete;
    ReactiveAsset& operator=(const ReactiveAsset&) = delete;

    const V& Value() const override { return Inner().Value(); }
    bool HasValue() const override { return inner != nullptr; }
    void SetValue(V value) { Inner().Set(std::move(value)); }
    void Set(V value) { SetValue(std::move(value)); }
    bool SetUntypedValue(const AnyValue& value) override {
        SetValue(value.As<V>());
        return true;
    }
    Platform::Rx::Disposable Subscribe(Platform::Rx::Observer<V> observer) override {
        return Inner().Subscribe(std::move(observer));
    }

    // The asset as a writable observable property of V (the same value and subscribers).
    Platform::Rx::IReactiveProperty<V>& AsProperty() noexcept { return view; }

    bool HasDefaultValue() const override { return useDefaultValue; }
    bool UseDefaultValue() const noexcept { return useDefaultValue; }

    void ResetValue() override {
        auto next = std::make_unique<Platform::Rx::ReactiveProperty<V>>();
        if (useDefaultValue) next->Set(defaultValue);
        // Dropping the old property ends delivery to its subscribers; their handles stay safe.
        std::swap(inner, next);
    }

    // The edit-time setter of one field of the stored default, by name. The running game has no
    // such setter: every form is an InvalidOperationException
    // "ReflectionSet is only available in editor mode" and changes nothing.
    template <class M>
    void SetDefaultPropertyValue(std::string_view propertyName, const M& value) {
        SetDefaultPropertyValue(this->GetValueType(), propertyName, value);
    }
    template <class M>
    void SetDefaultPropertyValue(Type type, std::string_view propertyName, const M& value) {
        SetDefaultPropertyValue(type, AnyValue::Of<BoundTypeOf<V>>(defaultValue), propertyName,
                                value);
    }
    template <class M>
    void SetDefaultPropertyValue(Type, const AnyValue&, std::string_view, const M&) {
        throw Platform::InvalidOperationException("ReflectionSet is only available in editor mode");
    }

protected:
    const V& DefaultValue() const noexcept { return defaultValue; }
    // Replaces the stored default (an asset without one gets one); the value takes it at the
    // next ResetValue. For the configuration importers, which fill an asset's default.
    void SetDefaultValue(V value) {
        defaultValue = std::move(value);
        useDefaultValue = true;
    }

private:
    // Forwards the writable property's operations to the asset.
    class PropertyView final : public Platform::Rx::IReactiveProperty<V> {
    public:
        explicit PropertyView(ReactiveAsset& asset) : asset(asset) {}
        const V& Value() const override { return asset.Value(); }
        bool HasValue() const override { return asset.HasValue(); }
        void Set(V value) override { asset.SetValue(std::move(value)); }
        Platform::Rx::Disposable Subscribe(Platform::Rx::Observer<V> observer) override {
            return asset.Subscribe(std::move(observer));
        }

    private:
        ReactiveAsset& asset;
    };

    Platform::Rx::ReactiveProperty<V>& Inner() const {
        if (inner == nullptr) throw Platform::NullReferenceException();
        return *inner;
    }

    V defaultValue;
    bool useDefaultValue;
    std::unique_ptr<Platform::Rx::ReactiveProperty<V>> inner;
    PropertyView view{*this};
};

// Makes a reactive asset of class A and loads it: the asset is reset once, as the engine does
// when it loads an asset, so that it holds its empty value or its default.
template <class A, class... Args>
std::shared_ptr<A> LoadAsset(Args&&... args) {
    auto asset = std::make_shared<A>(std::forward<Args>(args)...);
    asset->ResetValue();
    return asset;
}

}  // namespace Qor::ReactiveAssets
