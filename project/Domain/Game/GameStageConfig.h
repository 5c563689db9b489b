#pragma once
#include "common/BigNumbers/BigDouble.h"
#include "project/Domain/Game/GameUnitSpawnerConfig.h"

namespace Qor::Falvenor::Game {

// One stage of a level: how many enemy defeats finish it and how enemies spawn meanwhile.
struct GameStageConfig {
    BigDouble TargetEnemyKillCount;
    GameUnitSpawnerConfig UnitSpawnerConfig;
};

}  // namespace Qor::Falvenor::Game
