#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "common/BigNumbers/BigDouble.h"
#include "common/BigNumbers/ReactiveBigDouble.h"
#include "common/Initalizables/Object.h"
#include "platform/rx/CompositeDisposable.h"
#include "platform/rx/IReadOnlyReactiveProperty.h"
#include "project/Domain/Game/GameStageConfig.h"

namespace Qor::Falvenor::Game {

// The stages of the running level: counts enemy defeats down and moves to the next stage.
class IGameStageController : public virtual Object {
public:
    using StagePtr = std::shared_ptr<GameStageConfig>;

    // The stages of the running level; empty until the first Enable.
    virtual const std::vector<StagePtr>& Stages() const = 0;
    virtual Platform::Rx::IReadOnlyReactiveProperty<std::int32_t>& CurrentStageIndex() = 0;
    // The stage at the index when 1 <= index < count of Stages, else empty.
    virtual Platform::Rx::IReadOnlyReactiveProperty<StagePtr>& CurrentStage() = 0;
    virtual Platform::Rx::IReadOnlyReactiveProperty<BigDouble>& UnitsLeftToDefeat() = 0;
    // Starts the countdown of `stages` at `stageIndex`; its handle goes into `disposables`.
    virtual void Enable(std::vector<StagePtr> stages, std::int32_t stageIndex,
                        Platform::Rx::CompositeDisposable& disposables) = 0;

protected:
    IGameStageController() = default;
};

}  // namespace Qor::Falvenor::Game
