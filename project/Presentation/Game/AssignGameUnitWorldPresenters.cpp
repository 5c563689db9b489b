/*
 * Mirrors the game controller's active units onto pooled presenters. The scene's entries are
 * indexed by type id at creation; a new model then adds the units it already holds and subscribes
 * to later changes. An added unit gets a presenter from its type's list and an entry in the active
 * map, while a removed one leaves the map first and gives its presenter back after the death
 * animation. That wait can outlast the model or the component, so the removal holds weak
 * references and chooses its list again afterwards.
 */
#include "project/Presentation/Game/AssignGameUnitWorldPresenters.h"

#include <utility>

#include "platform/core/Log.h"
#include "platform/rx/CollectionAddEvent.h"
#include "platform/rx/CollectionRemoveEvent.h"
#include "platform/tasks/Forget.h"

namespace Qor::Falvenor::Game::Presentation {

void AssignGameUnitWorldPresenters::SetPlayerCamera(Platform::World::WorldCamera* camera) {
    playerCamera = camera != nullptr
                       ? Platform::Engine::WeakRef<Platform::World::WorldCamera>(*camera)
                       : Platform::Engine::WeakRef<Platform::World::WorldCamera>();
}

// Null for a unit that was not added, for one whose removal has begun, and for one whose presenter
// no longer exists.
GameUnitWorldPresenter* AssignGameUnitWorldPresenters::ActivePresenterOf(
    const UnitPtr& unit) const {
    const auto found = activePresentersByUnit.find(unit.get());
    return found != activePresentersByUnit.end() ? found->second.Get() : nullptr;
}

void AssignGameUnitWorldPresenters::OnCreate() {
    ReactiveAssetReferenceComponent::OnCreate();
    presentersByTypeId.clear();
    // The index points into the elements of units, so growing that vector after this would leave
    // dangling pointers.
    for (Unit& entry : units) presentersByTypeId[entry.TypeId] = &entry.Presenters;
}

void AssignGameUnitWorldPresenters::OnModelChanged(const std::shared_ptr<IGameController>& model) {
    auto& activeUnits = model->ActiveUnits();
    const std::vector<UnitPtr> present = activeUnits.Items();
    for (const UnitPtr& unit : present) OnUnitAdded(unit);
    const Platform::Engine::WeakRef<AssignGameUnitWorldPresenters> self(*this);
    ModelSubscriptions().Add(activeUnits.ObserveAdd().Subscribe(
        [self](const Platform::Rx::CollectionAddEvent<UnitPtr>& event) {
            if (auto* owner = self.Get()) owner->OnUnitAdded(event.value);
        }));
    ModelSubscriptions().Add(activeUnits.ObserveRemove().Subscribe(
        [self](const Platform::Rx::CollectionRemoveEvent<UnitPtr>& event) {
            if (auto* owner = self.Get()) owner->OnUnitRemoved(event.value);
        }));
    ModelSubscriptions().Add(
        activeUnits.ObserveReset().Subscribe([self](const Platform::Rx::Unit&) {
            auto* owner = self.Get();
            if (owner == nullptr) return;
            // The units are gathered first because removing one erases from the map being walked
            // here.
            std::vector<UnitPtr> shown;
            for (const auto& [unit, presenter] : owner->activePresentersByUnit)
                if (auto* live = presenter.Get(); live != nullptr && live->GameUnit())
                    shown.push_back(live->GameUnit());
            for (const UnitPtr& unit : shown) owner->OnUnitRemoved(unit);
        }));
}

void AssignGameUnitWorldPresenters::OnModelChangedToNull() {
    ReactiveAssetReferenceComponent::OnModelChangedToNull();
    // A removal still waiting for its animation will find its unit gone from the list and stop
    // there.
    for (Unit& entry : units) entry.Presenters.Clear();
    fallbackPresenters.Clear();
    activePresentersByUnit.clear();
}

AssignGameUnitWorldPresenters::PresenterList& AssignGameUnitWorldPresenters::GetPresentersForUnit(
    const UnitPtr& unit) {
    // The branches mix an lvalue and a temporary, so the result is a copy that the reference keeps
    // alive.
    const std::string& typeId = unit->Config() ? unit->Config()->TypeId : std::string();
    const auto found = presentersByTypeId.find(typeId);
    if (found != presentersByTypeId.end()) return *found->second;
    Platform::Log::Error("No presenter found for unit type '" + typeId +
                         "', using fallback presenters.");
    return fallbackPresenters;
}

void AssignGameUnitWorldPresenters::OnUnitAdded(const UnitPtr& unit) {
    GameUnitWorldPresenter& presenter = GetPresentersForUnit(unit).Add(unit);
    // With several Player-side units, the one added last holds the camera.
    if (unit->Side() == GameUnitSide::Player) {
        if (auto* camera = playerCamera.Get()) {
            camera->SetFollowTarget(&presenter.GetNode());
            camera->SetLookAtTarget(&presenter.GetNode());
        }
    }
    activePresentersByUnit[unit.get()] =
        Platform::Engine::WeakRef<GameUnitWorldPresenter>(presenter);
}

void AssignGameUnitWorldPresenters::OnUnitRemoved(const UnitPtr& unit) {
    Platform::Tasks::Forget(
        RemoveUnit(Platform::Engine::WeakRef<AssignGameUnitWorldPresenters>(*this), unit));
}

// Both parameters are taken by value so that they live in the coroutine's frame; references to the
// caller's objects could dangle across the wait.
Platform::Tasks::Task<void> AssignGameUnitWorldPresenters::RemoveUnit(
    Platform::Engine::WeakRef<AssignGameUnitWorldPresenters> self, UnitPtr unit) {
    Platform::Engine::WeakRef<GameUnitWorldPresenter> presenter;
    {
        AssignGameUnitWorldPresenters* owner = self.Get();
        if (owner == nullptr) co_return;
        // Called just for its log line; the list to return to is chosen after the wait.
        owner->GetPresentersForUnit(unit);
        const auto found = owner->activePresentersByUnit.find(unit.get());
        // A second removal of the same unit ends here, so the animation is not started twice.
        if (found == owner->activePresentersByUnit.end()) co_return;
        presenter = found->second;
        owner->activePresentersByUnit.erase(found);
    }
    if (GameUnitWorldPresenter* shrinking = presenter.Get()) {
        Platform::Tasks::Task<void> shrink = shrinking->PlayDeathAnimation();
        co_await std::move(shrink);
    }
    // The component may have been destroyed during the animation, so the pointer from before the
    // wait is not reused.
    AssignGameUnitWorldPresenters* owner = self.Get();
    if (owner == nullptr) co_return;
    // The list that handed the presenter out (without a second log line).
    const std::string& typeId = unit->Config() ? unit->Config()->TypeId : std::string();
    const auto found = owner->presentersByTypeId.find(typeId);
    PresenterList& list =
        found != owner->presentersByTypeId.end() ? *found->second : owner->fallbackPresenters;
    if (!list.Contains(unit)) co_return;
    list.Remove(unit);
    // The idle presenter lets go of the unit (it is inactive: nothing is delivered).
    if (GameUnitWorldPresenter* idle = presenter.Get()) idle->Model().Set(nullptr);
}

}  // namespace Qor::Falvenor::Game::Presentation
