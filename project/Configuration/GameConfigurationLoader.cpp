/*
 * Loads the game's configuration files from one folder into reactive assets, refusing bad data
 * with an error that names the file and field. Load parses each file into a Document, passes its
 * root to a Read function and wraps the resulting record or list in an asset. The files are read
 * in dependency order: reading actions fills a set of ids that units and heroes are checked
 * against, and reading units fills the one that heroes and levels need. The first refusal leaves
 * Load as an exception, so a caller gets either complete assets or none.
 */
#include "project/Configuration/GameConfigurationLoader.h"

#include <array>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "common/Inventory/SerializableInventoryItem.h"
#include "common/Inventory/SerializableInventoryItemCollection.h"
#include "common/ReactiveAssets/ReactiveAsset.h"
#include "platform/core/Exceptions.h"
#include "project/Configuration/ConfigurationJson.h"
#include "project/Configuration/ConfigurationNames.h"
#include "project/Configuration/LiveOpsConfigurationJson.h"
#include "project/Domain/Game/GameUnitStatIds.h"

namespace Qor::Falvenor::Configuration {

namespace {

using Json = ConfigurationValue::Json;
using Mode = ProcessingPipelines::IProcessingPipelineStat<>::Mode;
using StatChange = ProcessingPipelines::ProcessingPipelineStatChangeConfigWithId<BigDouble>;
using Ids = std::set<std::string, std::less<>>;

// The stat ids that the files may use. StatId refuses any other, so a new stat has to be added
// here, and to the array's size, before a file can name it.
constexpr std::array<std::string_view, 14> StatIds{
    Game::GameUnitStatIds::MaxHealth,     Game::GameUnitStatIds::MaxMana,
    Game::GameUnitStatIds::Damage,        Game::GameUnitStatIds::HealthRegen,
    Game::GameUnitStatIds::ManaRegen,     Game::GameUnitStatIds::CriticalDamage,
    Game::GameUnitStatIds::MovementSpeed, Game::GameUnitStatIds::CritChance,
    Game::GameUnitStatIds::EvadeChance,   Game::GameUnitStatIds::Strength,
    Game::GameUnitStatIds::Agility,       Game::GameUnitStatIds::Wisdom,
    Game::GameUnitStatIds::Vitality,      Game::GameUnitStatIds::ExperienceReward};

// What each kind of action reads of its values: how many, and which one is a flight speed.
struct ActionKind {
    std::string_view typeId;
    // The least number of values an entry of this kind must list; further values are accepted and
    // kept.
    std::size_t values;
    int speedIndex;  // -1: none
};

// In each row the speed index is below the value count, so once ReadAction has checked the count
// it can index the speed directly. DancingBlade, for example, needs at least 5 values, and
// Values[3] must be above 0. The refusal text in ReadAction spells these kinds out by hand and has
// to change with the table.
constexpr std::array<ActionKind, 7> ActionKinds{{{"Attack", 1, -1},
                                                 {"ProjectileAttack", 2, 1},
                                                 {"DancingBlade", 5, 3},
                                                 {"PoisonCloud", 3, -1},
                                                 {"PoisonRay", 4, 3},
                                                 {"RootAura", 3, -1},
                                                 {"RasBlessing", 3, -1}}};

// One parsed file: its name as errors show it and its JSON.
class Document {
public:
    // The name is shared with every value taken from the document, so error messages can show
    // folder and file at any depth.
    Document(const Platform::Services::Files& files, const std::filesystem::path& folder,
             std::string_view fileName)
        : name(std::make_shared<const std::string>((folder / fileName).generic_string())) {
        // Read outside the try, so a failure to read the file keeps its own exception and is not
        // reported as invalid JSON.
        const std::string text = files.ReadAllText(folder / fileName);
        try {
            json = Json::parse(text);
        } catch (const Json::exception& error) {
            std::string message = error.what();
            // Drops the library's leading tag: "[json.exception.parse_error.101] parse error at
            // ..." becomes "parse error at ...". The 2 skips the bracket and the space. A message
            // without that form is shown whole.
            if (const auto end = message.find("] ");
                message.starts_with("[json.exception.") && end != std::string::npos)
                message = message.substr(end + 2);
            throw Platform::FormatException(*name + ": not valid JSON: " + message);
        }
    }

    // The returned value points into `json`, so the document must outlive it and everything
    // reached from it. A temporary document is enough when the whole read happens within the same
    // full expression, as Load does for the single records.
    ConfigurationValue Root() const { return ConfigurationValue(name, json); }

private:
    std::shared_ptr<const std::string> name;
    Json json;
};

std::string Quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

// Accepts 0. Float has already refused numbers that are not finite, so only the sign is left to
// check. The message dumps the raw value because Describe is private to ConfigurationValue.
float NotNegative(const ConfigurationValue& value) {
    const float number = value.Float();
    if (number < 0.0f) value.Fail("expected a number of at least 0, found " + value.Raw().dump());
    return number;
}

float Positive(const ConfigurationValue& value) {
    const float number = value.Float();
    // The test runs on the converted float, so a number that is positive in the file but too small
    // for a float, such as 1e-50, has become 0 and is refused too.
    if (!(number > 0.0f)) value.Fail("expected a number above 0, found " + value.Raw().dump());
    return number;
}

// The BigDouble counterpart of NotNegative, for amounts that may exceed a float's range; the file
// may give them as a number or as a text.
BigDouble NotNegativeBig(const ConfigurationValue& value) {
    const BigDouble number = value.Big();
    if (number < BigDouble::Zero)
        value.Fail("expected a number of at least 0, found " + value.Raw().dump());
    return number;
}

BigDouble PositiveBig(const ConfigurationValue& value) {
    const BigDouble number = value.Big();
    if (!(number > BigDouble::Zero))
        value.Fail("expected a number above 0, found " + value.Raw().dump());
    return number;
}

// A 2D range: x and y at least 0, x at most y.
Platform::Vector2 Range(const ConfigurationValue& value, bool positiveEnd) {
    value.ExpectObject({"x", "y"});
    const float x = NotNegative(value.Field("x"));
    // With `positiveEnd` the range 0 to 0 is refused, since y must then be above 0. Without it
    // both ends may be 0.
    const float y = positiveEnd ? Positive(value.Field("y")) : NotNegative(value.Field("y"));
    // Equal ends are accepted and describe a single fixed value, for example x = 5 and y = 5.
    if (x > y) value.Fail("expected x at most y, found " + value.Raw().dump());
    return {x, y};
}

// The id of a list entry, refused when an earlier entry has it.
std::string UniqueId(const ConfigurationValue& value, Ids& seen) {
    std::string id = value.Id();
    // The insert both tests for a duplicate and records the id, so the same set afterwards serves
    // as the list of known ids for later files. The comparison is exact: "Wolf" and "wolf" are two
    // ids.
    if (!seen.insert(id).second) value.Fail("another entry has the id " + Quoted(id) + " too");
    return id;
}

// Checks a reference to an entry of another file. `known` must be completely filled by then, which
// the loading order in Load ensures; `file` only tells the reader where the entry was expected.
void ExpectKnown(const ConfigurationValue& value, const std::string& id, const Ids& known,
                 std::string_view what, std::string_view file) {
    if (!known.contains(id))
        value.Fail("no " + std::string(what) + " " + Quoted(id) + " in " + std::string(file));
}

std::string StatId(const ConfigurationValue& value) {
    std::string id = value.Id();
    // An exact comparison, unlike the enumeration names, which EnumIndex matches without regard to
    // case.
    for (std::string_view known : StatIds)
        if (known == id) return id;
    value.Fail("no unit stat is named " + Quoted(id));
}

Mode ModeOf(const std::optional<ConfigurationValue>& value) {
    // An absent mode means Add. The cast takes the index within ModeNames as the enumeration's
    // number, so that array's order must follow the enumeration.
    return value ? static_cast<Mode>(value->EnumIndex(ModeNames)) : Mode::Add;
}

// Reads a list of stat changes in file order. An empty list is valid, a stat may occur more than
// once, and the value may be negative because Big checks only that it is finite.
std::vector<StatChange> StatChanges(const ConfigurationValue& list) {
    std::vector<StatChange> changes;
    list.ForEach([&changes](const ConfigurationValue& entry, std::size_t) {
        entry.ExpectObject({"StatId", "Value", "Mode"});
        changes.emplace_back(StatId(entry.Field("StatId")), entry.Field("Value").Big(),
                             ModeOf(entry.OptionalField("Mode")));
    });
    return changes;
}

// Keeps the file's order and any repeats, and accepts an empty list; a caller that needs at least
// one action checks that itself, as ReadUnit does.
std::vector<std::string> ActionIds(const ConfigurationValue& list, const Ids& actions) {
    std::vector<std::string> ids;
    list.ForEach([&](const ConfigurationValue& entry, std::size_t) {
        std::string id = entry.Id();
        ExpectKnown(entry, id, actions, "action", GameConfigurationLoader::ActionsFile);
        ids.push_back(std::move(id));
    });
    return ids;
}

// A list whose entry 0 is the placeholder (null) and that has at least one entry after it.
template <class T, class Read>
std::vector<std::shared_ptr<T>> PlaceholderList(const ConfigurationValue& list,
                                                std::string_view entries, Read read) {
    // 2 is the placeholder plus one real entry.
    if (list.ArraySize() < 2)
        list.Fail("expected entry 0 (null, the placeholder) and at least one " +
                  std::string(entries) + " after it");
    std::vector<std::shared_ptr<T>> items;
    // Keeping the placeholder makes positions match numbers that start at 1: [null, A, B] becomes
    // a vector of three where index 1 is A and index 2 is B. Code that walks the result must skip
    // index 0, which is a null pointer.
    list.ForEach([&](const ConfigurationValue& entry, std::size_t index) {
        if (index == 0) {
            if (!entry.IsNull())
                entry.Fail("entry 0 is the placeholder that is never used and must be null");
            items.push_back(nullptr);
            return;
        }
        items.push_back(read(entry));
    });
    return items;
}

// Every field is optional: one that the file omits keeps the default that GameUnitStatsConfig
// gives it, so an empty object is a valid file. The two lambdas write through a reference to the
// field only when the file has it.
std::shared_ptr<Game::GameUnitStatsConfig> ReadUnitStats(const ConfigurationValue& root) {
    root.ExpectObject({"PrimaryAttributeScalingDivider", "HealthPerVitality",
                       "HealthRegenPerVitality", "ManaPerWisdom", "ManaRegenPerWisdom",
                       "DamagePerStrength", "MovementSpeedPerAgility", "CritChancePerAgility",
                       "EvadeChancePerAgility", "BaseCritDamageMultiplier"});
    auto config = std::make_shared<Game::GameUnitStatsConfig>();
    const auto big = [&root](std::string_view name, BigDouble& field) {
        if (auto value = root.OptionalField(name)) field = NotNegativeBig(*value);
    };
    const auto single = [&root](std::string_view name, float& field) {
        if (auto value = root.OptionalField(name)) field = NotNegative(*value);
    };
    // Read apart from the fields below because a divider of 0 must be refused, while those may be
    // 0.
    if (auto value = root.OptionalField("PrimaryAttributeScalingDivider"))
        config->PrimaryAttributeScalingDivider = Positive(*value);
    big("HealthPerVitality", config->HealthPerVitality);
    big("HealthRegenPerVitality", config->HealthRegenPerVitality);
    big("ManaPerWisdom", config->ManaPerWisdom);
    big("ManaRegenPerWisdom", config->ManaRegenPerWisdom);
    // Without damage or speed from the attributes no unit would ever defeat another.
    if (auto value = root.OptionalField("DamagePerStrength"))
        config->DamagePerStrength = PositiveBig(*value);
    if (auto value = root.OptionalField("MovementSpeedPerAgility"))
        config->MovementSpeedPerAgility = PositiveBig(*value);
    single("CritChancePerAgility", config->CritChancePerAgility);
    single("EvadeChancePerAgility", config->EvadeChancePerAgility);
    single("BaseCritDamageMultiplier", config->BaseCritDamageMultiplier);
    return config;
}

// All three fields are required here. Both ranges may be 0 to 0, and a chase radius of 0 is
// accepted.
std::shared_ptr<Game::GameUnitEnemyAIConfig> ReadEnemyAI(const ConfigurationValue& root) {
    root.ExpectObject({"WanderRadiusRange", "ChaseRadius", "WanderCooldownRange"});
    auto config = std::make_shared<Game::GameUnitEnemyAIConfig>();
    config->WanderRadiusRange = Range(root.Field("WanderRadiusRange"), false);
    config->ChaseRadius = NotNegative(root.Field("ChaseRadius"));
    config->WanderCooldownRange = Range(root.Field("WanderCooldownRange"), false);
    return config;
}

std::shared_ptr<Game::GameTapDamageConfig> ReadTapDamage(const ConfigurationValue& root) {
    root.ExpectObject({"MinTapInterval", "TapDamage", "TapRadius"});
    auto config = std::make_shared<Game::GameTapDamageConfig>();
    // Only the interval has a default to fall back on; the damage and the radius must be given,
    // though either may be 0.
    if (auto interval = root.OptionalField("MinTapInterval"))
        config->MinTapInterval = NotNegative(*interval);
    config->TapDamage = NotNegativeBig(root.Field("TapDamage"));
    config->TapRadius = NotNegative(root.Field("TapRadius"));
    return config;
}

std::shared_ptr<Game::GameUnitLootConfig> ReadLoot(const ConfigurationValue& root) {
    root.ExpectObject({"KeyDropChance", "GoldDropMin", "GoldDropMax"});
    auto config = std::make_shared<Game::GameUnitLootConfig>();
    // Kept as a value, not just a number, so that the upper bound check can report the path of
    // KeyDropChance. Both 0 and 1 are accepted, and 0.25 stands for one in four.
    const ConfigurationValue chance = root.Field("KeyDropChance");
    config->KeyDropChance = NotNegative(chance);
    if (config->KeyDropChance > 1.0f)
        chance.Fail("expected a chance from 0 to 1, found " + chance.Raw().dump());
    // The maximum is read first so that the minimum can be compared with it and the error placed
    // on GoldDropMin. A minimum of 5 with a maximum of 3 is refused there; equal amounts pass.
    config->GoldDropMax = NotNegativeBig(root.Field("GoldDropMax"));
    const ConfigurationValue min = root.Field("GoldDropMin");
    config->GoldDropMin = NotNegativeBig(min);
    if (config->GoldDropMin > config->GoldDropMax)
        min.Fail("expected at most GoldDropMax (" + config->GoldDropMax.ToString() + "), found " +
                 min.Raw().dump());
    return config;
}

// Reads one action and adds its id to `ids`, against which units and heroes are checked later. The
// kind is resolved before the values, because it decides how many values are needed and whether
// one of them is a speed.
std::shared_ptr<Game::GameUnitActionConfig> ReadAction(const ConfigurationValue& entry, Ids& ids) {
    entry.ExpectObject({"Id", "TypeId", "TargetType", "Icon", "MaximumRange", "Cooldown",
                        "RequiredMana", "values"});
    auto config = std::make_shared<Game::GameUnitActionConfig>();
    config->Id = UniqueId(entry.Field("Id"), ids);
    const ConfigurationValue type = entry.Field("TypeId");
    config->TypeId = type.Id();
    const ActionKind* kind = nullptr;
    for (const ActionKind& candidate : ActionKinds)
        if (candidate.typeId == config->TypeId) kind = &candidate;
    // This also guards the uses of `kind` further down, which dereference it without another
    // check.
    if (kind == nullptr)
        type.Fail("no action kind is named " + Quoted(config->TypeId) +
                  " (the kinds are Attack, ProjectileAttack, DancingBlade, PoisonCloud, "
                  "PoisonRay, RootAura and RasBlessing)");
    // Without the field the target type keeps the record's default. The cast relies on
    // TargetTypeNames being in the enumeration's order.
    if (auto target = entry.OptionalField("TargetType"))
        config->TargetType =
            static_cast<Game::GameUnitActionTargetType>(target->EnumIndex(TargetTypeNames));
    if (auto icon = entry.OptionalField("Icon")) config->Icon = icon->Text();
    config->MaximumRange = NotNegative(entry.Field("MaximumRange"));
    config->Cooldown = NotNegative(entry.Field("Cooldown"));
    if (auto mana = entry.OptionalField("RequiredMana")) config->RequiredMana = mana->Big();

    const ConfigurationValue values = entry.Field("values");
    values.ForEach([&config](const ConfigurationValue& value, std::size_t) {
        value.ExpectObject({"ValueAmount", "ScaleWithAttribute", "ScalingAttribute"});
        // A fresh record per entry, so an omitted ScaleWithAttribute or ScalingAttribute takes the
        // record's default and not the previous entry's setting.
        Game::GameUnitActionConfig::Value read;
        read.ValueAmount = value.Field("ValueAmount").Big();
        if (auto scale = value.OptionalField("ScaleWithAttribute"))
            read.ScaleWithAttribute = scale->Boolean();
        if (auto attribute = value.OptionalField("ScalingAttribute"))
            read.ScalingAttribute =
                static_cast<Game::GameUnitAttribute>(attribute->EnumIndex(AttributeNames));
        config->Values.push_back(read);
    });
    // Checked after the whole list is read, so the message can give both counts: a PoisonRay with
    // three values is told that it reads 4 and that 3 were found.
    if (config->Values.size() < kind->values)
        values.Fail("a \"" + config->TypeId + "\" action reads " + std::to_string(kind->values) +
                    " values, found " + std::to_string(config->Values.size()));
    if (kind->speedIndex >= 0) {
        const auto index = static_cast<std::size_t>(kind->speedIndex);
        // Must follow the count check, which guarantees that this index exists. The error is
        // placed on the single entry, for example "[0].values[3]" when the first action is a
        // DancingBlade.
        if (!(config->Values[index].ValueAmount > BigDouble::Zero))
            values.At(index).Fail("value " + std::to_string(index) + " of a \"" + config->TypeId +
                                  "\" action is its flight speed and must be "
                                  "above 0");
    }
    return config;
}

// `ids` collects the unit types read so far, while `actions` has to hold all the action ids
// already.
std::shared_ptr<Game::GameUnitConfig> ReadUnit(const ConfigurationValue& entry, Ids& ids,
                                               const Ids& actions) {
    entry.ExpectObject({"TypeId", "stats", "actionIds"});
    auto config = std::make_shared<Game::GameUnitConfig>();
    config->TypeId = UniqueId(entry.Field("TypeId"), ids);
    config->Stats = StatChanges(entry.Field("stats"));
    const ConfigurationValue actionIds = entry.Field("actionIds");
    config->ActionIds = ActionIds(actionIds, actions);
    // Refused at the list itself, since an empty list has no entry to point at.
    if (config->ActionIds.empty()) actionIds.Fail("expected at least one action");
    return config;
}

std::shared_ptr<Heroes::HeroConfig> ReadHero(const ConfigurationValue& entry, Ids& ids,
                                             const Ids& units, const Ids& actions) {
    entry.ExpectObject({"Id", "levels"});
    auto config = std::make_shared<Heroes::HeroConfig>();
    const ConfigurationValue id = entry.Field("Id");
    config->Id = UniqueId(id, ids);
    // A hero's id is also the type id of a unit, so the units file must have an entry of the same
    // name. UniqueId above separately ensures that two heroes do not share one.
    ExpectKnown(id, config->Id, units, "unit type", GameConfigurationLoader::UnitsFile);
    // Level n of the file's list stays at index n, with null at index 0; an error in level 2 of
    // the first hero reads "[0].levels[2]" followed by the field.
    config->Levels = PlaceholderList<Heroes::HeroConfig::Level>(
        entry.Field("levels"), "level", [&actions](const ConfigurationValue& level) {
            level.ExpectObject({"RequiredExperience", "stats", "actions", "SupportAction",
                                "RequiredTapsSupportAction"});
            auto read = std::make_shared<Heroes::HeroConfig::Level>();
            read->RequiredExperience = NotNegativeBig(level.Field("RequiredExperience"));
            read->Stats = StatChanges(level.Field("stats"));
            // May be empty, unlike a unit's action list; the support action below is required in
            // any case.
            read->Actions = ActionIds(level.Field("actions"), actions);
            const ConfigurationValue support = level.Field("SupportAction");
            read->SupportAction = support.Id();
            ExpectKnown(support, read->SupportAction, actions, "action",
                        GameConfigurationLoader::ActionsFile);
            // At least 1 tap; 0 and fractions such as 1.5 are refused.
            read->RequiredTapsSupportAction = level.Field("RequiredTapsSupportAction").Integer(1);
            return read;
        });
    return config;
}

// The gear refers to one of the shared `slots` records and does not make its own, so all gear of
// one slot points to the same GearSlotConfig.
std::shared_ptr<Gear::GearConfig> ReadGear(
    const ConfigurationValue& entry, Ids& ids,
    const std::array<std::shared_ptr<Gear::GearSlotConfig>, 6>& slots) {
    entry.ExpectObject({"TypeId", "Name", "Icon", "SlotConfig", "statChanges"});
    auto config = std::make_shared<Gear::GearConfig>();
    config->TypeId = UniqueId(entry.Field("TypeId"), ids);
    config->Name = entry.Field("Name").Id();
    if (auto icon = entry.OptionalField("Icon")) config->Icon = icon->Text();
    // EnumIndex yields 0 to 5 for the six slot names, which keeps the index within `slots`:
    // "Head", or 4, selects slots[4]. Changing the number of names means changing the array's size
    // too.
    config->SlotConfig =
        slots[static_cast<std::size_t>(entry.Field("SlotConfig").EnumIndex(SlotNames))];
    entry.Field("statChanges").ForEach([&config](const ConfigurationValue& change, std::size_t) {
        // Each change carries a lower and an upper value, both required, where a unit's or hero's
        // change has a single Value. An absent mode means Add here as well.
        change.ExpectObject({"StatId", "ValueMin", "ValueMax", "Mode"});
        config->StatChanges.emplace_back(
            StatId(change.Field("StatId")), change.Field("ValueMin").Big(),
            change.Field("ValueMax").Big(), ModeOf(change.OptionalField("Mode")));
    });
    return config;
}

std::shared_ptr<Game::GameStageConfig> ReadStage(const ConfigurationValue& entry,
                                                 const Ids& units) {
    entry.ExpectObject({"TargetEnemyKillCount", "UnitSpawnerConfig"});
    auto stage = std::make_shared<Game::GameStageConfig>();
    stage->TargetEnemyKillCount = PositiveBig(entry.Field("TargetEnemyKillCount"));
    const ConfigurationValue spawner = entry.Field("UnitSpawnerConfig");
    spawner.ExpectObject({"TargetSpawnCount", "SpawnDistanceToPlayerRange",
                          "DespawnDistanceToPlayer", "DifficultyMultiplier",
                          "spawnableUnitTypeIds"});
    // A reference into the stage, so the assignments below fill the stage's own spawner record and
    // nothing has to be copied back.
    Game::GameUnitSpawnerConfig& config = stage->UnitSpawnerConfig;
    // A stage that spawns nothing could never be finished after the player's unit died.
    config.TargetSpawnCount = spawner.Field("TargetSpawnCount").Integer(1);
    // The far end must be above 0, so a range of 0 to 0 is refused here while the enemy AI's
    // ranges may have it.
    config.SpawnDistanceToPlayerRange = Range(spawner.Field("SpawnDistanceToPlayerRange"), true);
    // Without the field the record's default distance stays in force.
    if (auto despawn = spawner.OptionalField("DespawnDistanceToPlayer"))
        config.DespawnDistanceToPlayer = NotNegative(*despawn);
    config.DifficultyMultiplier = PositiveBig(spawner.Field("DifficultyMultiplier"));
    const ConfigurationValue types = spawner.Field("spawnableUnitTypeIds");
    // ForEach would accept an empty list silently, leaving the stage no unit type to spawn.
    if (types.ArraySize() == 0) types.Fail("expected at least one unit type");
    types.ForEach([&](const ConfigurationValue& type, std::size_t) {
        std::string id = type.Id();
        ExpectKnown(type, id, units, "unit type", GameConfigurationLoader::UnitsFile);
        config.SpawnableUnitTypeIds.push_back(std::move(id));
    });
    return stage;
}

std::shared_ptr<Game::GameLevelConfig> ReadLevel(const ConfigurationValue& entry, Ids& ids,
                                                 const Ids& units) {
    entry.ExpectObject({"Id", "Name", "stages"});
    auto level = std::make_shared<Game::GameLevelConfig>();
    level->Id = UniqueId(entry.Field("Id"), ids);
    // Optional, and read with Text and not Id, so a level may also have an empty name.
    if (auto name = entry.OptionalField("Name")) level->Name = name->Text();
    // The same placeholder rule applies one step further down: a level needs null at stage 0 and
    // at least one stage after it.
    level->Stages = PlaceholderList<Game::GameStageConfig>(
        entry.Field("stages"), "stage",
        [&units](const ConfigurationValue& stage) { return ReadStage(stage, units); });
    return level;
}

std::shared_ptr<Grubbletin::Inventory::StartingInventoryConfig> ReadStartingInventory(
    const ConfigurationValue& root) {
    root.ExpectObject({"StartingInventory"});
    std::vector<Items::SerializableInventoryItem> items;
    root.Field("StartingInventory").ForEach([&items](const ConfigurationValue& item, std::size_t) {
        item.ExpectObject({"UniqueId", "Amount"});
        // The id must not be empty, and the amount may be 0 but not negative.
        items.emplace_back(item.Field("UniqueId").Id(), NotNegativeBig(item.Field("Amount")));
    });
    auto config = std::make_shared<Grubbletin::Inventory::StartingInventoryConfig>();
    // The items are gathered in a plain vector first and moved into the collection in one step
    // once every entry has been accepted.
    config->StartingInventory = Items::SerializableInventoryItemCollection(std::move(items));
    return config;
}

std::shared_ptr<LiveOpsEvents::LiveOpsEventLocalConfigList> ReadLiveOpsEvents(
    const ConfigurationValue& root) {
    root.ExpectObject({"Events"});
    auto list = std::make_shared<LiveOpsEvents::LiveOpsEventLocalConfigList>();
    // Serves only to find duplicates within this file, so it ends with the function, unlike the
    // action and unit ids that Load passes on.
    Ids ids;
    root.Field("Events").ForEach([&](const ConfigurationValue& entry, std::size_t) {
        entry.ExpectObject({"Id", "StartTimestampInSeconds", "EndTimestampInSeconds",
                            "RestartWhenOver", "RestartWaitTimeInSeconds"});
        LiveOpsEvents::LiveOpsEventLocalConfig config;
        config.Id = UniqueId(entry.Field("Id"), ids);
        // Integer64 takes only numbers written as JSON integers, so a time written as 100.0 is
        // refused, although Integer would accept it.
        config.startTimeTimestampUTCSeconds = entry.Field("StartTimestampInSeconds").Integer64();
        config.endTimeTimestampUTCSeconds = entry.Field("EndTimestampInSeconds").Integer64();
        config.RestartWhenOver = entry.Field("RestartWhenOver").Boolean();
        config.restartWaitTimeSeconds = entry.Field("RestartWaitTimeInSeconds").Integer64();
        list->push_back(std::move(config));
    });
    return list;
}

template <class T, class Read>
std::shared_ptr<std::vector<std::shared_ptr<T>>> List(const ConfigurationValue& root,
                                                      std::string_view entries, Read read) {
    auto list = std::make_shared<std::vector<std::shared_ptr<T>>>();
    // Called before ForEach, this also refuses a root that is not an array. Unlike PlaceholderList
    // there is no placeholder: a null first entry reaches `read`, whose ExpectObject refuses it.
    if (root.ArraySize() == 0) root.Fail("expected at least one " + std::string(entries));
    root.ForEach(
        [&](const ConfigurationValue& entry, std::size_t) { list->push_back(read(entry)); });
    return list;
}

}  // namespace

GameConfigurationAssets GameConfigurationLoader::Load(const std::filesystem::path& folder) const {
    using ReactiveAssets::LoadAsset;
    // Each call reads and parses the file anew. The list files below keep their document in a
    // local variable while the entries are read; for single records the temporary lives to the end
    // of the statement.
    const auto document = [this, &folder](std::string_view file) {
        return Document(files, folder, file);
    };

    GameConfigurationAssets assets;
    assets.unitStats = LoadAsset<Game::GameUnitStatsConfigReactiveAsset>(
        "", ReadUnitStats(document(UnitStatsFile).Root()));
    assets.enemyAI = LoadAsset<Game::GameUnitEnemyAIConfigReactiveAsset>(
        "", ReadEnemyAI(document(EnemyAIFile).Root()));
    assets.tapDamage = LoadAsset<Game::GameTapDamageConfigReactiveAsset>(
        "", ReadTapDamage(document(TapDamageFile).Root()));
    assets.loot =
        LoadAsset<Game::GameUnitLootConfigReactiveAsset>("", ReadLoot(document(LootFile).Root()));

    // Filled as a side effect of reading the actions, so the units and heroes below must stay
    // after them; with an empty set, every action they name would be refused.
    Ids actionIds;
    const Document actions = document(ActionsFile);
    assets.actions = LoadAsset<Game::GameUnitActionConfigListReactiveAsset>(
        "", List<Game::GameUnitActionConfig>(actions.Root(), "action",
                                             [&actionIds](const ConfigurationValue& entry) {
                                                 return ReadAction(entry, actionIds);
                                             }));

    // Complete once the units are read, and then used by both the heroes and the levels.
    Ids unitIds;
    const Document units = document(UnitsFile);
    assets.units = LoadAsset<Game::GameUnitConfigListReactiveAsset>(
        "",
        List<Game::GameUnitConfig>(units.Root(), "unit type", [&](const ConfigurationValue& entry) {
            return ReadUnit(entry, unitIds, actionIds);
        }));

    Ids heroIds;
    const Document heroes = document(HeroesFile);
    assets.heroes = LoadAsset<Heroes::HeroConfigListReactiveAsset>(
        "", List<Heroes::HeroConfig>(heroes.Root(), "hero", [&](const ConfigurationValue& entry) {
            return ReadHero(entry, heroIds, unitIds, actionIds);
        }));

    std::array<std::shared_ptr<Gear::GearSlotConfig>, 6> slots;
    // One record per slot, made before the gear so that all pieces can share it. The cast uses the
    // index as the slot's number, so GearSlot and SlotNames must agree on the order.
    for (std::size_t i = 0; i < slots.size(); ++i) {
        slots[i] = std::make_shared<Gear::GearSlotConfig>();
        slots[i]->Slot = static_cast<Gear::GearSlot>(i);
    }
    Ids gearIds;
    const Document gear = document(GearFile);
    assets.gear = LoadAsset<Gear::GearConfigListReactiveAsset>(
        "", List<Gear::GearConfig>(gear.Root(), "gear type", [&](const ConfigurationValue& entry) {
            return ReadGear(entry, gearIds, slots);
        }));

    Ids levelIds;
    const Document levels = document(LevelsFile);
    assets.levels = LoadAsset<Game::GameLevelConfigListReactiveAsset>(
        "", std::make_shared<Game::GameLevelConfigList>(PlaceholderList<Game::GameLevelConfig>(
                levels.Root(), "level", [&](const ConfigurationValue& entry) {
                    return ReadLevel(entry, levelIds, unitIds);
                })));

    assets.startingInventory =
        LoadAsset<Grubbletin::Inventory::StartingInventoryConfigReactiveAsset>(
            "", ReadStartingInventory(document(StartingInventoryFile).Root()));

    // A missing file gives an asset with an empty list, so this pointer is set either way, unlike
    // the optional assets below, which stay null.
    assets.liveOpsEvents = LoadAsset<LiveOpsEvents::LiveOpsEventConfigCollectionReactiveAsset>(
        "", files.Exists(folder / LiveOpsEventsFile)
                ? ReadLiveOpsEvents(document(LiveOpsEventsFile).Root())
                : std::make_shared<LiveOpsEvents::LiveOpsEventLocalConfigList>());
    if (files.Exists(folder / LuckyWheelsFile))
        assets.luckyWheels =
            LoadAsset<LiveOpsEvents::LuckyWheel::LuckyWheelConfigCollectionReactiveAsset>(
                "", ReadLuckyWheels(document(LuckyWheelsFile).Root()));
    if (files.Exists(folder / LuckyDrawsFile))
        assets.luckyDraws = LoadAsset<LuckyDraw::LuckyDrawConfigCollectionReactiveAsset>(
            "", ReadLuckyDraws(document(LuckyDrawsFile).Root()));
    if (files.Exists(folder / BattlePassFile)) {
        auto pass = ReadBattlePass(document(BattlePassFile).Root());
        // Copied out before the call because the order in which arguments are evaluated is
        // unspecified: reading pass->Id in the same call could happen after `pass` had been moved
        // from. The asset is loaded under this id and not the empty one.
        const std::string id = pass->Id;
        assets.battlePass =
            LoadAsset<BattlePass::BattlePassConfigReactiveAsset>(id, std::move(pass));
    }
    // Without the file the vector stays empty. Each quest becomes an asset of its own, appended in
    // the order the reader returns them.
    if (files.Exists(folder / BattlePassQuestsFile))
        for (auto& quest : ReadBattlePassQuests(document(BattlePassQuestsFile).Root())) {
            // Copied before the move for the same reason as the pass's id.
            const std::string id = quest->Id;
            assets.battlePassQuests.push_back(
                LoadAsset<BattlePass::BattlePassQuestConfigReactiveAsset>(id, std::move(quest)));
        }
    return assets;
}

}  // namespace Qor::Falvenor::Configuration
