#pragma once
#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/ReactiveAssets/ReactiveAssetReferences/IPooledReactiveAssetReferenceComponentsManager.h"
#include "common/ReactiveAssets/ReactiveAssetReferences/ReactiveAssetReferenceComponent.h"
#include "common/ReactiveAssets/ReadOnlyReactiveAsset.h"
#include "platform/core/Exceptions.h"
#include "platform/core/OrderedMap.h"
#include "platform/engine/ComponentTemplate.h"
#include "platform/engine/WeakRef.h"
#include "platform/rx/Observable.h"
#include "platform/rx/Subject.h"
#include "platform/rx/Unit.h"

namespace Qor::ReactiveAssets {

using PooledManagerAsset =
    ReadOnlyReactiveAsset<std::shared_ptr<IPooledReactiveAssetReferenceComponentsManager>>;

namespace Detail {

// The part of a pooled presenter list that does not depend on its types: its settings, the pool
// key, the limit test, and taking objects from and giving them back to the manager.
class PooledListCore {
public:
    PooledListCore() = default;
    PooledListCore(std::shared_ptr<PooledManagerAsset> manager,
                   const Platform::Engine::TemplateObject* templateObject,
                   Platform::Engine::Node* parent, bool limitPoolSize, int maxPoolSize,
                   std::string overrideKey);

    // --- the designer's settings ---
    std::shared_ptr<PooledManagerAsset> manager;
    Platform::Engine::WeakRef<Platform::Engine::Node> parent;
    bool limitPoolSize = false;
    int maxPoolSize = 0;
    std::string overrideKey;
    bool useTemplatePositionAndRotation = true;

    // overrideKey when it is not empty; else the name of the scene of the parent's object
    // followed by the template's name. Computed at each call, kept between calls so that an
    // unchanged key allocates nothing.
    const std::string& Key();
    // The manager the asset holds. InvalidOperationException "The pooled list has no manager."
    // without an asset or a manager in it.
    IPooledReactiveAssetReferenceComponentsManager& Manager() const;
    // Whether a further instance is refused: the key's idle instances plus `shown` reach
    // maxPoolSize (only with limitPoolSize).
    bool IsLimitReached(std::size_t shown);
    // An object for a new instance from the manager, under the parent.
    // InvalidOperationException "The pooled list has no parent." without one.
    Platform::Engine::Node& Take();
    // The template's local placement (position and rotation only when `positionAndRotation`;
    // always the scale), then activates the object.
    void PlaceAndActivate(Platform::Engine::Node& node, bool positionAndRotation) const;
    // Deactivates the instance's object and gives it back under the key.
    void GiveBack(const std::string& key, Platform::Engine::Component& instance) const;

    void SetTemplate(const Platform::Engine::TemplateObject* value) { templateObject = value; }

private:
    const Platform::Engine::TemplateObject* templateObject = nullptr;
    std::string key;
};

}  // namespace Detail

// A list of presenters that shows a varying number of models, each through its own instance of
// one template presenter (TTemplate, a ReactiveAssetReferenceComponent<TValue>) placed under
// Parent(), taken from and given back to the shared keyed pool (the manager its asset holds).
//
// Two ways, never mixed: Fill shows a whole sequence ("Cannot fill while there are manually
// added components." while added instances are shown), Add and Remove one model at a time
// ("Cannot add while there are filled components." while filled instances are shown); these
// refusals change nothing.
//
// Pool key: overrideKey when set, else the parent's scene name followed by the template's name;
// lists with the same key share idle instances. Limit test (with limitPoolSize, when a further
// instance is needed): the key's idle instances plus this list's shown ones at maxPoolSize or
// more refuse it.
//
// Fill(models, upUntilMaxPoolSize): model i goes to the i-th filled instance; past the end of the
// filled instances the limit test applies, and an instance is taken (the template's local
// position, rotation and scale, activated, then the model set: a reused instance first shows the
// model it had when pooled). A refusal stops the fill there: quietly with upUntilMaxPoolSize, else
// InvalidOperationException "Max pool size reached."; what was placed before stays, nothing goes
// back and no signal fires. Otherwise the surplus instances are deactivated and returned in list
// order (their slots keep their last model), and the signal fires once.
// Add(model): the limit test ("Max pool size reached."), a model already shown is an
// ArgumentException "An item with the same key has already been added. Key: <model>", both before
// an instance is taken; then an instance with the model set first, the template's position and
// rotation (with useTemplatePositionAndRotation) and scale, activated: its presenter's first
// delivery is the model. The signal fires.
// Remove(model): a model not added is a KeyNotFoundException, before anything changes; else its
// instance is deactivated and returned (its slot keeps the model) and the signal fires.
// Clear(): every filled, then every added instance gets the empty model while still active, is
// deactivated and returned; the signal fires, also when nothing was shown.
//
// A template whose slot is bound to an asset refuses every model with the slot's error log line,
// and its instances show the asset's value. Instances destroyed with their scene are skipped.
// Main thread only; nothing is asynchronous.
template <class TValue, class TTemplate = ReactiveAssetReferenceComponent<TValue>>
class PooledReactiveAssetReferenceComponents {
    static_assert(std::is_base_of_v<ReactiveAssetReferenceComponent<TValue>, TTemplate>,
                  "the template is a presenter of the list's model type");

public:
    enum class FillFailureReason { None = 0, MaxPoolSizeReached = 1 };
    using Template = Platform::Engine::ComponentTemplate<TTemplate>;

    PooledReactiveAssetReferenceComponents() = default;
    PooledReactiveAssetReferenceComponents(std::shared_ptr<PooledManagerAsset> manager,
                                           Template presenterTemplate,
                                           Platform::Engine::Node& parent,
                                           bool limitPoolSize = false, int maxPoolSize = 0,
                                           std::string overrideKey = {})
        : presenterTemplate(std::make_unique<Template>(std::move(presenterTemplate))),
          core(std::move(manager), this->presenterTemplate.get(), &parent, limitPoolSize,
               maxPoolSize, std::move(overrideKey)) {}
    PooledReactiveAssetReferenceComponents(PooledReactiveAssetReferenceComponents&&) noexcept =
        default;
    PooledReactiveAssetReferenceComponents& operator=(
        PooledReactiveAssetReferenceComponents&&) noexcept = default;

    // --- the designer's settings ---
    Detail::PooledListCore& Settings() noexcept { return core; }
    const Template* PresenterTemplate() const noexcept { return presenterTemplate.get(); }
    void SetTemplate(Template value) {
        presenterTemplate = std::make_unique<Template>(std::move(value));
        core.SetTemplate(presenterTemplate.get());
    }
    Platform::Engine::Node* Parent() const noexcept { return core.parent.Get(); }

    Platform::Rx::Observable<Platform::Rx::Unit> OnFilledActiveComponentsChanged() {
        return Changed();
    }
    // The instances shown by Fill, in model order.
    std::vector<TTemplate*> FilledActiveComponents() const {
        std::vector<TTemplate*> shown;
        shown.reserve(filledActiveComponents.size());
        for (const auto& instance : filledActiveComponents)
            if (TTemplate* live = instance.Get()) shown.push_back(live);
        return shown;
    }
    // The idle instances under the list's key (shared by every list of that key).
    int PoolSize() { return core.Manager().GetPoolSize(core.Key()); }
    std::size_t FilledCount() const noexcept { return filledActiveComponents.size(); }
    std::size_t AddedCount() const noexcept { return addedActiveComponents.Count(); }

    template <class Range>
    void Fill(const Range& models, bool upUntilMaxPoolSize = false) {
        if (TryFill(models) == FillFailureReason::MaxPoolSizeReached && !upUntilMaxPoolSize)
            throw Platform::InvalidOperationException("Max pool size reached.");
    }
    void Fill(std::initializer_list<TValue> models, bool upUntilMaxPoolSize = false) {
        Fill(std::vector<TValue>(models), upUntilMaxPoolSize);
    }

    // Fills with the models of the pairs in order (the limit raises its error), then gives the
    // j-th filled instance the sibling position of the j-th pair.
    void Fill(const std::vector<std::pair<int, TValue>>& modelsWithSiblingIndex) {
        std::vector<TValue> models;
        models.reserve(modelsWithSiblingIndex.size());
        for (const auto& pair : modelsWithSiblingIndex) models.push_back(pair.second);
        Fill(models, false);
        for (std::size_t j = 0; j < modelsWithSiblingIndex.size(); ++j)
            if (TTemplate* instance = filledActiveComponents[j].Get())
                instance->GetNode().SetSiblingIndex(
                    static_cast<std::size_t>(std::max(0, modelsWithSiblingIndex[j].first)));
    }

    // Gives the filled instances sibling positions 0, 1, 2, ... in ascending order of the key,
    // equal keys keeping list order. The list itself keeps its order; no signal fires.
    void OrderBy(
        const std::function<int(const ReactiveAssetReferenceComponent<TValue>&)>& orderBy) {
        std::vector<std::pair<int, TTemplate*>> keyed;
        for (const auto& instance : filledActiveComponents)
            if (TTemplate* live = instance.Get()) keyed.emplace_back(orderBy(*live), live);
        std::stable_sort(keyed.begin(), keyed.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (std::size_t i = 0; i < keyed.size(); ++i)
            keyed[i].second->GetNode().SetSiblingIndex(i);
    }

    TTemplate& Add(const TValue& model) {
        if (!filledActiveComponents.empty())
            throw Platform::InvalidOperationException(
                "Cannot add while there are filled components.");
        if (addedActiveComponents.ContainsKey(model))
            throw Platform::ArgumentException(Platform::Detail::DuplicateKeyMessage(model));
        if (core.IsLimitReached(ShownCount()))
            throw Platform::InvalidOperationException("Max pool size reached.");
        TTemplate& instance = presenterTemplate->ComponentOf(core.Take());
        instance.Model().Set(model);
        core.PlaceAndActivate(instance.GetNode(), core.useTemplatePositionAndRotation);
        addedActiveComponents.Add(model, Platform::Engine::WeakRef<TTemplate>(instance));
        Changed().OnNext(Platform::Rx::Unit{});
        return instance;
    }

    void Remove(const TValue& model) {
        const std::string& key = core.Key();
        Platform::Engine::WeakRef<TTemplate> instance = addedActiveComponents.At(model);
        if (TTemplate* live = instance.Get()) core.GiveBack(key, *live);
        addedActiveComponents.Remove(model);
        Changed().OnNext(Platform::Rx::Unit{});
    }

    bool Contains(const TValue& value) const { return addedActiveComponents.ContainsKey(value); }

    void Clear() {
        const std::string& key = core.Key();
        for (const auto& instance : filledActiveComponents)
            if (TTemplate* live = instance.Get()) ClearOne(key, *live);
        for (const auto& entry : addedActiveComponents)
            if (TTemplate* live = entry.second.Get()) ClearOne(key, *live);
        filledActiveComponents.clear();
        addedActiveComponents.Clear();
        Changed().OnNext(Platform::Rx::Unit{});
    }

private:
    Platform::Rx::Subject<Platform::Rx::Unit>& Changed() {
        if (!onFilledActiveComponentsChanged)
            onFilledActiveComponentsChanged =
                std::make_unique<Platform::Rx::Subject<Platform::Rx::Unit>>();
        return *onFilledActiveComponentsChanged;
    }

    std::size_t ShownCount() const noexcept {
        return filledActiveComponents.size() + addedActiveComponents.Count();
    }

    template <class Range>
    FillFailureReason TryFill(const Range& models) {
        if (addedActiveComponents.Count() != 0)
            throw Platform::InvalidOperationException(
                "Cannot fill while there are manually added components.");
        const std::string& key = core.Key();
        std::size_t i = 0;
        for (const auto& model : models) {
            if (i >= filledActiveComponents.size()) {
                if (core.IsLimitReached(ShownCount())) return FillFailureReason::MaxPoolSizeReached;
                TTemplate& instance = presenterTemplate->ComponentOf(core.Take());
                core.PlaceAndActivate(instance.GetNode(), true);
                filledActiveComponents.emplace_back(instance);
            }
            if (TTemplate* instance = filledActiveComponents[i].Get()) instance->Model().Set(model);
            ++i;
        }
        for (std::size_t j = i; j < filledActiveComponents.size(); ++j)
            if (TTemplate* surplus = filledActiveComponents[j].Get()) core.GiveBack(key, *surplus);
        filledActiveComponents.erase(
            filledActiveComponents.begin() + static_cast<std::ptrdiff_t>(i),
            filledActiveComponents.end());
        Changed().OnNext(Platform::Rx::Unit{});
        return FillFailureReason::None;
    }

    void ClearOne(const std::string& key, TTemplate& instance) {
        instance.Model().Set(TValue{});
        core.GiveBack(key, instance);
    }

    std::unique_ptr<Template> presenterTemplate;
    Detail::PooledListCore core;
    // Made on first use, so that a list moves (and comes from scene data) without one.
    std::unique_ptr<Platform::Rx::Subject<Platform::Rx::Unit>> onFilledActiveComponentsChanged;
    std::vector<Platform::Engine::WeakRef<TTemplate>> filledActiveComponents;
    Platform::OrderedMap<TValue, Platform::Engine::WeakRef<TTemplate>> addedActiveComponents;
};

}  // namespace Qor::ReactiveAssets
