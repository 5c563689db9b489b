/*
 * Splits an attack's length at its hit and finds a unit type's config, with a fallback for
 * unlisted types.
 */
#include "project/Domain/Game/GameUnitWorldPresenterConfig.h"

#include <cmath>

namespace Qor::Falvenor::Game {

float GameUnitWorldPresenterConfig::KeptRecoverTimeFraction(float fraction) {
    // NaN is tested first because it fails both comparisons below and would come back unchanged.
    if (std::isnan(fraction)) return DefaultAttackRecoverTimeFraction;
    if (fraction < 0.0f) return 0.0f;
    if (fraction > MaxAttackRecoverTimeFraction) return MaxAttackRecoverTimeFraction;
    return fraction;
}

// With a duration of 2 and a fraction of 0.25 the wind-up is 1.5 and the recovery 0.5. A fraction
// of 2 counts as 0.95, which leaves a wind-up of about 0.1.
double GameUnitWorldPresenterConfig::WindUpSeconds(double duration, float fraction) {
    return duration * (1.0 - static_cast<double>(KeptRecoverTimeFraction(fraction)));
}

double GameUnitWorldPresenterConfig::RecoverSeconds(double duration, float fraction) {
    return duration * static_cast<double>(KeptRecoverTimeFraction(fraction));
}

const GameUnitWorldPresenterConfig& GameUnitWorldPresenterConfigs::For(
    std::string_view typeId) const {
    // Searched from the back, so the last entry with the id wins.
    for (auto entry = byTypeId.rbegin(); entry != byTypeId.rend(); ++entry)
        if (entry->first == typeId) return entry->second;
    return fallback;
}

}  // namespace Qor::Falvenor::Game
