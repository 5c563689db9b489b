/*
 * Turns the in-memory configuration holders into JSON files in a folder, under the file names and
 * field names that GameConfigurationLoader reads. Write takes the holders in a fixed order; for
 * each, Record or List unwraps the shared pointers, small converters build an ordered JSON tree
 * whose keys keep the order they are listed in, and the tree is saved before the next holder is
 * looked at. Absent holders, records, entries or gear slots end the call with an ArgumentException
 * that names the place. The value ranges and cross references the loader tests are not tested
 * here.
 */
#include "project/Configuration/GameConfigurationWriter.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/Exceptions.h"
#include "project/Configuration/ConfigurationNames.h"
#include "project/Configuration/GameConfigurationLoader.h"
#include "project/Configuration/LiveOpsConfigurationJson.h"

namespace Qor::Falvenor::Configuration {

namespace {

using Json = nlohmann::ordered_json;
using StatChange = ProcessingPipelines::ProcessingPipelineStatChangeConfigWithId<BigDouble>;

// Ends the whole write by throwing. The message is a path and a problem, for example
// "heroes[2].levels[3]: missing". Being noreturn, it lets callers dereference a pointer right
// after their check.
[[noreturn]] void Refuse(const std::string& where, const std::string& problem) {
    throw Platform::ArgumentException(where + ": " + problem);
}

// Gives a reference to the pointed-to object, not a copy, so the owner has to outlive its use.
template <class T>
const T& Present(const std::shared_ptr<T>& value, const std::string& where) {
    if (!value) Refuse(where, "missing");
    return *value;
}

// A number when the double holds the value as BigDouble reads it back, else BigDouble's text.
Json Big(const BigDouble& value) {
    const double number = value.ToDouble();
    if (std::isfinite(number) && BigDouble(number) == value) return number;
    return Json(value.Mantissa()).dump() + "e" + std::to_string(value.Exponent());
}

// A float as the shortest decimal that reads back as the same float ("1.6", not
// 1.600000023841858).
Json Single(float value) {
    // Infinity and NaN have no decimal form to shorten; they pass through as doubles, which the
    // JSON library dumps as null.
    if (!std::isfinite(value)) return static_cast<double>(value);
    std::array<char, 32> text{};
    // Without a precision argument to_chars gives the shortest digits that identify the float, and
    // 32 characters are ample for them. Parsing those digits as a double makes 0.05f print as
    // 0.05, where a plain cast would print 0.05000000074505806. The buffer is not null-terminated,
    // hence the string built for strtod.
    const auto end = std::to_chars(text.data(), text.data() + text.size(), value).ptr;
    return std::strtod(std::string(text.data(), end).c_str(), nullptr);
}

Json Vector(const Platform::Vector2& value) {
    return Json{{"x", Single(value.x)}, {"y", Single(value.y)}};
}

// The enum's number is the index into the table, so a table must list its names in the enum's
// numeric order. A value outside the table makes at() throw std::out_of_range instead of writing a
// wrong name.
template <std::size_t N, class E>
Json Name(const std::array<std::string_view, N>& names, E value) {
    return std::string(names.at(static_cast<std::size_t>(value)));
}

Json StatChanges(const std::vector<StatChange>& changes) {
    // Starts as an explicit array because a default Json is null: an empty list must be written as
    // [] and not as null.
    Json list = Json::array();
    for (const StatChange& change : changes)
        list.push_back({{"StatId", change.StatId()},
                        {"Value", Big(change.Value())},
                        {"Mode", Name(ModeNames, change.Mode())}});
    return list;
}

// The fields the loader treats as optional are written as well, whatever their value, so the file
// doesn't depend on the loader's defaults.
Json Action(const Game::GameUnitActionConfig& action) {
    Json values = Json::array();
    for (const auto& value : action.Values)
        values.push_back({{"ValueAmount", Big(value.ValueAmount)},
                          {"ScaleWithAttribute", value.ScaleWithAttribute},
                          {"ScalingAttribute", Name(AttributeNames, value.ScalingAttribute)}});
    return {{"Id", action.Id},
            {"TypeId", action.TypeId},
            {"TargetType", Name(TargetTypeNames, action.TargetType)},
            {"Icon", action.Icon},
            {"MaximumRange", Single(action.MaximumRange)},
            {"Cooldown", Single(action.Cooldown)},
            {"RequiredMana", Big(action.RequiredMana)},
            {"values", values}};
}

Json Unit(const Game::GameUnitConfig& unit) {
    return {
        {"TypeId", unit.TypeId}, {"stats", StatChanges(unit.Stats)}, {"actionIds", unit.ActionIds}};
}

// The position in "levels" is the level number. `where` is the hero's own path, such as
// "heroes[2]", and is extended for errors inside it.
Json Hero(const Heroes::HeroConfig& hero, const std::string& where) {
    Json levels = Json::array();
    for (std::size_t i = 0; i < hero.Levels.size(); ++i) {
        // Slot 0 is written as null without looking at what it holds, which keeps level 1 at index
        // 1. A null pointer at a later index is refused instead.
        if (i == 0) {
            levels.push_back(nullptr);
            continue;
        }
        const auto& level = Present(hero.Levels[i], where + ".levels[" + std::to_string(i) + "]");
        levels.push_back({{"RequiredExperience", Big(level.RequiredExperience)},
                          {"stats", StatChanges(level.Stats)},
                          {"actions", level.Actions},
                          {"SupportAction", level.SupportAction},
                          {"RequiredTapsSupportAction", level.RequiredTapsSupportAction}});
    }
    return {{"Id", hero.Id}, {"levels", levels}};
}

Json Gear(const Gear::GearConfig& gear, const std::string& where) {
    Json changes = Json::array();
    for (const auto& change : gear.StatChanges)
        changes.push_back({{"StatId", change.StatId},
                           {"ValueMin", Big(change.ValueMin)},
                           {"ValueMax", Big(change.ValueMax)},
                           {"Mode", Name(ModeNames, change.Mode)}});
    // The slot is reached through a pointer that is dereferenced just below, so a gear type
    // without one is refused first. The file holds the slot's name alone, not a nested object.
    if (!gear.SlotConfig) Refuse(where + ".SlotConfig", "no slot");
    return {{"TypeId", gear.TypeId},
            {"Name", gear.Name},
            {"Icon", gear.Icon},
            {"SlotConfig", Name(SlotNames, gear.SlotConfig->Slot)},
            {"statChanges", changes}};
}

// Stages follow the same numbering as hero levels: null at index 0, then stage 1 at index 1. The
// spawner settings become a nested object inside their stage.
Json Level(const Game::GameLevelConfig& level, const std::string& where) {
    Json stages = Json::array();
    for (std::size_t i = 0; i < level.Stages.size(); ++i) {
        if (i == 0) {
            stages.push_back(nullptr);
            continue;
        }
        const auto& stage = Present(level.Stages[i], where + ".stages[" + std::to_string(i) + "]");
        const Game::GameUnitSpawnerConfig& spawner = stage.UnitSpawnerConfig;
        stages.push_back(
            {{"TargetEnemyKillCount", Big(stage.TargetEnemyKillCount)},
             {"UnitSpawnerConfig",
              {{"TargetSpawnCount", spawner.TargetSpawnCount},
               {"SpawnDistanceToPlayerRange", Vector(spawner.SpawnDistanceToPlayerRange)},
               {"DespawnDistanceToPlayer", Single(spawner.DespawnDistanceToPlayer)},
               {"DifficultyMultiplier", Big(spawner.DifficultyMultiplier)},
               {"spawnableUnitTypeIds", spawner.SpawnableUnitTypeIds}}}});
    }
    return {{"Id", level.Id}, {"Name", level.Name}, {"stages", stages}};
}

// The list of an asset's entries, each written by `write` (entry 0 null when `placeholder`).
template <class T, class W>
Json List(const std::shared_ptr<std::vector<std::shared_ptr<T>>>& list, const std::string& name,
          bool placeholder, W write) {
    const auto& entries = Present(list, name);
    Json json = Json::array();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // This path both names a null entry in an error and goes to `write`, so that nested
        // problems can be reported as "levels[4].stages[2]: missing".
        const std::string where = name + "[" + std::to_string(i) + "]";
        if (placeholder && i == 0) {
            json.push_back(nullptr);
            continue;
        }
        json.push_back(write(Present(entries[i], where), where));
    }
    return json;
}

// An asset whose UseDefaultValue() is false is refused as missing, just like a null asset or a
// null record. The result refers to the asset's own record, so the asset must stay alive while it
// is read.
template <class A>
const auto& Record(const std::shared_ptr<A>& asset, const std::string& name) {
    if (!asset || !asset->UseDefaultValue()) Refuse(name, "missing");
    return Present(asset->Value(), name);
}

}  // namespace

void GameConfigurationWriter::Write(const GameConfigurationAssets& assets,
                                    const std::filesystem::path& folder) const {
    // Each file is replaced as soon as its tree is complete. A refusal further on therefore leaves
    // the earlier files written and the later ones untouched. dump throws on text that is not
    // valid UTF-8, which happens before that file is written.
    const auto write = [this, &folder](std::string_view file, const Json& json) {
        files.WriteAllTextAtomic(folder / file, json.dump(4) + "\n");
    };

    const auto& stats = Record(assets.unitStats, "unitStats");
    write(GameConfigurationLoader::UnitStatsFile,
          {{"PrimaryAttributeScalingDivider", Single(stats.PrimaryAttributeScalingDivider)},
           {"HealthPerVitality", Big(stats.HealthPerVitality)},
           {"HealthRegenPerVitality", Big(stats.HealthRegenPerVitality)},
           {"ManaPerWisdom", Big(stats.ManaPerWisdom)},
           {"ManaRegenPerWisdom", Big(stats.ManaRegenPerWisdom)},
           {"DamagePerStrength", Big(stats.DamagePerStrength)},
           {"MovementSpeedPerAgility", Big(stats.MovementSpeedPerAgility)},
           {"CritChancePerAgility", Single(stats.CritChancePerAgility)},
           {"EvadeChancePerAgility", Single(stats.EvadeChancePerAgility)},
           {"BaseCritDamageMultiplier", Single(stats.BaseCritDamageMultiplier)}});

    const auto& ai = Record(assets.enemyAI, "enemyAI");
    write(GameConfigurationLoader::EnemyAIFile,
          {{"WanderRadiusRange", Vector(ai.WanderRadiusRange)},
           {"ChaseRadius", Single(ai.ChaseRadius)},
           {"WanderCooldownRange", Vector(ai.WanderCooldownRange)}});

    const auto& tap = Record(assets.tapDamage, "tapDamage");
    write(GameConfigurationLoader::TapDamageFile, {{"MinTapInterval", Single(tap.MinTapInterval)},
                                                   {"TapDamage", Big(tap.TapDamage)},
                                                   {"TapRadius", Single(tap.TapRadius)}});

    const auto& loot = Record(assets.loot, "loot");
    write(GameConfigurationLoader::LootFile, {{"KeyDropChance", Single(loot.KeyDropChance)},
                                              {"GoldDropMin", Big(loot.GoldDropMin)},
                                              {"GoldDropMax", Big(loot.GoldDropMax)}});

    // List calls its converter with an entry and its path. Action and Unit need no path, so this
    // wrapper drops it; Hero, Gear and Level take both and are passed directly.
    const auto plain = [](auto write) {
        return [write](const auto& entry, const std::string&) { return write(entry); };
    };
    // The holder is tested before Value() is called on it; List then tests the list inside. Both
    // failures read "actions: missing", and the lists below follow the same pattern.
    if (!assets.actions) Refuse("actions", "missing");
    write(GameConfigurationLoader::ActionsFile,
          List(assets.actions->Value(), "actions", false, plain(Action)));
    if (!assets.units) Refuse("units", "missing");
    write(GameConfigurationLoader::UnitsFile,
          List(assets.units->Value(), "units", false, plain(Unit)));
    if (!assets.heroes) Refuse("heroes", "missing");
    write(GameConfigurationLoader::HeroesFile, List(assets.heroes->Value(), "heroes", false, Hero));
    if (!assets.gear) Refuse("gear", "missing");
    write(GameConfigurationLoader::GearFile, List(assets.gear->Value(), "gear", false, Gear));
    if (!assets.levels) Refuse("levels", "missing");
    // The one list here written with a placeholder: entry 0 becomes null, so a level's index is
    // its number.
    write(GameConfigurationLoader::LevelsFile, List(assets.levels->Value(), "levels", true, Level));

    const auto& inventory = Record(assets.startingInventory, "startingInventory");
    Json items = Json::array();
    for (const auto& item : inventory.StartingInventory)
        items.push_back({{"UniqueId", item.UniqueId()}, {"Amount", Big(item.Amount())}});
    write(GameConfigurationLoader::StartingInventoryFile, {{"StartingInventory", items}});

    if (!assets.liveOpsEvents) Refuse("liveOpsEvents", "missing");
    Json events = Json::array();
    // The holder is required, but its list may be null. The file is then still written, with an
    // empty "Events" array.
    if (const auto& list = assets.liveOpsEvents->DefaultList())
        for (const auto& event : *list)
            events.push_back({{"Id", event.Id},
                              {"StartTimestampInSeconds", event.startTimeTimestampUTCSeconds},
                              {"EndTimestampInSeconds", event.endTimeTimestampUTCSeconds},
                              {"RestartWhenOver", event.RestartWhenOver},
                              {"RestartWaitTimeInSeconds", event.restartWaitTimeSeconds}});
    write(GameConfigurationLoader::LiveOpsEventsFile, {{"Events", events}});
    // From here on a null holder means the feature is not configured: no file is written, and one
    // already in the folder stays as it is. A holder that is present but has no record is still
    // refused.
    if (assets.luckyWheels)
        write(GameConfigurationLoader::LuckyWheelsFile,
              LuckyWheelsJson(Record(assets.luckyWheels, "luckyWheels")));
    if (assets.luckyDraws)
        write(GameConfigurationLoader::LuckyDrawsFile,
              LuckyDrawsJson(Record(assets.luckyDraws, "luckyDraws")));
    if (assets.battlePass)
        write(GameConfigurationLoader::BattlePassFile,
              BattlePassJson(Record(assets.battlePass, "battlePass")));
    if (!assets.battlePassQuests.empty()) {
        std::vector<std::shared_ptr<const BattlePass::BattlePassQuestConfig>> quests;
        // BattlePassQuestsJson takes shared pointers while Record gives references, so each quest
        // is copied into a new object. The error path carries no index, so it doesn't tell which
        // quest is missing.
        for (const auto& quest : assets.battlePassQuests)
            quests.push_back(std::make_shared<const BattlePass::BattlePassQuestConfig>(
                Record(quest, "battlePassQuests")));
        write(GameConfigurationLoader::BattlePassQuestsFile, BattlePassQuestsJson(quests));
    }
}

}  // namespace Qor::Falvenor::Configuration
