/*
 * Gives a reusable gear object its rolled stats and later returns it to its pool. Spawn and
 * Dispose must alternate: the configuration pointer doubles as the spawned flag, and the stat
 * records move between the active list and a private spare list, so repeated rolls reuse them.
 */
#include "project/Domain/Gear/GearController.h"

#include <utility>

#include "common/BigNumbers/MidpointRounding.h"
#include "platform/core/Exceptions.h"

namespace Qor::Falvenor::Gear {

void GearController::StatChange::Set(const GearConfig::StatChange& config,
                                     const BigDouble& valueMultiplier,
                                     Platform::Services::IRandom& random) {
    statId = config.StatId;
    mode = config.Mode;
    const BigDouble u(random.Value());
    const BigDouble rolled = config.ValueMax - config.ValueMin * u;
    // Rounding comes after the multiplier: min 2, max 10, u = 0.5 and multiplier 1.5 give 9 x 1.5
    // = 13.5, stored as 14.
    value = BigDouble::Round(rolled * valueMultiplier, MidpointRounding::AwayFromZero);
}

void GearController::Spawn(std::shared_ptr<GearConfig> spawnConfig,
                           const BigDouble& valueMultiplier, Platform::Services::IRandom& random,
                           ReturnToPool giveBack) {
    // Checked before any member changes, so a refused spawn leaves the piece as it was.
    if (!spawnConfig) throw Platform::ArgumentNullException("config");
    returnToPool = std::move(giveBack);
    config = std::move(spawnConfig);
    statChanges.reserve(config->StatChanges.size());
    // Records are appended, which relies on Dispose having left the active list empty.
    for (const GearConfig::StatChange& change : config->StatChanges) {
        std::shared_ptr<StatChange> record;
        if (statChangePool.empty()) {
            record = std::make_shared<StatChange>();
        } else {
            record = std::move(statChangePool.back());
            statChangePool.pop_back();
        }
        record->Set(change, valueMultiplier, random);
        statChanges.push_back(std::move(record));
    }
}

void GearController::Dispose() {
    if (!config) return;
    ReturnToPool giveBack = std::move(returnToPool);
    // A moved-from std::function has an unspecified state, so it is emptied explicitly.
    returnToPool = nullptr;
    if (giveBack) giveBack(shared_from_this());
    // The downcast is sound because Spawn fills this list with StatChange records only.
    for (std::shared_ptr<IGearStatChange>& change : statChanges)
        statChangePool.push_back(std::static_pointer_cast<StatChange>(std::move(change)));
    statChanges.clear();
    config.reset();
}

}  // namespace Qor::Falvenor::Gear
