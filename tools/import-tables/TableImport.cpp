#include "tools/import-tables/TableImport.h"

#include <algorithm>
#include <array>
#include <memory>
#include <set>
#include <system_error>

#include "common/CSVParsing/CSVTableReader.h"
#include "common/CSVParsing/TableCells.h"
#include "common/ReactiveAssets/ReactiveAsset.h"
#include "platform/core/Exceptions.h"
#include "project/Configuration/GameConfigurationLoader.h"
#include "project/Configuration/GameConfigurationWriter.h"
#include "project/Domain/Game/GameUnitStatIds.h"

namespace Qor::Falvenor::Tools {

namespace {

using Parsing::Table;
using Parsing::TableItem;
using ReactiveAssets::LoadAsset;
using Names = std::set<std::string, std::less<>>;
namespace Ids = Game;

const Names StatIds{std::string(Ids::GameUnitStatIds::MaxHealth),
                    std::string(Ids::GameUnitStatIds::MaxMana),
                    std::string(Ids::GameUnitStatIds::Damage),
                    std::string(Ids::GameUnitStatIds::HealthRegen),
                    std::string(Ids::GameUnitStatIds::ManaRegen),
                    std::string(Ids::GameUnitStatIds::CriticalDamage),
                    std::string(Ids::GameUnitStatIds::MovementSpeed),
                    std::string(Ids::GameUnitStatIds::CritChance),
                    std::string(Ids::GameUnitStatIds::EvadeChance),
                    std::string(Ids::GameUnitStatIds::Strength),
                    std::string(Ids::GameUnitStatIds::Agility),
                    std::string(Ids::GameUnitStatIds::Wisdom),
                    std::string(Ids::GameUnitStatIds::Vitality),
                    std::string(Ids::GameUnitStatIds::ExperienceReward)};
const Names ActionKinds{"Attack",    "ProjectileAttack", "DancingBlade", "PoisonCloud",
                        "PoisonRay", "RootAura",         "RasBlessing"};
const Names SlotNames{"Accessory", "Belt", "Chest", "Gloves", "Head", "Shoes"};

// Raises FormatException `problem`, located at the cell of `column` at `row` of `table`.
[[noreturn]] void FailAt(const Table& table, std::string_view column, std::size_t row,
                         const std::string& problem) {
    try {
        throw Platform::FormatException(problem);
    } catch (...) {
        Parsing::RethrowAt(table.Origin(), column, row);
    }
}

// Whether `name` is `pattern` with "{n}" standing for a decimal number.
bool MatchesNumbered(std::string_view name, std::string_view pattern) {
    const std::size_t at = pattern.find("{n}");
    if (at == std::string_view::npos) return name == pattern;
    const std::string_view prefix = pattern.substr(0, at), suffix = pattern.substr(at + 3);
    if (name.size() <= prefix.size() + suffix.size() || !name.starts_with(prefix) ||
        !name.ends_with(suffix))
        return false;
    for (const char c : name.substr(prefix.size(), name.size() - prefix.size() - suffix.size()))
        if (c < '0' || c > '9') return false;
    return true;
}

// Every non-empty cell of the columns named like `pattern` (lower case) is one of `known`.
void ExpectKnown(const Table& table, std::string_view pattern, const Names& known,
                 std::string_view what, std::string_view where) {
    for (const auto& [name, cells] : table.Data()) {
        if (!MatchesNumbered(name, pattern)) continue;
        for (std::size_t i = 0; i < cells->size(); ++i) {
            const std::string& cell = (*cells)[i];
            if (!cell.empty() && !known.contains(cell))
                FailAt(table, name, i,
                       "no " + std::string(what) + " '" + cell + "' in " + std::string(where));
        }
    }
}

// The non-empty cells of a column.
Names CellsOf(const Table& table, std::string_view column) {
    Names names;
    if (const auto* cells = table.Data().Find(column))
        for (const std::string& cell : **cells)
            if (!cell.empty()) names.insert(cell);
    return names;
}

// The one record of a settings table (its first row), whose absent columns keep the defaults.
class Settings {
public:
    explicit Settings(const Table& table) : item(table.AsTableItem()) {}

    template <class T>
    void Read(std::string_view column, T& field) const {
        if (item.ContainsKey(column) || item.ContainsKey(std::string(column) + ".x"))
            field = item.Get<T>(column);
    }

private:
    TableItem item;
};

}  // namespace

Configuration::GameConfigurationAssets TableImport::Import(
    const std::filesystem::path& tablesFolder, const std::string& displayFolder) const {
    const auto read = [&](std::string_view file) {
        const std::string name =
            displayFolder.empty() ? std::string(file) : displayFolder + "/" + std::string(file);
        std::string text = files.ReadAllText(tablesFolder / file);
        // A text file's last line ends with a line feed, which ends the table too.
        if (text.ends_with('\n')) text.pop_back();
        const std::size_t carriageReturn = text.find('\r');
        if (carriageReturn != std::string::npos) {
            const auto line = 1 + std::count(text.begin(), text.begin() + carriageReturn, '\n');
            throw Platform::FormatException(
                name + ":" + std::to_string(line) +
                ": the line ends with a carriage return; save the table with line feeds only");
        }
        return Parsing::ReadCSVTable(text, name);
    };
    const std::string where = displayFolder.empty() ? std::string() : displayFolder + "/";

    Configuration::GameConfigurationAssets assets;

    auto stats = std::make_shared<Game::GameUnitStatsConfig>();
    {
        const Settings row(read("unit-stats.csv"));
        row.Read("PrimaryAttributeScalingDivider", stats->PrimaryAttributeScalingDivider);
        row.Read("HealthPerVitality", stats->HealthPerVitality);
        row.Read("HealthRegenPerVitality", stats->HealthRegenPerVitality);
        row.Read("ManaPerWisdom", stats->ManaPerWisdom);
        row.Read("ManaRegenPerWisdom", stats->ManaRegenPerWisdom);
        row.Read("DamagePerStrength", stats->DamagePerStrength);
        row.Read("MovementSpeedPerAgility", stats->MovementSpeedPerAgility);
        row.Read("CritChancePerAgility", stats->CritChancePerAgility);
        row.Read("EvadeChancePerAgility", stats->EvadeChancePerAgility);
        row.Read("BaseCritDamageMultiplier", stats->BaseCritDamageMultiplier);
    }
    assets.unitStats = LoadAsset<Game::GameUnitStatsConfigReactiveAsset>("", stats);

    auto ai = std::make_shared<Game::GameUnitEnemyAIConfig>();
    {
        const Settings row(read("enemy-ai.csv"));
        row.Read("WanderRadiusRange", ai->WanderRadiusRange);
        row.Read("ChaseRadius", ai->ChaseRadius);
        row.Read("WanderCooldownRange", ai->WanderCooldownRange);
    }
    assets.enemyAI = LoadAsset<Game::GameUnitEnemyAIConfigReactiveAsset>("", ai);

    auto tap = std::make_shared<Game::GameTapDamageConfig>();
    {
        const Settings row(read("tap-damage.csv"));
        row.Read("MinTapInterval", tap->MinTapInterval);
        row.Read("TapDamage", tap->TapDamage);
        row.Read("TapRadius", tap->TapRadius);
    }
    assets.tapDamage = LoadAsset<Game::GameTapDamageConfigReactiveAsset>("", tap);

    auto loot = std::make_shared<Game::GameUnitLootConfig>();
    {
        const Settings row(read("loot.csv"));
        row.Read("KeyDropChance", loot->KeyDropChance);
        row.Read("GoldDropMin", loot->GoldDropMin);
        row.Read("GoldDropMax", loot->GoldDropMax);
    }
    assets.loot = LoadAsset<Game::GameUnitLootConfigReactiveAsset>("", loot);

    const Table actions = read("actions.csv");
    ExpectKnown(actions, "typeid", ActionKinds, "action kind", "the game");
    const Names actionIds = CellsOf(actions, "id");
    assets.actions = LoadAsset<Game::GameUnitActionConfigListReactiveAsset>();
    assets.actions->Import(actions);

    const Table units = read("units.csv");
    ExpectKnown(units, "stat#{n}.id", StatIds, "unit stat", "the game");
    ExpectKnown(units, "action#{n}.id", actionIds, "action", where + "actions.csv");
    const Names unitIds = CellsOf(units, "typeid");
    assets.units = LoadAsset<Game::GameUnitConfigListReactiveAsset>();
    assets.units->Import(units);

    const Table heroes = read("heroes.csv");
    ExpectKnown(heroes, "id", unitIds, "unit type", where + "units.csv");
    ExpectKnown(heroes, "level.stats#{n}.id", StatIds, "unit stat", "the game");
    ExpectKnown(heroes, "level.actions#{n}.id", actionIds, "action", where + "actions.csv");
    ExpectKnown(heroes, "level.supportaction.id", actionIds, "action", where + "actions.csv");
    assets.heroes = LoadAsset<Heroes::HeroConfigListReactiveAsset>();
    assets.heroes->Import(heroes);

    const Table gear = read("gear.csv");
    ExpectKnown(gear, "stats#{n}.id", StatIds, "unit stat", "the game");
    if (const auto* types = gear.Data().Find("typeid")) {
        const auto* slots = gear.Data().Find("slot");
        for (std::size_t i = 0; i < (*types)->size(); ++i) {
            if ((**types)[i].empty()) continue;
            const std::string slot = slots && i < (*slots)->size() ? (**slots)[i] : "";
            if (!SlotNames.contains(slot))
                FailAt(gear, "slot", i,
                       "no gear slot is named '" + slot +
                           "' (the slots are Accessory, Belt, Chest, Gloves, Head and Shoes)");
        }
    }
    assets.gear = LoadAsset<Gear::GearConfigListReactiveAsset>();
    assets.gear->Import(gear);

    const Table levels = read("levels.csv");
    ExpectKnown(levels, "stage.unitid#{n}", unitIds, "unit type", where + "units.csv");
    assets.levels = LoadAsset<Game::GameLevelConfigListReactiveAsset>();
    assets.levels->Import(levels);

    const Table inventory = read("starting-inventory.csv");
    std::vector<Items::SerializableInventoryItem> items;
    for (const auto& [id, item] : inventory.GetTableItems("UniqueId"))
        items.emplace_back(id, item.Get<BigDouble>("Amount"));
    auto starting = std::make_shared<Grubbletin::Inventory::StartingInventoryConfig>();
    starting->StartingInventory = Items::SerializableInventoryItemCollection(std::move(items));
    assets.startingInventory =
        LoadAsset<Grubbletin::Inventory::StartingInventoryConfigReactiveAsset>("", starting);

    // The list assets hold their imported lists as their values too.
    assets.actions->ResetValue();
    assets.units->ResetValue();
    assets.heroes->ResetValue();
    assets.gear->ResetValue();
    assets.levels->ResetValue();
    return assets;
}

void TableImport::Run(const std::filesystem::path& tablesFolder, const std::string& displayFolder,
                      const std::filesystem::path& outputFolder) const {
    const Configuration::GameConfigurationAssets assets = Import(tablesFolder, displayFolder);

    // Written beside the output first, checked by the game's own loader, then moved in.
    std::filesystem::path staging = outputFolder;
    staging += ".import";
    std::error_code ignored;
    std::filesystem::remove_all(staging, ignored);
    std::filesystem::create_directories(staging);
    try {
        Configuration::GameConfigurationWriter(files).Write(assets, staging);
        Configuration::GameConfigurationLoader(files).Load(staging);
        std::filesystem::create_directories(outputFolder);
        for (const auto& entry : std::filesystem::directory_iterator(staging))
            std::filesystem::rename(entry.path(), outputFolder / entry.path().filename());
    } catch (...) {
        std::filesystem::remove_all(staging, ignored);
        throw;
    }
    std::filesystem::remove_all(staging, ignored);
}

std::string DescribeImportError(const std::exception& error) {
    if (const Parsing::TableCellLocation* location = Parsing::LocationOf(error))
        return location->Where() + ": " + error.what();
    return error.what();
}

}  // namespace Qor::Falvenor::Tools
