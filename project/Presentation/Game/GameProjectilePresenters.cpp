/*
 * Moves pooled projectile copies along their flights. Spawn takes a copy and records a flight; the
 * update then steps the flights in one pass and closes the gaps left by finished ones. A flight
 * waits for a later frame, follows its projectile's progress, and may stay a while after landing
 * before its copy goes back to the pool. Disabling the component drops the flights at once.
 */
#include "project/Presentation/Game/GameProjectilePresenters.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/engine/Engine.h"
#include "platform/engine/Node.h"
#include "project/Domain/Game/IGameUnitController.h"

namespace Qor::Falvenor::Game::Presentation {

void GameProjectilePresenters::OnStart() {
    Component::OnStart();
    Platform::Engine::Node& node = GetNode();
    if (survivesSceneLoads && node.Parent() == nullptr) node.DontDestroyOnLoad();
    // The holder gets its value here, so spawners cannot reach this component through it before it
    // has started.
    if (asset) asset->SetValue(Platform::Engine::WeakRef<GameProjectilePresenters>(*this));
}

void GameProjectilePresenters::Spawn(const Platform::Engine::Template& objectTemplate,
                                     std::shared_ptr<IGameProjectile> projectile,
                                     const Platform::Vector3& startPosition, float disableDelay) {
    if (!IsActiveAndEnabled() || !projectile) return;
    const TemplatePools::Taken taken = pools.Take(objectTemplate, GetNode());
    taken.node->SetPosition(startPosition);
    Flight flight;
    flight.objectTemplate = &objectTemplate;
    flight.node = Platform::Engine::WeakRef<Platform::Engine::Node>(*taken.node);
    flight.projectile = std::move(projectile);
    flight.start = startPosition;
    flight.disableDelay = disableDelay;
    // Remembered so that the flight does not begin in its spawn frame, even if the update runs
    // after the spawn.
    flight.spawnFrame = GetEngine().GetClock().FrameCount();
    flights.push_back(std::move(flight));
}

void GameProjectilePresenters::OnUpdate() {
    const float deltaTime = GetEngine().GetClock().DeltaTime();
    const std::int64_t frame = GetEngine().GetClock().FrameCount();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < flights.size(); ++i) {
        Flight& flight = flights[i];
        const bool done = flight.spawnFrame < frame && Advance(flight, deltaTime);
        if (done) continue;
        // Kept flights slide down in order: with A, B, C and B finished, C moves to index 1 and
        // the tail is cut to two. The index test avoids moving a flight onto itself.
        if (kept != i) flights[kept] = std::move(flight);
        ++kept;
    }
    while (flights.size() > kept) flights.pop_back();
}

void GameProjectilePresenters::OnDisable() {
    // Flights in progress stop where they are; their copies are not returned.
    flights.clear();
    Component::OnDisable();
}

bool GameProjectilePresenters::Advance(Flight& flight, float deltaTime) {
    Platform::Engine::Node* node = flight.node.Get();
    // The copy was destroyed elsewhere, so there is nothing to give back and the flight just ends.
    if (node == nullptr) return true;
    const auto giveBack = [&] {
        pools.GiveBack(*flight.objectTemplate, *node);
        flight.projectile.reset();
        return true;
    };
    const auto land = [&] {
        // Without a positive delay the copy goes back in the same frame.
        if (!(flight.disableDelay > 0.0f)) return giveBack();
        flight.stage = Flight::Stage::Staying;
        flight.stayed = 0.0;
        return false;
    };
    switch (flight.stage) {
        case Flight::Stage::Waiting:
            node->SetActive(true);
            flight.stage = Flight::Stage::Flying;
            // Below any clamped progress, so a first reading of 0 does not count as a step
            // backwards.
            flight.lastProgress = -1.0f;
            // Falling through places and turns the copy in the same frame that activates it.
            [[fallthrough]];
        case Flight::Stage::Flying: {
            const IGameProjectile& projectile = *flight.projectile;
            // Landing returns before the copy is moved, so it stays where the previous frame put
            // it.
            if (!(projectile.Progress() < 1.0f)) return land();
            const Platform::Vector3 start = flight.start;
            Platform::Vector2 target{start.x, start.y};
            // Without a target in a world, the target stays equal to the start, so the copy is
            // placed at the start and keeps its rotation.
            if (const auto unit = projectile.Target(); unit && unit->World().Value())
                target = unit->Position();
            const float dx = target.x - start.x;
            const float dy = target.y - start.y;
            // The direction of a near-zero vector means nothing. Otherwise an offset of (0, 2)
            // gives 90 degrees.
            if (std::sqrt(dx * dx + dy * dy) > 0.00001f)
                node->SetRotation(std::atan2(dy, dx) * 180.0f / std::numbers::pi_v<float>);
            const float progress = projectile.Progress();
            const float t = std::clamp(progress, 0.0f, 1.0f);
            // From start (2, 0) to target (6, 0), a progress of 0.25 gives x = 2 + 4 * 0.25 = 3.
            node->SetPosition({start.x + dx * t, start.y + dy * t, 0.0f});
            // A lower progress: the projectile object has started a new flight.
            if (progress < flight.lastProgress) return land();
            flight.lastProgress = progress;
            return false;
        }
        case Flight::Stage::Staying:
            // Counting starts in the frame after landing, and a negative frame time adds nothing.
            flight.stayed += static_cast<double>(deltaTime > 0.0f ? deltaTime : 0.0f);
            if (flight.stayed >= static_cast<double>(flight.disableDelay)) return giveBack();
            return false;
    }
    return false;
}

}  // namespace Qor::Falvenor::Game::Presentation
