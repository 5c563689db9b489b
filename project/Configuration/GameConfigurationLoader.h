#pragma once
#include <filesystem>
#include <string_view>

#include "platform/services/Files.h"
#include "project/Configuration/GameConfigurationAssets.h"

namespace Qor::Falvenor::Configuration {

// Reads the game's configuration assets, JSON files in one folder, into their holder assets.
//
// Files and what each holds (field names are the records' own; lists are JSON arrays in order):
//   unit-stats.json           GameUnitStatsConfig; every field optional (the record's default)
//   enemy-ai.json             GameUnitEnemyAIConfig
//   tap-damage.json           GameTapDamageConfig; MinTapInterval optional (0.05)
//   loot.json                 GameUnitLootConfig
//   actions.json              the GameUnitActionConfig list
//   units.json                the GameUnitConfig list
//   heroes.json               the HeroConfig list ("levels": entry 0 null, then levels 1, 2, ...)
//   gear.json                 the GearConfig list ("SlotConfig": a GearSlot name)
//   levels.json               the GameLevelConfig list (entry 0 null; "stages": entry 0 null)
//   starting-inventory.json   StartingInventoryConfig ("StartingInventory": [{"UniqueId",
//                             "Amount"}, ...])
//   live-ops-events.json      the local live-ops schedules ("Events": [{"Id",
//                             "StartTimestampInSeconds", "EndTimestampInSeconds",
//                             "RestartWhenOver", "RestartWaitTimeInSeconds"}, ...], ids unique);
//                             optional: without the file there are no schedules
//   lucky-wheels.json         optional: the lucky wheels (LiveOpsConfigurationJson.h); none
//   lucky-draws.json          when absent: the lucky draws (the same)
//   battle-pass.json          optional: the battle pass (the same), held by an asset of the
//                             pass's id; none when absent
//   battle-pass-quests.json   optional: the battle pass's quests (the same), each held by an
//                             asset of the quest's id; none when absent
// Values: BigDouble fields take a number or a text in BigDouble's form ("2.5e12"); 2D vectors an
// object {"x", "y"}; enumerations a member name (any case) or its number; optional fields are
// TargetType, Icon and RequiredMana of actions, ScaleWithAttribute and ScalingAttribute of action
// values, Mode of stat changes (Add), Name and DespawnDistanceToPlayer of levels and stages, Icon
// of gear.
//
// Checks, beyond each value's kind: ids are not empty and unique within their list; every stat id
// is a unit stat (GameUnitStatIds); every action id a unit, hero level or support action names is
// in actions.json; every spawnable type and every hero id is a TypeId of units.json; an action's
// TypeId is one of the seven kinds and it has the values its kind reads, with positive projectile
// and blade speeds; ranges, cooldowns, radii, intervals and chances are not negative (chances at
// most 1, spawn distances x <= y with y above 0); a kill target, a difficulty, a scaling divider
// and the required taps are above 0; GoldDropMin lies within 0 ... GoldDropMax; there is at least
// one hero with a level 1, one gear type, and a level 1 with a stage 1. Values that would stall
// the battle, a stage never ending, are refused too: a stage's TargetSpawnCount is at least 1,
// every unit type has at least one action, and DamagePerStrength and MovementSpeedPerAgility,
// when given, are above 0.
//
// Errors: a missing file is the FileNotFoundException of Files ("Could not find file '<path>'.");
// a file that is not JSON a FormatException "<path>: not valid JSON: <parser's message>"; every
// other refusal a FormatException "<path>: <field path>: <problem>", for example
// "assets/config/units.json: [2].stats[0].StatId: no unit stat is named 'Strenght'". Nothing is
// returned half-loaded: the first problem ends the load.
class GameConfigurationLoader {
public:
    static constexpr std::string_view UnitStatsFile = "unit-stats.json";
    static constexpr std::string_view EnemyAIFile = "enemy-ai.json";
    static constexpr std::string_view TapDamageFile = "tap-damage.json";
    static constexpr std::string_view LootFile = "loot.json";
    static constexpr std::string_view ActionsFile = "actions.json";
    static constexpr std::string_view UnitsFile = "units.json";
    static constexpr std::string_view HeroesFile = "heroes.json";
    static constexpr std::string_view GearFile = "gear.json";
    static constexpr std::string_view LevelsFile = "levels.json";
    static constexpr std::string_view StartingInventoryFile = "starting-inventory.json";
    static constexpr std::string_view LiveOpsEventsFile = "live-ops-events.json";
    static constexpr std::string_view LuckyWheelsFile = "lucky-wheels.json";
    static constexpr std::string_view LuckyDrawsFile = "lucky-draws.json";
    static constexpr std::string_view BattlePassFile = "battle-pass.json";
    static constexpr std::string_view BattlePassQuestsFile = "battle-pass-quests.json";

    explicit GameConfigurationLoader(Platform::Services::Files files = {}) : files(files) {}

    // Reads every file of `folder` (see above) and gives the holders.
    GameConfigurationAssets Load(const std::filesystem::path& folder) const;

private:
    Platform::Services::Files files;
};

}  // namespace Qor::Falvenor::Configuration
