#pragma once
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "common/ReactiveAssets/ReactiveAssetReferences/ReactiveAssetReferenceComponent.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"
#include "platform/core/TypeName.h"
#include "platform/engine/Node.h"
#include "platform/engine/Template.h"
#include "platform/engine/WeakRef.h"

namespace Qor::Falvenor::Presentation {

// A pooled list of presenters of models of type T, all copies of one template whose root node
// carries a presenter P (a ReactiveAssetReferenceComponent<T>). Copies are made under `parent`
// when the pool has none to hand out, and never destroyed by the list: a pool grows to the
// largest number in use at once and does not shrink.
//
// A presenter in use has its node active and its model set; a pooled one has its node inactive
// and its model empty. A new copy is made inactive, so its presenter's first delivery is its
// first model. Handing one out sets the model first and then activates the node, so the
// presenter's first delivery is the model; taking one back deactivates the node first (the
// presenter's disable delivers the empty model) and then empties the model.
//
// Add(model) shows one model (its presenter is "added"); Fill(models) shows a list of models in
// order, reusing the presenters it filled before (they are "filled"); the two are not mixed: Add
// is refused with InvalidOperationException "Cannot add while there are filled components."
// while filled presenters exist. Remove(model) takes back the first presenter, added or filled,
// that shows the model (nothing when none does); Clear takes back every one.
//
// Lifetime: the list refers to nodes and presenters weakly; copies destroyed with their scene are
// dropped from it. `parent` must outlive the list's use. Main thread only.
template <class T, class P = ReactiveAssets::ReactiveAssetReferenceComponent<T>>
class PooledReactiveAssetReferenceComponents {
public:
    PooledReactiveAssetReferenceComponents() = default;
    PooledReactiveAssetReferenceComponents(Platform::Engine::Template presenterTemplate,
                                           Platform::Engine::Node& parent)
        : presenterTemplate(
              std::make_shared<Platform::Engine::Template>(std::move(presenterTemplate))),
          parent(parent) {}

    bool HasTemplate() const noexcept { return presenterTemplate != nullptr; }

    // Shows `model` on a presenter from the pool (a new copy when the pool is empty) and returns
    // it. InvalidOperationException "This pooled list has no template." without a template.
    P& Add(const T& model) {
        if (!filled.empty())
            throw Platform::InvalidOperationException(
                "Cannot add while there are filled components.");
        P& presenter = Take(model);
        added.push_back(Platform::Engine::WeakRef<P>(presenter));
        return presenter;
    }

    // Shows the models in order: the presenters filled before are reused for the first models,
    // new ones are taken for the rest, and the surplus goes back to the pool. With
    // `upUntilMaxPoolSize` above 0, at most that many models are shown.
    void Fill(const std::vector<T>& models, std::size_t upUntilMaxPoolSize = 0) {
        DropDead(filled);
        std::size_t count = models.size();
        if (upUntilMaxPoolSize > 0 && count > upUntilMaxPoolSize) count = upUntilMaxPoolSize;
        for (std::size_t i = 0; i < count; ++i) {
            if (i < filled.size()) {
                filled[i]->Model().Set(models[i]);
            } else {
                filled.push_back(Platform::Engine::WeakRef<P>(Take(models[i])));
            }
        }
        while (filled.size() > count) {
            Return(filled.back());
            filled.pop_back();
        }
    }

    // Takes back the presenter that shows `model`; false when none does.
    bool Remove(const T& model) {
        if (RemoveFrom(added, model)) return true;
        return RemoveFrom(filled, model);
    }

    void Clear() {
        for (auto& presenter : added) Return(presenter);
        for (auto& presenter : filled) Return(presenter);
        added.clear();
        filled.clear();
    }

    // The filled presenters, in the order of the models they show.
    std::vector<P*> FilledActiveComponents() const {
        std::vector<P*> result;
        for (const auto& presenter : filled)
            if (P* live = presenter.Get()) result.push_back(live);
        return result;
    }
    // The presenters handed out by Add, in the order they were.
    std::vector<P*> AddedComponents() const {
        std::vector<P*> result;
        for (const auto& presenter : added)
            if (P* live = presenter.Get()) result.push_back(live);
        return result;
    }
    std::size_t PooledCount() {
        DropDead(pool);
        return pool.size();
    }

private:
    using Ref = Platform::Engine::WeakRef<P>;

    static void DropDead(std::vector<Ref>& list) {
        std::erase_if(list, [](const Ref& presenter) { return !presenter.IsAlive(); });
    }

    P& Take(const T& model) {
        DropDead(pool);
        P* presenter = nullptr;
        if (!pool.empty()) {
            presenter = pool.back().Get();
            pool.pop_back();
        } else {
            if (!presenterTemplate)
                throw Platform::InvalidOperationException("This pooled list has no template.");
            // Made under an inactive node and moved over inactive, so that its presenter's first
            // enable is the one that shows its first model.
            Platform::Engine::Node& copy = presenterTemplate->Instantiate(Nursery());
            copy.SetActive(false);
            copy.SetParent(&*parent, false);
            presenter = copy.GetComponent<P>();
            if (presenter == nullptr) {
                copy.Destroy();
                throw Platform::InvalidOperationException(
                    Platform::Format("The template \"{0}\" has no {1} on its root node.",
                                     presenterTemplate->Name(), Platform::TypeName<P>()));
            }
        }
        presenter->Model().Set(model);
        presenter->GetNode().SetActive(true);
        return *presenter;
    }

    Platform::Engine::Node& Nursery() {
        if (!nursery) {
            Platform::Engine::Node& made = parent->CreateChild("Pool Nursery");
            made.SetActive(false);
            nursery = Platform::Engine::WeakRef<Platform::Engine::Node>(made);
        }
        return *nursery;
    }

    void Return(const Ref& reference) {
        P* presenter = reference.Get();
        if (presenter == nullptr) return;
        presenter->GetNode().SetActive(false);
        presenter->Model().Set(T{});
        pool.push_back(reference);
    }

    bool RemoveFrom(std::vector<Ref>& list, const T& model) {
        for (std::size_t i = 0; i < list.size(); ++i) {
            P* presenter = list[i].Get();
            if (presenter == nullptr || !(presenter->Model().Value() == model)) continue;
            Ref reference = list[i];
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
            Return(reference);
            return true;
        }
        return false;
    }

    std::shared_ptr<Platform::Engine::Template> presenterTemplate;
    Platform::Engine::WeakRef<Platform::Engine::Node> parent;
    Platform::Engine::WeakRef<Platform::Engine::Node> nursery;
    std::vector<Ref> added;
    std::vector<Ref> filled;
    std::vector<Ref> pool;
};

}  // namespace Qor::Falvenor::Presentation
