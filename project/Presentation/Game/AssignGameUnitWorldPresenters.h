#pragma once
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "common/ReactiveAssets/ReactiveAssetReferences/PooledReactiveAssetReferenceComponents.h"
#include "common/ReactiveAssets/ReactiveAssetReferences/ReactiveAssetReferenceComponent.h"
#include "platform/engine/WeakRef.h"
#include "platform/tasks/Task.h"
#include "platform/world/WorldCamera.h"
#include "project/Domain/Game/IGameController.h"
#include "project/Domain/Game/IGameUnitController.h"
#include "project/Presentation/Game/GameUnitWorldPresenter.h"

namespace Qor::Falvenor::Game::Presentation {

// Hands out pooled world presenters as units enter and leave the battle.
//
// When a game controller arrives, every unit already in its ActiveUnits is added in list order;
// then additions are added and removals removed as they happen (a reset of the list removes every
// unit shown); these subscriptions end with the model.
//   Presenters for a unit: the pooled list of the entry in Units whose TypeId is the unit's
//     Config()->TypeId (a later entry with the same id replaces an earlier one; the map is made
//     when the component is created); for a type without an entry the error "No presenter found
//     for unit type '<id>', using fallback presenters." is logged and FallbackPresenters serve.
//     The look-up, and its log line, happen again when the unit is removed.
//   Add: the list hands out a presenter showing the unit; for a Player-side unit the camera's
//     follow and look-at targets become that presenter's node (enemies never touch the camera).
//   Remove (nothing awaits it): the unit's presenter plays its death shrink, and when it has
//     finished the list takes it back (it goes to the shared pool, see
//     PooledReactiveAssetReferenceComponents) and its model is emptied. The unit has already
//     left the battle while it shrinks; a list cleared meanwhile has nothing to take back.
// When the model becomes empty every list is cleared (all presenters back to their pools).
//
// Lifetime: the lists' templates, the presenters' parent and the camera are scene data, set
// before the component is created. Units and FallbackPresenters must not be changed afterwards.
class AssignGameUnitWorldPresenters final
    : public ReactiveAssets::ReactiveAssetReferenceComponent<std::shared_ptr<IGameController>> {
public:
    using UnitPtr = std::shared_ptr<IGameUnitController>;
    using PresenterList =
        ReactiveAssets::PooledReactiveAssetReferenceComponents<UnitPtr, GameUnitWorldPresenter>;

    struct Unit {
        std::string TypeId;
        PresenterList Presenters;
    };

    // --- scene data ---
    PresenterList& FallbackPresenters() noexcept { return fallbackPresenters; }
    std::vector<Unit>& Units() noexcept { return units; }
    void SetPlayerCamera(Platform::World::WorldCamera* camera);
    Platform::World::WorldCamera* PlayerCamera() const noexcept { return playerCamera.Get(); }

    // The presenter showing a unit of the battle (not one that is shrinking away), or null.
    GameUnitWorldPresenter* ActivePresenterOf(const UnitPtr& unit) const;
    std::size_t ActivePresenterCount() const noexcept { return activePresentersByUnit.size(); }

protected:
    void OnCreate() override;
    void OnModelChanged(const std::shared_ptr<IGameController>& model) override;
    void OnModelChangedToNull() override;

private:
    static Platform::Tasks::Task<void> RemoveUnit(
        Platform::Engine::WeakRef<AssignGameUnitWorldPresenters> self, UnitPtr unit);

    void OnUnitAdded(const UnitPtr& unit);
    void OnUnitRemoved(const UnitPtr& unit);
    PresenterList& GetPresentersForUnit(const UnitPtr& unit);

    PresenterList fallbackPresenters;
    std::vector<Unit> units;
    Platform::Engine::WeakRef<Platform::World::WorldCamera> playerCamera;
    std::map<std::string, PresenterList*, std::less<>> presentersByTypeId;
    std::unordered_map<const IGameUnitController*,
                       Platform::Engine::WeakRef<GameUnitWorldPresenter>>
        activePresentersByUnit;
};

}  // namespace Qor::Falvenor::Game::Presentation
