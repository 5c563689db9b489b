/*
 * Keeps one presenter for each active unit by following the collection's add, remove and reset
 * events, and moves them all once a frame. A presenter goes from the pool to the shown list, then
 * to the lingering list when its unit leaves, and back to the pool when its time is up. With no
 * linger time it skips the middle list. The pool grows when a unit joins and finds it empty.
 */
#include "project/Domain/Game/HeadlessGameUnitWorldPresenters.h"

#include <utility>

#include "platform/core/Exceptions.h"
#include "project/Domain/Game/IGameUnitController.h"

namespace Qor::Falvenor::Game {

HeadlessGameUnitWorldPresenters::HeadlessGameUnitWorldPresenters(
    Platform::Rx::IReadOnlyReactiveCollection<UnitPtr>& activeUnits,
    Platform::Physics2D::PhysicsWorld2D& world,
    std::shared_ptr<Platform::Engine::IFrameSource> frames, HeadlessWorldPresenterSettings settings)
    : world(world), frames(Platform::NotNull(std::move(frames), "frames")), settings(settings) {
    // Refuse bad settings before anything is subscribed.
    pool.push_back(std::make_shared<HeadlessGameUnitWorldPresenter>(world, settings));
    stepping =
        this->frames->EveryFrame(Platform::Tasks::FramePhase::LateUpdate)
            .Subscribe([this](const Platform::Rx::FrameTick& tick) { Step(tick.deltaTime); });
    added = activeUnits.ObserveAdd().Subscribe(
        [this](const Platform::Rx::CollectionAddEvent<UnitPtr>& event) {
            OnUnitAdded(event.value);
        });
    removed = activeUnits.ObserveRemove().Subscribe(
        [this](const Platform::Rx::CollectionRemoveEvent<UnitPtr>& event) {
            OnUnitRemoved(event.value);
        });
    reset = activeUnits.ObserveReset().Subscribe([this](const Platform::Rx::Unit&) { OnReset(); });
    // Units already in the collection take the same path as later ones.
    for (const UnitPtr& unit : activeUnits.Items()) OnUnitAdded(unit);
}

HeadlessGameUnitWorldPresenters::~HeadlessGameUnitWorldPresenters() {
    // The callbacks hold a plain this, so they are all cut off before the lists are emptied of
    // their units.
    stepping.Dispose();
    added.Dispose();
    removed.Dispose();
    reset.Dispose();
    for (auto& presenter : shown) presenter->Release();
    for (auto& entry : lingering) entry.presenter->Release();
}

void HeadlessGameUnitWorldPresenters::OnUnitAdded(const UnitPtr& unit) {
    std::shared_ptr<HeadlessGameUnitWorldPresenter> presenter;
    if (pool.empty()) {
        presenter = std::make_shared<HeadlessGameUnitWorldPresenter>(world, settings);
    } else {
        presenter = std::move(pool.back());
        pool.pop_back();
    }
    shown.push_back(presenter);
    presenter->Show(unit);
}

void HeadlessGameUnitWorldPresenters::OnUnitRemoved(const UnitPtr& unit) {
    for (std::size_t i = 0; i < shown.size(); ++i) {
        if (shown[i]->GameUnit() != unit) continue;
        std::shared_ptr<HeadlessGameUnitWorldPresenter> presenter = std::move(shown[i]);
        // Erasing, rather than swapping with the last entry, keeps the others in the order they
        // are stepped.
        shown.erase(shown.begin() + static_cast<std::ptrdiff_t>(i));
        presenter->Leave();
        if (settings.lingerSeconds > 0.0f) {
            lingering.push_back(Lingering{std::move(presenter), settings.lingerSeconds});
        } else {
            Release(std::move(presenter));
        }
        return;
    }
}

// The reset event brings no units, so the shown list says who has left. The loop ends because each
// call takes at least one entry off that list.
void HeadlessGameUnitWorldPresenters::OnReset() {
    while (!shown.empty()) OnUnitRemoved(shown.front()->GameUnit());
}

void HeadlessGameUnitWorldPresenters::Release(
    std::shared_ptr<HeadlessGameUnitWorldPresenter> presenter) {
    presenter->Release();
    pool.push_back(std::move(presenter));
}

void HeadlessGameUnitWorldPresenters::Step(float deltaTime) {
    for (std::size_t i = 0; i < shown.size(); ++i) shown[i]->Step(deltaTime);
    // Closes the gaps in place while counting down. If the second of three entries runs out, the
    // third moves into its slot, kept ends at 2 and the resize drops the emptied tail. An entry
    // with 0.25 seconds left and frames of 0.1 is released on the third frame.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < lingering.size(); ++i) {
        lingering[i].remaining -= deltaTime;
        if (lingering[i].remaining <= 0.0f) {
            Release(std::move(lingering[i].presenter));
        } else {
            if (kept != i) lingering[kept] = std::move(lingering[i]);
            ++kept;
        }
    }
    lingering.resize(kept);
}

}  // namespace Qor::Falvenor::Game
