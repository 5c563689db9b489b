#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/ReactiveAssets/ReactiveAssetReferences/ReactiveAssetReferenceComponent.h"
#include "platform/engine/Template.h"
#include "platform/rx/CompositeDisposable.h"
#include "project/Domain/Game/IGameUnitController.h"
#include "project/Presentation/Game/PooledTimedObjectSpawner.h"

namespace Qor::Falvenor::Game::Presentation {

// Shows an effect where a unit's actions land. It follows the count of the unit's Actions (the
// current count at once) and, on each delivery, replaces its subscriptions: after every action's
// use (once the use's blocking handlers, such as the attack wind-up, have completed, and before
// the action's effect) it plays the hit effect of the action's type: the entry of HitEffects with
// the config's TypeId (a later entry with the same id replaces an earlier one; none, nothing
// happens). The effect is spawned through the holder's pooled timed object spawner with the
// entry's template, for DisableDelay seconds, at this presenter's own position (AtOwnerPosition)
// or else at the target's Position (z 0), scaled by the action's value at ScaleWithValueIndex
// when that index is one of the config's values (1 otherwise).
class GameUnitActionHitEffectPresenter final
    : public ReactiveAssets::ReactiveAssetReferenceComponent<std::shared_ptr<IGameUnitController>> {
public:
    struct HitEffectInfo {
        std::string TypeId;
        std::shared_ptr<const Platform::Engine::Template> Template;
        float DisableDelay = 0.0f;
        bool AtOwnerPosition = false;
        std::int32_t ScaleWithValueIndex = -1;
    };

    // The scale of an action's effect: its value at `index` when 0 <= index < the number of the
    // config's values, else 1.
    static float EffectScale(const IGameUnitActionController& action, std::int32_t index);

    // --- scene data, set before the component is created ---
    void SetHitEffectSpawner(std::shared_ptr<PooledTimedObjectSpawnerReactiveAsset> value) {
        hitEffectSpawner = std::move(value);
    }
    std::vector<HitEffectInfo>& HitEffects() noexcept { return hitEffects; }

    void PlayHitEffect(const IGameUnitActionController& action,
                       const std::shared_ptr<IGameUnitController>& target);

protected:
    void OnCreate() override;
    void OnModelChanged(const std::shared_ptr<IGameUnitController>& model) override;

private:
    std::shared_ptr<PooledTimedObjectSpawnerReactiveAsset> hitEffectSpawner;
    std::vector<HitEffectInfo> hitEffects;
    std::map<std::string, const HitEffectInfo*, std::less<>> hitEffectMap;
    Platform::Rx::CompositeDisposable actionSubscriptions;
};

}  // namespace Qor::Falvenor::Game::Presentation
