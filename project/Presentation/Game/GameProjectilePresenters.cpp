#include "project/Presentation/Game/GameProjectilePresenters.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/engine/Node.h"
#include "platform/tasks/Waits.h"
#include "project/Domain/Game/IGameUnitController.h"

namespace Qor::Falvenor::Game::Presentation {

void GameProjectilePresenters::OnStart() {
    Component::OnStart();
    Platform::Engine::Node& node = GetNode();
    if (survivesSceneLoads && node.Parent() == nullptr) node.DontDestroyOnLoad();
    if (asset) asset->SetValue(Platform::Engine::WeakRef<GameProjectilePresenters>(*this));
}

void GameProjectilePresenters::Spawn(const Platform::Engine::Template& objectTemplate,
                                     std::shared_ptr<IGameProjectile> projectile,
                                     const Platform::Vector3& startPosition, float disableDelay) {
    if (!IsActiveAndEnabled() || !projectile) return;
    const TemplatePools::Taken taken = pools.Take(objectTemplate, GetNode());
    taken.node->SetPosition(startPosition);
    static_cast<void>(StartRoutine(
        &GameProjectilePresenters::Fly, Platform::Engine::WeakRef<GameProjectilePresenters>(*this),
        &objectTemplate, Platform::Engine::WeakRef<Platform::Engine::Node>(*taken.node),
        std::move(projectile), startPosition, disableDelay));
}

Platform::Tasks::Task<void> GameProjectilePresenters::Fly(
    Platform::Engine::WeakRef<GameProjectilePresenters> self,
    const Platform::Engine::Template* objectTemplate,
    Platform::Engine::WeakRef<Platform::Engine::Node> node,
    std::shared_ptr<IGameProjectile> projectile, Platform::Vector3 start, float disableDelay,
    Platform::Tasks::CancellationToken token) {
    Platform::Tasks::Task<void> first = Platform::Tasks::NextFrame(token);
    co_await std::move(first);
    if (token.IsCancellationRequested()) co_return;
    if (auto* live = node.Get()) live->SetActive(true);
    float lastProgress = -1.0f;
    while (projectile->Progress() < 1.0f) {
        auto* live = node.Get();
        if (live == nullptr) co_return;
        Platform::Vector2 target{start.x, start.y};
        if (const auto unit = projectile->Target(); unit && unit->World().Value())
            target = unit->Position();
        const float dx = target.x - start.x;
        const float dy = target.y - start.y;
        if (std::sqrt(dx * dx + dy * dy) > 0.00001f)
            live->SetRotation(std::atan2(dy, dx) * 180.0f / std::numbers::pi_v<float>);
        const float progress = projectile->Progress();
        const float t = std::clamp(progress, 0.0f, 1.0f);
        live->SetPosition({start.x + dx * t, start.y + dy * t, 0.0f});
        if (progress < lastProgress) break;
        lastProgress = progress;
        Platform::Tasks::Task<void> frame = Platform::Tasks::NextFrame(token);
        co_await std::move(frame);
        if (token.IsCancellationRequested()) co_return;
    }
    if (disableDelay > 0.0f) {
        Platform::Tasks::Task<void> stay =
            Platform::Tasks::Delay(static_cast<double>(disableDelay), token);
        co_await std::move(stay);
        if (token.IsCancellationRequested()) co_return;
    }
    auto* presenters = self.Get();
    auto* live = node.Get();
    if (presenters == nullptr || live == nullptr) co_return;
    presenters->pools.GiveBack(*objectTemplate, *live);
}

}  // namespace Qor::Falvenor::Game::Presentation
