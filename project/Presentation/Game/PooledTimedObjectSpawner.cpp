#include "project/Presentation/Game/PooledTimedObjectSpawner.h"

#include "platform/engine/Node.h"
#include "platform/tasks/Waits.h"

namespace Qor::Falvenor::Game::Presentation {

TemplatePools::Taken TemplatePools::Take(const Platform::Engine::Template& objectTemplate,
                                         Platform::Engine::Node& parent) {
    Pool& pool = pools[&objectTemplate];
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
    taken.node->SetLocalScale(taken.templateScale * scale);
    static_cast<void>(
        StartRoutine(&PooledTimedObjectSpawner::ShowFor,
                     Platform::Engine::WeakRef<PooledTimedObjectSpawner>(*this), &objectTemplate,
                     Platform::Engine::WeakRef<Platform::Engine::Node>(*taken.node), duration));
}

Platform::Tasks::Task<void> PooledTimedObjectSpawner::ShowFor(
    Platform::Engine::WeakRef<PooledTimedObjectSpawner> self,
    const Platform::Engine::Template* objectTemplate,
    Platform::Engine::WeakRef<Platform::Engine::Node> node, float duration,
    Platform::Tasks::CancellationToken token) {
    Platform::Tasks::Task<void> frame = Platform::Tasks::NextFrame(token);
    co_await std::move(frame);
    if (token.IsCancellationRequested()) co_return;
    if (auto* live = node.Get()) live->SetActive(true);
    Platform::Tasks::Task<void> shown =
        Platform::Tasks::Delay(static_cast<double>(duration), token);
    co_await std::move(shown);
    if (token.IsCancellationRequested()) co_return;
    auto* spawner = self.Get();
    auto* live = node.Get();
    if (spawner == nullptr || live == nullptr) co_return;
    spawner->pools.GiveBack(*objectTemplate, *live);
}

}  // namespace Qor::Falvenor::Game::Presentation
