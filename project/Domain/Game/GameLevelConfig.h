#pragma once
#include <memory>
#include <string>
#include <vector>

#include "project/Domain/Game/GameStageConfig.h"

namespace Qor::Falvenor::Game {

// One level of the battle: its stages by index. Index 0 is a placeholder that is never played.
struct GameLevelConfig {
    std::string Id;
    std::string Name;
    std::vector<std::shared_ptr<GameStageConfig>> Stages;
};

}  // namespace Qor::Falvenor::Game
