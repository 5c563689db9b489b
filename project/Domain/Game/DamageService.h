#pragma once
#include <memory>

#include "common/BigNumbers/BigDouble.h"
#include "platform/rx/Subject.h"
#include "project/Domain/Game/IAttack.h"
#include "project/Domain/Game/IDamage.h"
#include "project/Domain/Game/IGameDamageService.h"
#include "project/Domain/Game/IGameUnitController.h"

namespace Qor::Falvenor::Game {

// All damage of the battle, and its events.
//
// Damage(target, damage), in this order:
//   1. whether the hit defeats the target: the target's life is alive and this damage ends it
//      (IGameUnitHealthController::IsLethal, decided with the same arithmetic TakeDamage uses);
//   2. if so, OnBeforeUnitDefeated(target);
//   3. target.Health.TakeDamage(damage): a negative amount throws "Damage must be non-negative."
//      here and no later event follows. When the hit ends the life, the unit's death handling
//      runs inside this call: an enemy is disposed and has left the active units before step 4;
//   4. OnDamageUnit with (target, damage);
//   5. if step 1 said so, OnUnitDefeated(target).
// A unit that is not alive before the hit (at zero health, or disposed and out of play, whose
// CurrentHealth reads 1 once its stats are gone) takes the damage event and nothing else: a unit
// is defeated once per life, so its loot and kill are never counted twice.
//
// Attack(attacker, target, action, damage) fills the attack payload, raises OnAttackPerformed,
// then calls Damage(target, damage).
//
// Payloads are two objects reused for every event, valid while they are delivered and emptied
// afterwards (so the service keeps no unit alive). Delivery is synchronous, in subscription
// order; an error of a subscriber reaches the caller. The service allocates nothing per call.
class DamageService final : public IGameDamageService {
public:
    using IAttack = Game::IAttack;
    using IDamage = Game::IDamage;

    class AttackModel final : public IAttack {
    public:
        const UnitPtr& Attacker() const override { return attacker; }
        const UnitPtr& Target() const override { return target; }
        const std::shared_ptr<GameUnitActionConfig>& Action() const override { return action; }
        const BigDouble& Damage() const override { return damage; }

        UnitPtr attacker;
        UnitPtr target;
        std::shared_ptr<GameUnitActionConfig> action;
        BigDouble damage;
    };

    class DamageModel final : public IDamage {
    public:
        const UnitPtr& Target() const override { return target; }
        const BigDouble& Damage() const override { return damage; }

        UnitPtr target;
        BigDouble damage;
    };

    DamageService() = default;
    ~DamageService() override;
    DamageService(const DamageService&) = delete;
    DamageService& operator=(const DamageService&) = delete;

    Platform::Rx::Observable<IAttack> OnAttackPerformed() override { return onAttackPerformed; }
    Platform::Rx::Observable<IDamage> OnDamageUnit() override { return onDamageUnit; }
    Platform::Rx::Observable<UnitPtr> OnUnitDefeated() override { return onUnitDefeated; }
    Platform::Rx::Observable<UnitPtr> OnBeforeUnitDefeated() override {
        return onBeforeUnitDefeated;
    }

    void Attack(const UnitPtr& attacker, const UnitPtr& target,
                const std::shared_ptr<GameUnitActionConfig>& action,
                const BigDouble& damage) override;
    void Damage(const UnitPtr& target, const BigDouble& damage) override;

private:
    AttackModel attack;
    DamageModel damage;
    Platform::Rx::Subject<IAttack> onAttackPerformed;
    Platform::Rx::Subject<IDamage> onDamageUnit;
    Platform::Rx::Subject<UnitPtr> onBeforeUnitDefeated;
    Platform::Rx::Subject<UnitPtr> onUnitDefeated;
};

}  // namespace Qor::Falvenor::Game
