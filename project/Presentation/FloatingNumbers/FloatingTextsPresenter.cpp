/*
 * Runs each rising text from pool to pool. Take supplies an inactive label, Animate places it and
 * starts its three tweens, and GiveBack hides it and returns it when they complete. While it rises
 * a label is not in the pool, so each Take needs at most one GiveBack; a second would let two
 * texts share one label.
 */
#include "project/Presentation/FloatingNumbers/FloatingTextsPresenter.h"

#include "platform/engine/Node.h"
#include "platform/tweens/Sequence.h"
#include "platform/world/WorldServices.h"

namespace Qor::Falvenor::FloatingNumbers::Presentation {

void FloatingTextsPresenter::OnStart() {
    Component::OnStart();
    Platform::Engine::Node& node = GetNode();
    // Only a root is marked; a node with a parent is left to its parent's lifetime.
    if (survivesSceneLoads && node.Parent() == nullptr) node.DontDestroyOnLoad();
    if (asset) asset->SetValue(Platform::Engine::WeakRef<FloatingTextsPresenter>(*this));
}

Qor::UI::TextView* FloatingTextsPresenter::Take() {
    while (!pool.empty()) {
        Qor::UI::TextView* view = pool.back().Get();
        pool.pop_back();
        // Pool entries are weak, so labels destroyed in the meantime are dropped here and the
        // search goes on.
        if (view != nullptr && !view->GetNode().IsDestroying()) return view;
    }
    if (!labelTemplate) return nullptr;
    Platform::Engine::Node& made = labelTemplate->InstantiateInactive(GetNode());
    auto* view = made.GetComponent<Qor::UI::TextView>();
    if (view == nullptr) return nullptr;
    ++labelsMade;
    // Read only from a fresh copy, because the scale of a pooled label has already been changed by
    // its last tween.
    templateScale = made.LocalScale().x;
    return view;
}

void FloatingTextsPresenter::Animate(Qor::UI::TextView& view, const Platform::Vector3& position,
                                     const Platform::Color& color, float scale) {
    Platform::Engine::Node& node = view.GetNode();
    node.SetPosition(position);
    node.SetActive(true);
    view.SetColor(color);
    auto* services = Platform::World::WorldServices::TryOf(GetEngine());
    // Without the services nothing can animate or complete, so the label goes straight back
    // instead of staying on screen.
    if (services == nullptr) {
        GiveBack(view);
        return;
    }
    auto& tweens = services->Tweens();
    const Platform::Engine::WeakRef<Platform::Engine::Node> target(node);
    const Platform::Engine::WeakRef<Qor::UI::TextView> text(view);
    const Platform::Engine::WeakRef<FloatingTextsPresenter> self(*this);
    // The label keeps its world x and z while it rises: the world place is written every step.
    const Platform::Tweens::TweenSettings<float> rise{
        position.y + moveUpTween.start, position.y + moveUpTween.end, moveUpTween.timing};
    auto& move = tweens.FromSettings<float>(rise, [target, position](float y) {
        if (auto* live = target.Get()) live->SetPosition({position.x, y, position.z});
    });
    auto& fade = tweens.FromSettings<float>(fadeTween, [text, color](float alpha) {
        if (auto* live = text.Get()) live->SetColor(color.WithAlpha(alpha));
    });
    // With a template scale of 0.5 and a call scale of 2 the base is 1, so the default tween
    // shrinks the label from 1.5 to 1.
    const float base = templateScale * scale;
    const Platform::Tweens::TweenSettings<float> grow{scaleTween.start * base,
                                                      scaleTween.end * base, scaleTween.timing};
    auto& size = tweens.FromSettings<float>(grow, [target](float value) {
        if (auto* live = target.Get()) live->SetLocalScale({value, value, value});
    });
    auto& sequence = tweens.CreateSequence();
    sequence.Join(move).Join(fade).Join(size);
    // Ties the sequence to the label's node, while the weak references guard each callback on
    // their own.
    sequence.SetTarget(node.LifetimeGuard());
    sequence.OnComplete([self, text] {
        auto* presenter = self.Get();
        auto* live = text.Get();
        if (presenter != nullptr && live != nullptr) presenter->GiveBack(*live);
    });
}

void FloatingTextsPresenter::GiveBack(Qor::UI::TextView& view) {
    if (view.GetNode().ActiveSelf()) view.GetNode().SetActive(false);
    pool.emplace_back(view);
}

}  // namespace Qor::Falvenor::FloatingNumbers::Presentation
