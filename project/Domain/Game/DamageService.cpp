#include "project/Domain/Game/DamageService.h"

namespace Qor::Falvenor::Game {

namespace {

// Empties a payload once its delivery is over, also when a subscriber throws.
template <class Model>
struct ClearAfterDelivery {
    Model& model;
    ~ClearAfterDelivery() { model = Model(); }
};

}  // namespace

void DamageService::Attack(const UnitPtr& attacker, const UnitPtr& target,
                           const std::shared_ptr<GameUnitActionConfig>& action,
                           const BigDouble& amount) {
    const UnitPtr hit = target;  // the arguments may name a payload that a nested event refills
    const BigDouble dealt = amount;
    {
        attack.attacker = attacker;
        attack.target = hit;
        attack.action = action;
        attack.damage = dealt;
        const ClearAfterDelivery<AttackModel> clear{attack};
        onAttackPerformed.OnNext(attack);
    }
    Damage(hit, dealt);
}

void DamageService::Damage(const UnitPtr& target, const BigDouble& amount) {
    const UnitPtr hit = target;
    const BigDouble dealt = amount;
    const bool defeats = hit->Health().IsLethal(dealt);
    if (defeats) onBeforeUnitDefeated.OnNext(hit);
    hit->Health().TakeDamage(dealt);
    {
        damage.target = hit;
        damage.damage = dealt;
        const ClearAfterDelivery<DamageModel> clear{damage};
        onDamageUnit.OnNext(damage);
    }
    if (defeats) onUnitDefeated.OnNext(hit);
}

DamageService::~DamageService() = default;

}  // namespace Qor::Falvenor::Game
