#pragma once
#include <memory>

#include "platform/rx/ReactiveProperty.h"
#include "project/Domain/Game/IGameUnitWorldPresenter.h"

namespace Qor::Falvenor::Game {

class IGameUnitController;

// A unit's own presenter until the presentation gives it one: it holds the spawn position and
// never moves. It belongs to its unit (which it refers to without owning).
class FallbackGameUnitWorldPresenter final : public IGameUnitWorldPresenter {
public:
    explicit FallbackGameUnitWorldPresenter(IGameUnitController& gameUnit) : gameUnit(gameUnit) {}

    std::shared_ptr<IGameUnitController> GameUnit() const override;
    Platform::Rx::IReadOnlyReactiveProperty<Platform::Vector2>& Position() override {
        return position;
    }
    void SetPosition(Platform::Vector2 point) { position.Set(point); }

private:
    IGameUnitController& gameUnit;
    Platform::Rx::ReactiveProperty<Platform::Vector2> position;
};

}  // namespace Qor::Falvenor::Game
