#pragma once
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "common/DependencyInjection/IInjectableParent.h"
#include "common/ReactiveAssets/ReactiveAssetReferences/ReactiveAssetReference.h"
#include "platform/engine/Component.h"
#include "platform/rx/CompositeDisposable.h"
#include "platform/rx/Disposable.h"
#include "platform/rx/Observer.h"

namespace Qor::ReactiveAssets {

namespace Detail {
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};
}  // namespace Detail

// The base of every presenter: a component that owns one model slot (Model, a
// ReactiveAssetReference of T), watches it while enabled and hands each delivered model to the
// subclass.
//
// A model is empty when it is a null std::shared_ptr or an empty std::optional; values of other
// types never are.
//
// Delivery (each value the slot delivers, the current one at enable included):
//   1. ModelSubscriptions is emptied (each handle disposed; the composite is kept for reuse), so
//      what the subclass subscribed to for the previous model ends first.
//   2. OnModelChanged(model) when the model is not empty, or when
//      InvokeOnModelChangedWhenModelIsNull() says so.
//   3. OnModelChangedToNull() when the model is empty.
// Enable: subscribes to the slot (the current model is delivered at once). Disable: ends that
// subscription and runs the delivery with T's empty value (for a plain T, OnModelChanged(T{})).
// The slot keeps its model, so enabling again delivers it again. The presenter keeps one handler
// for its whole life, so subscribing to an unbound slot at an enable allocates nothing.
//
// A disable inside the first delivery of an enable (an OnModelChanged that deactivates its own
// node) is safe: the new subscription ends as soon as it exists, no later model is delivered, and
// the empty-model path still runs once.
//
// Errors thrown by OnModelChanged or OnModelChangedToNull reach whoever delivered the value.
//
// Subclasses that override OnEnable or OnDisable call the base's from their override.
template <class T>
class ReactiveAssetReferenceComponent : public Platform::Engine::Component,
                                        public DependencyInjection::IInjectableParent {
public:
    ReactiveAssetReference<T>& Model() noexcept { return model; }
    const ReactiveAssetReference<T>& Model() const noexcept { return model; }

    // Passes the injection settings to the slot again, then yields the slot's injection points
    // followed by GetAdditionalInjectables().
    std::vector<std::shared_ptr<DependencyInjection::IInjectable<>>> GetInjectables() final {
        model.SetDependencyInjectionParameters(EnableDependencyInjection(), InjectionKey());
        auto points = model.GetInjectables();
        for (auto& point : GetAdditionalInjectables()) points.push_back(std::move(point));
        return points;
    }

    // The editor's validation: the injection settings, the slot's own check and, when
    // ApplyInEditorValidation(), OnModelChanged with the slot's current value.
    void ValidateInEditor() {
        model.SetDependencyInjectionParameters(EnableDependencyInjection(), InjectionKey());
        model.ValidateAssetBinding();
        if (ApplyInEditorValidation()) OnModelChanged(model.Value());
    }
    // The editor's reset: the slot's automatic assignment (none in the running game).
    void ResetInEditor() { model.TryAutoAssign(); }

protected:
    virtual bool ApplyInEditorValidation() const { return false; }
    virtual bool InvokeOnModelChangedWhenModelIsNull() const { return false; }
    virtual bool EnableDependencyInjection() const { return false; }
    virtual std::string InjectionKey() const { return {}; }

    virtual void OnModelChanged(const T& model) = 0;
    virtual void OnModelChangedToNull() {}
    virtual std::vector<std::shared_ptr<DependencyInjection::IInjectable<>>>
    GetAdditionalInjectables() {
        return {};
    }

    // The handles of what the subclass subscribed to for the current model.
    Platform::Rx::CompositeDisposable& ModelSubscriptions() noexcept { return modelSubscriptions; }

    void OnCreate() override {
        model.SetDependencyInjectionParameters(EnableDependencyInjection(), InjectionKey());
    }

    void OnEnable() override {
        isEnabling = true;
        isDisablingDuringEnablingSubscriptionCallback = false;
        subscription = model.Subscribe(modelObserver.Lend());
        if (isDisablingDuringEnablingSubscriptionCallback) subscription.Dispose();
        isEnabling = false;
    }

    void OnDisable() override {
        if (isEnabling)
            isDisablingDuringEnablingSubscriptionCallback = true;
        else
            subscription.Dispose();
        OnModelChangedInternal(T{});
    }

private:
    static bool IsEmpty(const T& value) {
        if constexpr (isSharedPointer<T>)
            return value == nullptr;
        else if constexpr (Detail::IsOptional<T>::value)
            return !value.has_value();
        else
            return false;
    }

    void OnModelChangedInternal(const T& value) {
        modelSubscriptions.Clear();
        const bool empty = IsEmpty(value);
        if (!empty || InvokeOnModelChangedWhenModelIsNull()) OnModelChanged(value);
        if (empty) OnModelChangedToNull();
    }

    // Hands each delivered model to the presenter; one handler for the presenter's whole life, so
    // that an activation allocates nothing. Declared before the subscription, which ends first.
    struct DeliverModel {
        ReactiveAssetReferenceComponent* presenter;
        void operator()(const T& value) const { presenter->OnModelChangedInternal(value); }
    };

    ReactiveAssetReference<T> model;
    Platform::Rx::ReusableObserver<T, DeliverModel> modelObserver{DeliverModel{this}};
    Platform::Rx::Disposable subscription;
    Platform::Rx::CompositeDisposable modelSubscriptions;
    bool isEnabling = false;
    bool isDisablingDuringEnablingSubscriptionCallback = false;
};

}  // namespace Qor::ReactiveAssets
