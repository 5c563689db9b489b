/*
 * Plays a pooled effect when one of the shown unit's actions is used. OnCreate indexes the
 * configured effects by type id; OnModelChanged then watches the action count and rebuilds one use
 * subscription per action on each delivery. A use leads to PlayHitEffect, which finds the entry,
 * picks the position and scale and spawns.
 */
#include "project/Presentation/Game/GameUnitActionHitEffectPresenter.h"

#include "common/BigNumbers/BigDouble.h"
#include "platform/engine/Node.h"
#include "platform/rx/Disposable.h"
#include "project/Domain/Game/GameUnitActionConfig.h"
#include "project/Domain/Game/IGameUnitActionController.h"

namespace Qor::Falvenor::Game::Presentation {

float GameUnitActionHitEffectPresenter::EffectScale(const IGameUnitActionController& action,
                                                    std::int32_t index) {
    const auto& config = action.Config();
    // An entry's default index of -1 ends here with scale 1, and GetValue is called only with an
    // index the config has.
    if (!config || index < 0 || static_cast<std::size_t>(index) >= config->Values.size())
        return 1.0f;
    return static_cast<float>(action.GetValue(index).ToDouble());
}

void GameUnitActionHitEffectPresenter::OnCreate() {
    ReactiveAssetReferenceComponent::OnCreate();
    hitEffectMap.clear();
    // The map points into hitEffects, so adding or removing entries after this can leave dangling
    // pointers until the map is rebuilt.
    for (const HitEffectInfo& info : hitEffects) hitEffectMap[info.TypeId] = &info;
}

void GameUnitActionHitEffectPresenter::OnModelChanged(
    const std::shared_ptr<IGameUnitController>& model) {
    const Platform::Engine::WeakRef<GameUnitActionHitEffectPresenter> self(*this);
    const std::weak_ptr<IGameUnitController> weakUnit = model;
    ModelSubscriptions().Add(
        model->Actions().ObserveCountChanged(true).Subscribe([self, weakUnit](int) {
            auto* presenter = self.Get();
            const auto unit = weakUnit.lock();
            if (presenter == nullptr || !unit) return;
            // Without this clear, an action that stays in the list would gain a second handler and
            // play its effect twice per use.
            presenter->actionSubscriptions.Clear();
            for (const auto& action : unit->Actions().Items()) {
                if (!action) continue;
                // A weak reference keeps the handler, stored by this presenter, from prolonging
                // the action's life.
                const std::weak_ptr<IGameUnitActionController> weakAction = action;
                presenter->actionSubscriptions.Add(action->OnUse().SubscribeAfter(
                    [self, weakAction](const std::shared_ptr<IGameUnitController>& target) {
                        auto* live = self.Get();
                        const auto used = weakAction.lock();
                        if (live != nullptr && used) live->PlayHitEffect(*used, target);
                    }));
            }
        }));
    // The per-action subscriptions live outside ModelSubscriptions, so this entry clears them when
    // the model's own subscriptions end.
    ModelSubscriptions().Add(Platform::Rx::Disposable::Create([self] {
        if (auto* presenter = self.Get()) presenter->actionSubscriptions.Clear();
    }));
}

void GameUnitActionHitEffectPresenter::PlayHitEffect(
    const IGameUnitActionController& action, const std::shared_ptr<IGameUnitController>& target) {
    const auto& config = action.Config();
    if (!config) return;
    const auto found = hitEffectMap.find(config->TypeId);
    if (found == hitEffectMap.end() || !found->second->Template) return;
    const HitEffectInfo& info = *found->second;
    // The holder is read on each play, so a spawner that arrives after the model is still picked
    // up.
    if (!hitEffectSpawner || !hitEffectSpawner->HasValue()) return;
    PooledTimedObjectSpawner* spawner = hitEffectSpawner->Value().Get();
    if (spawner == nullptr) return;
    Platform::Vector3 position{};
    if (info.AtOwnerPosition) {
        position = GetNode().Position();
    } else {
        // Only effects placed at the target need one; an owner-positioned effect plays even when
        // target is null.
        if (!target) return;
        const Platform::Vector2 at = target->Position();
        position = {at.x, at.y, 0.0f};
    }
    const float scale = EffectScale(action, info.ScaleWithValueIndex);
    spawner->Spawn(*info.Template, position, info.DisableDelay, scale);
}

}  // namespace Qor::Falvenor::Game::Presentation
