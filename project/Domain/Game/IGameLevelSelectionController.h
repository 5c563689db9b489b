#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "common/Initalizables/Object.h"
#include "platform/rx/IReadOnlyReactiveProperty.h"
#include "project/Domain/Game/GameLevelConfig.h"

namespace Qor::Falvenor::Game {

// The configured levels and the one being played.
class IGameLevelSelectionController : public virtual Object {
public:
    using LevelPtr = std::shared_ptr<GameLevelConfig>;

    virtual const std::vector<LevelPtr>& Levels() const = 0;
    // The level at CurrentLevelIndex when 0 <= index < count of Levels, else empty.
    virtual Platform::Rx::IReadOnlyReactiveProperty<LevelPtr>& CurrentLevel() = 0;
    virtual Platform::Rx::IReadOnlyReactiveProperty<std::int32_t>& CurrentLevelIndex() = 0;

protected:
    IGameLevelSelectionController() = default;
};

}  // namespace Qor::Falvenor::Game
