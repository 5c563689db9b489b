#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "common/ReactiveAssets/ReactiveAsset.h"
#include "platform/core/Vector3.h"
#include "platform/engine/Component.h"
#include "platform/engine/Template.h"
#include "platform/engine/WeakRef.h"
#include "project/Domain/Game/IGameProjectile.h"
#include "project/Presentation/Game/PooledTimedObjectSpawner.h"

namespace Qor::Falvenor::Game::Presentation {

class GameProjectilePresenters;

// The holder asset through which units' projectile spawners reach the game's
// GameProjectilePresenters.
class GameProjectilePresentersReactiveAsset final
    : public ReactiveAssets::ReactiveAsset<Platform::Engine::WeakRef<GameProjectilePresenters>> {
public:
    using ReactiveAsset::ReactiveAsset;
};

// Draws projectiles in flight. Spawn takes a copy of the template from its stack (or makes one
// under this component's node, inactive), places it at `startPosition` and, in this component's
// updates, activates it in the next frame; then, while the projectile's Progress is below 1, it
// places the copy each frame at start + (target − start) × progress (progress clamped to [0, 1],
// z 0), the target being the Position of the projectile's target unit read that frame, and
// turns the copy's right axis along start → target (kept when the two are closer than 0.00001).
// A progress lower than the one before ends the flight (the projectile object started a new one).
// After the flight the copy stays `disableDelay` seconds (scaled time) when that is above 0, then
// it is deactivated and pushed back onto its stack. When the component starts it sets itself as
// the value of its holder (SetAsset) and, on a root node, marks its node to survive scene loads.
// If the component is disabled or destroyed, running flights stop and their copies are not
// returned. The template must outlive the component's use of it.
class GameProjectilePresenters final : public Platform::Engine::Component {
public:
    void SetAsset(std::shared_ptr<GameProjectilePresentersReactiveAsset> value) {
        asset = std::move(value);
    }
    // Whether a root node is marked to survive scene loads when the component starts (default);
    // a scene that owns what the component depends on keeps it its own.
    void SetSurvivesSceneLoads(bool value) noexcept { survivesSceneLoads = value; }

    void Spawn(const Platform::Engine::Template& objectTemplate,
               std::shared_ptr<IGameProjectile> projectile, const Platform::Vector3& startPosition,
               float disableDelay);

    const TemplatePools& Pools() const noexcept { return pools; }

    // Flights in progress.
    std::size_t FlightCount() const noexcept { return flights.size(); }

protected:
    void OnStart() override;
    void OnUpdate() override;
    void OnDisable() override;

private:
    // One flight in progress: waiting for the frame after its spawn, flying, or staying after it.
    struct Flight {
        enum class Stage { Waiting, Flying, Staying };
        const Platform::Engine::Template* objectTemplate = nullptr;
        Platform::Engine::WeakRef<Platform::Engine::Node> node;
        std::shared_ptr<IGameProjectile> projectile;
        Platform::Vector3 start{};
        float disableDelay = 0.0f;
        std::int64_t spawnFrame = 0;
        float lastProgress = -1.0f;
        double stayed = 0.0;
        Stage stage = Stage::Waiting;
    };

    // Advances one flight by a frame; true when its copy went back to its stack (or is gone).
    bool Advance(Flight& flight, float deltaTime);

    std::shared_ptr<GameProjectilePresentersReactiveAsset> asset;
    bool survivesSceneLoads = true;
    TemplatePools pools;
    // The flights are stepped in this component's update, which makes nothing once the vector
    // has grown to the most flights at once (a routine per flight would allocate its waits).
    std::vector<Flight> flights;
};

}  // namespace Qor::Falvenor::Game::Presentation
