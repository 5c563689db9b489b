#pragma once
#include <string>
#include <vector>

#include "common/BigNumbers/BigDouble.h"
#include "project/Domain/Game/GameUnitActionTargetType.h"
#include "project/Domain/Game/GameUnitAttribute.h"

namespace Qor::Falvenor::Game {

// One action a unit can use. Bound in the container under its Id, which also names the pool of
// its action objects. TypeId chooses the kind: "Attack", "ProjectileAttack", "DancingBlade",
// "PoisonCloud", "PoisonRay", "RootAura" or "RasBlessing"; each kind reads Values by index.
struct GameUnitActionConfig {
    // One parameter of the kind. When ScaleWithAttribute is set, the owner's ScalingAttribute
    // scales it at each read (GameUnitActionController::GetValue).
    struct Value {
        BigDouble ValueAmount;
        bool ScaleWithAttribute = false;
        GameUnitAttribute ScalingAttribute = GameUnitAttribute::Strength;
    };

    std::string Id;
    std::string TypeId;
    GameUnitActionTargetType TargetType = GameUnitActionTargetType::None;
    // The sprite name of the action's icon, shown by the presentation.
    std::string Icon;
    // Largest distance to the target at which the AI uses the action.
    float MaximumRange = 0.0f;
    // Seconds between the end of one use and the next possible use.
    float Cooldown = 0.0f;
    // Carried by the configuration; no rule of the battle reads it.
    BigDouble RequiredMana;
    std::vector<Value> Values;
};

}  // namespace Qor::Falvenor::Game
