#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Qor::Falvenor::Game {

// How the world presenters of one unit type act out the battle: the window's
// (Presentation::GameUnitWorldPresenter, which reads the attack's length from its attack
// animation) and the headless ones (HeadlessGameUnitWorldPresenter) alike, so that a headless
// run plays the battle the window shows.
//
// A use of one of the unit's actions waits for the attack's wind-up, WindUpSeconds =
// attackDuration x (1 - f), before its effect, with f the recover fraction taken into
// [0, MaxAttackRecoverTimeFraction] (KeptRecoverTimeFraction); the unit stands still from the
// start of the use until RecoverSeconds = attackDuration x f after the hit. The collider, of
// colliderRadius, is how the battle's area searches (splash attacks, taps) find the unit.
struct GameUnitWorldPresenterConfig {
    static constexpr float DefaultAttackRecoverTimeFraction = 0.5f;
    // The largest share of the attack that may follow the hit; a fraction of 1 or more would
    // never let the unit walk again.
    static constexpr float MaxAttackRecoverTimeFraction = 0.95f;
    static constexpr float DefaultColliderRadius = 0.5f;

    // Seconds of the attack animation; 0: no attack animation, nothing waits for it.
    float attackDuration = 0.0f;
    float attackRecoverTimeFraction = DefaultAttackRecoverTimeFraction;
    float colliderRadius = DefaultColliderRadius;

    // `fraction` taken into [0, MaxAttackRecoverTimeFraction]; NaN gives the default.
    static float KeptRecoverTimeFraction(float fraction);
    // The wind-up and the recovery of an attack of `duration` seconds (in double precision).
    static double WindUpSeconds(double duration, float fraction);
    static double RecoverSeconds(double duration, float fraction);

    double WindUpSeconds() const {
        return WindUpSeconds(attackDuration, attackRecoverTimeFraction);
    }
    double RecoverSeconds() const {
        return RecoverSeconds(attackDuration, attackRecoverTimeFraction);
    }

    friend bool operator==(const GameUnitWorldPresenterConfig&,
                           const GameUnitWorldPresenterConfig&) = default;
};

// The configs of a battle's unit types: byTypeId by the units' Config()->TypeId, fallback for
// every type the list does not name.
struct GameUnitWorldPresenterConfigs {
    std::vector<std::pair<std::string, GameUnitWorldPresenterConfig>> byTypeId;
    GameUnitWorldPresenterConfig fallback;

    // The config of the last entry with this type id (a later entry replaces an earlier one, as
    // the battle scene's presenter lists do), else fallback. Allocates nothing.
    const GameUnitWorldPresenterConfig& For(std::string_view typeId) const;
};

}  // namespace Qor::Falvenor::Game
