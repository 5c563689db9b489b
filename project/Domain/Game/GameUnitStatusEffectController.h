#pragma once
#include <memory>
#include <vector>

#include "common/BigNumbers/BigDouble.h"
#include "platform/engine/IFrameSource.h"
#include "platform/rx/ReactiveCollection.h"
#include "project/Domain/Game/IDamageOverTimeEffect.h"
#include "project/Domain/Game/IGameDamageService.h"
#include "project/Domain/Game/IGameUnitStatusEffectController.h"

namespace Qor::Falvenor::Game {

// A unit's damage-over-time effects, built once per unit object and enabled for each life.
//
// While enabled, a periodic timer of the frame source's game time ticks once a second (the first
// tick one second after Enable,
// following the unit's life, not the effect). Each tick walks the effects from the last to the
// first: the damage service's Damage(owner, DamagePerSecond) (no attack event); if that ended the
// controller (the hit defeated an enemy, which disposed it), the tick stops; else TimeRemaining
// -= 1, and an effect at 0 or less goes back to the pool and leaves the collection. An effect
// thus deals its damage ceil(duration) times, at least once. Effects never merge.
//
// Effects exist only for a life: one added while the controller is disabled (before the first
// Enable or after Disable, as when a projectile reaches a unit already out of play) is dropped,
// so it can never tick on the unit's next life. Disable returns every effect to the pool.
// Effect objects are pooled; the tick allocates nothing.
class GameUnitStatusEffectController final : public IGameUnitStatusEffectController {
public:
    using IDamageOverTimeEffect = Game::IDamageOverTimeEffect;

    class DamageOverTimeEffect final : public IDamageOverTimeEffect {
    public:
        DamageOverTimeEffectType Type() const override { return type; }
        const BigDouble& DamagePerSecond() const override { return damagePerSecond; }
        float Duration() const override { return duration; }
        float TimeRemaining() const override { return timeRemaining; }

    private:
        friend class GameUnitStatusEffectController;
        DamageOverTimeEffectType type = DamageOverTimeEffectType::Poison;
        BigDouble damagePerSecond;
        float duration = 0.0f;
        float timeRemaining = 0.0f;
    };

    // ArgumentNullException "frames" without a frame source.
    GameUnitStatusEffectController(std::shared_ptr<IGameDamageService> damageService,
                                   std::shared_ptr<Platform::Engine::IFrameSource> frames);
    ~GameUnitStatusEffectController() override;
    GameUnitStatusEffectController(const GameUnitStatusEffectController&) = delete;
    GameUnitStatusEffectController& operator=(const GameUnitStatusEffectController&) = delete;

    Platform::Rx::IReadOnlyReactiveCollection<std::shared_ptr<IDamageOverTimeEffect>>&
    DamageOverTimeEffects() override {
        return damageOverTimeEffects;
    }
    void AddDamageOverTimeEffect(DamageOverTimeEffectType type, const BigDouble& damagePerSecond,
                                 float duration) override;
    void Enable(Platform::Rx::CompositeDisposable& disposables,
                const std::shared_ptr<IGameUnitController>& owner) override;
    void Disable() override;

    bool IsDisabled() const noexcept { return isDisabled; }

private:
    void Tick();
    void ReturnToPool(int index);

    std::shared_ptr<IGameDamageService> damageService;
    std::shared_ptr<Platform::Engine::IFrameSource> frames;
    Platform::Rx::ReactiveCollection<std::shared_ptr<IDamageOverTimeEffect>> damageOverTimeEffects;
    std::vector<std::shared_ptr<DamageOverTimeEffect>> damageOverTimeEffectPool;
    bool isDisabled = true;
    std::weak_ptr<IGameUnitController> owner;
};

}  // namespace Qor::Falvenor::Game
