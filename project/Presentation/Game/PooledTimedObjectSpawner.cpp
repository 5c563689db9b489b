/*
 * Lends out inactive copies of templates and shows each for a set time. Spawn only prepares a copy
 * and queues an effect; OnUpdate later activates it, counts its time and hands it back to the
 * pools. The effects list is the sole record of which template a lent copy belongs to.
 */
#include "project/Presentation/Game/PooledTimedObjectSpawner.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Node.h"

namespace Qor::Falvenor::Game::Presentation {

TemplatePools::Taken TemplatePools::Take(const Platform::Engine::Template& objectTemplate,
                                         Platform::Engine::Node& parent) {
    Pool& pool = pools[&objectTemplate];
    // A pooled node can be destroyed while it waits, so entries are popped until a live one turns
    // up; dead ones are dropped for good.
    while (!pool.stack.empty()) {
        Platform::Engine::Node* node = pool.stack.back().Get();
        pool.stack.pop_back();
        if (node != nullptr && !node->IsDestroying()) return {node, pool.templateScale};
    }
    Platform::Engine::Node& made = objectTemplate.InstantiateInactive(parent);
    ++copiesMade;
    pool.templateScale = made.LocalScale();
    return {&made, pool.templateScale};
}

void TemplatePools::GiveBack(const Platform::Engine::Template& objectTemplate,
                             Platform::Engine::Node& node) {
    if (node.ActiveSelf()) node.SetActive(false);
    pools[&objectTemplate].stack.emplace_back(node);
}

// Uses find rather than the index operator, so asking about an unknown template gives 0 without
// creating a pool for it.
std::size_t TemplatePools::PooledCount(const Platform::Engine::Template& objectTemplate) const {
    const auto found = pools.find(&objectTemplate);
    return found != pools.end() ? found->second.stack.size() : 0;
}

void PooledTimedObjectSpawner::OnStart() {
    Component::OnStart();
    Platform::Engine::Node& node = GetNode();
    if (survivesSceneLoads && node.Parent() == nullptr) node.DontDestroyOnLoad();
    if (asset) asset->SetValue(Platform::Engine::WeakRef<PooledTimedObjectSpawner>(*this));
}

void PooledTimedObjectSpawner::Spawn(const Platform::Engine::Template& objectTemplate,
                                     const Platform::Vector3& position, float duration,
                                     float scale) {
    if (!IsActiveAndEnabled()) return;
    const TemplatePools::Taken taken = pools.Take(objectTemplate, GetNode());
    taken.node->SetPosition(position);
    // Scales from the stored template scale, not the copy's present one; otherwise a copy reused
    // twice at scale 2 would end up four times as large.
    taken.node->SetLocalScale(taken.templateScale * scale);
    Effect effect;
    effect.objectTemplate = &objectTemplate;
    effect.node = Platform::Engine::WeakRef<Platform::Engine::Node>(*taken.node);
    effect.duration = duration;
    effect.spawnFrame = GetEngine().GetClock().FrameCount();
    effects.push_back(effect);
}

void PooledTimedObjectSpawner::OnUpdate() {
    const float deltaTime = GetEngine().GetClock().DeltaTime();
    const std::int64_t frame = GetEngine().GetClock().FrameCount();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < effects.size(); ++i) {
        Effect& effect = effects[i];
        bool done = false;
        // The strict comparison makes an effect spawned in frame 10 wait until frame 11, whether
        // Spawn ran before or after this update.
        if (effect.spawnFrame < frame) {
            Platform::Engine::Node* node = effect.node.Get();
            if (node == nullptr) {
                done = true;
            } else if (!effect.shown) {
                node->SetActive(true);
                effect.shown = true;
                effect.shownFor = 0.0;
            } else {
                // Time counts from the update after activation, and negative steps add nothing.
                // With duration 0.25 and steps of 0.1, the copy goes back on the third update
                // after it was shown; with duration 0 it goes back in the activating update
                // itself.
                effect.shownFor += static_cast<double>(deltaTime > 0.0f ? deltaTime : 0.0f);
            }
            if (!done && effect.shown && effect.shownFor >= static_cast<double>(effect.duration)) {
                pools.GiveBack(*effect.objectTemplate, *node);
                done = true;
            }
        }
        if (done) continue;
        // Compacts in place and keeps the order: when B of A, B, C is done, C moves to index 1 and
        // the resize below leaves two.
        if (kept != i) effects[kept] = effect;
        ++kept;
    }
    effects.resize(kept);
}

void PooledTimedObjectSpawner::OnDisable() {
    // Effects in progress stop where they are; their copies are not returned.
    effects.clear();
    Component::OnDisable();
}

}  // namespace Qor::Falvenor::Game::Presentation
