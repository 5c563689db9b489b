#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/BigNumbers/BigDouble.h"
#include "project/Domain/Game/GameUnitActionController.h"
#include "project/Domain/Heroes/HeroConfig.h"
#include "project/Domain/Heroes/HeroLevelController.h"
#include "tests/project/Domain/Game/BattleFixture.h"

namespace Qor::Falvenor::Heroes::Testing {

using Game::Testing::Battle;
using Game::Testing::Stat;
using Game::Testing::UnitPtr;

// A hero whose level k (1-based) needs requirements[k - 1] experience and gives its unit
// Strength +10k, the action "strike-k" and the support action "burst-k". Entry 0 is an empty
// placeholder.
inline std::shared_ptr<HeroConfig> Hero(std::string id, const std::vector<double>& requirements) {
    auto hero = std::make_shared<HeroConfig>();
    hero->Id = std::move(id);
    hero->Levels.push_back(std::make_shared<HeroConfig::Level>());
    for (std::size_t k = 1; k <= requirements.size(); ++k) {
        auto level = std::make_shared<HeroConfig::Level>();
        level->RequiredExperience = BigDouble(requirements[k - 1]);
        level->Stats.push_back(Stat("Strength", 10.0 * static_cast<double>(k)));
        level->Actions.push_back("strike-" + std::to_string(k));
        level->SupportAction = "burst-" + std::to_string(k);
        level->RequiredTapsSupportAction = 10;
        hero->Levels.push_back(std::move(level));
    }
    return hero;
}

// A battle of real units with the game's damage service and action factory. The units do not
// move (no Agility) and are far apart, so their AI uses no action unless a test lets frames run.
struct HeroBattle {
    HeroBattle() {
        for (int k = 1; k <= 6; ++k) {
            battle.Bind(Game::Testing::Action("strike-" + std::to_string(k), "Attack", 2, 5, {1}));
            battle.Bind(Game::Testing::Action("burst-" + std::to_string(k), "Attack", 100, 5, {1}));
        }
    }

    std::shared_ptr<HeroLevelController> Level(std::shared_ptr<HeroConfig> hero,
                                               double experience = 0, std::int32_t level = 1) {
        auto controller =
            std::make_shared<HeroLevelController>(std::move(hero), battle.game, battle.actions,
                                                  battle.damage, BigDouble(experience), level);
        controller->Initialize();
        return controller;
    }

    // A new unit of `typeId` on the player's side, made the player unit.
    UnitPtr Player(const std::string& typeId) {
        UnitPtr unit = PlayerSide(typeId);
        battle.game->player.Set(unit);
        return unit;
    }
    UnitPtr PlayerSide(const std::string& typeId) {
        return battle.Spawn(
            Battle::Unit(typeId, {Stat("MaxHealth", 100), Stat("Strength", 1)}, {"strike-6"}),
            {15, 25}, Game::GameUnitSide::Player);
    }
    UnitPtr Enemy(double experienceReward) {
        return battle.Spawn(Battle::Unit("goblin", {Stat("MaxHealth", 10),
                                                    Stat("ExperienceReward", experienceReward)}),
                            {-20, -20}, Game::GameUnitSide::Enemy);
    }
    void Defeat(const UnitPtr& unit) { battle.damage->Damage(unit, BigDouble(1e6)); }

    static double Strength(const UnitPtr& unit) {
        return unit->Stats().Strength()->Value().ToDouble();
    }
    static std::vector<std::string> ActionIds(const UnitPtr& unit) {
        std::vector<std::string> ids;
        for (const auto& action : unit->Actions().Items()) ids.push_back(action->Config()->Id);
        return ids;
    }
    static UnitPtr OwnerOf(const std::shared_ptr<Game::IGameUnitActionController>& action) {
        return std::dynamic_pointer_cast<Game::GameUnitActionController>(action)->Owner();
    }

    Battle battle{Battle::NoPresenters{}};
};

}  // namespace Qor::Falvenor::Heroes::Testing
