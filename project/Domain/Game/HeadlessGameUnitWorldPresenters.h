#pragma once
#include <cstddef>
#include <memory>
#include <vector>

#include "platform/engine/IFrameSource.h"
#include "platform/physics2d/PhysicsWorld2D.h"
#include "platform/rx/Disposable.h"
#include "platform/rx/IReadOnlyReactiveCollection.h"
#include "project/Domain/Game/HeadlessGameUnitWorldPresenter.h"

namespace Qor::Falvenor::Game {

class IGameUnitController;

// Gives every unit of a battle's active units a pooled HeadlessGameUnitWorldPresenter and moves
// them: the headless stand-in for the window's presentation, stepped by the frames of the frame
// source it is given (ArgumentNullException "frames" without one).
//
// Units in the collection when it is made are shown in list order; later additions are shown as
// they join (inside the factory's Create, so a new unit has its presenter when Create returns). A
// unit that leaves the collection stops moving, keeps its collider for `lingerSeconds` and then
// its presenter goes back to the pool (at once with a linger of 0). Once per frame, at the frame
// source's late update (after the AIs have steered at the update), every presenter of a unit in
// play takes its step, in the order the units were shown.
//
// Lifetime: `activeUnits` and `world` must outlive this object; destroying it lets every unit go
// and unregisters every collider. Once the pool is warm, joining, leaving and stepping allocate
// nothing (a unit type with an attack duration above 0 subscribes to each unit's actions as it
// joins).
class HeadlessGameUnitWorldPresenters {
public:
    using UnitPtr = std::shared_ptr<IGameUnitController>;

    HeadlessGameUnitWorldPresenters(Platform::Rx::IReadOnlyReactiveCollection<UnitPtr>& activeUnits,
                                    Platform::Physics2D::PhysicsWorld2D& world,
                                    std::shared_ptr<Platform::Engine::IFrameSource> frames,
                                    HeadlessWorldPresenterSettings settings = {});
    HeadlessGameUnitWorldPresenters(const HeadlessGameUnitWorldPresenters&) = delete;
    HeadlessGameUnitWorldPresenters& operator=(const HeadlessGameUnitWorldPresenters&) = delete;
    ~HeadlessGameUnitWorldPresenters();

    // Presenters of units in play, of units lingering after they left, and waiting in the pool.
    std::size_t ShownCount() const noexcept { return shown.size(); }
    std::size_t LingeringCount() const noexcept { return lingering.size(); }
    std::size_t PooledCount() const noexcept { return pool.size(); }

    const HeadlessWorldPresenterSettings& Settings() const noexcept { return settings; }

private:
    struct Lingering {
        std::shared_ptr<HeadlessGameUnitWorldPresenter> presenter;
        float remaining = 0.0f;
    };

    void OnUnitAdded(const UnitPtr& unit);
    void OnUnitRemoved(const UnitPtr& unit);
    void OnReset();
    void Step(float deltaTime);
    void Release(std::shared_ptr<HeadlessGameUnitWorldPresenter> presenter);

    Platform::Physics2D::PhysicsWorld2D& world;
    std::shared_ptr<Platform::Engine::IFrameSource> frames;
    HeadlessWorldPresenterSettings settings;
    std::vector<std::shared_ptr<HeadlessGameUnitWorldPresenter>> shown;
    std::vector<Lingering> lingering;
    std::vector<std::shared_ptr<HeadlessGameUnitWorldPresenter>> pool;
    Platform::Rx::Disposable added;
    Platform::Rx::Disposable removed;
    Platform::Rx::Disposable reset;
    Platform::Rx::Disposable stepping;
};

}  // namespace Qor::Falvenor::Game
