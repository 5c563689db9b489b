#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "common/Ticks/ITickable.h"
#include "platform/core/Vector2.h"
#include "platform/engine/EngineHandle.h"
#include "platform/engine/IFrameSource.h"
#include "platform/engine/WeakRef.h"
#include "platform/physics2d/PhysicsWorld2D.h"
#include "platform/rx/IReadOnlyReactiveProperty.h"
#include "platform/rx/ReactiveProperty.h"
#include "platform/world/WorldCamera.h"
#include "project/Domain/Game/GameTapDamageConfig.h"
#include "project/Domain/Game/GameUnitColliders.h"
#include "project/Domain/Game/IGameDamageService.h"
#include "project/Domain/Game/IGameTapDamageController.h"
#include "project/Domain/Game/IPlayerHeroSource.h"

namespace Qor::Falvenor::Game {

// Turns the player's taps into damage and into the charge of the selected hero's support action.
// Ticked once a frame (the container's tick provider ticks every bound ITickable).
//
// Tick: nothing happens while the battle camera holder holds no live camera. Otherwise, when the
// tap reader reports a tap begun this frame (the game's reader, UITapReader: the primary pointer
// went down this frame, or else at least one touch exists and the first one is beginning, both as
// the UI system of the engine read them; no UI system or no engine, no tap), its screen position
// is turned into a world point by the camera and given to OnTap.
//
// OnTap(position), with "now" the frame source's game time (Time) as a 32-bit float:
//   1. a tap less than MinTapInterval after the last counted tap is ignored (the last tap time,
//      0 after construction, stays);
//   2. the tap is counted: its time becomes the last tap time;
//   3. every unit the battle's circle-overlap query finds within TapRadius of `position` (in the
//      query's order) that is on the Enemy side takes the damage service's Damage(unit,
//      TapDamage), with no attack event; the last of them is the last unit hit;
//   4. a tap that hit no enemy ends here; otherwise HitsSinceLastSupportAttack rises by 1 (one per
//      tap, however many enemies it hit);
//   5. when it reaches the player hero source's RequiredTapsForSupportAction (that of the selected
//      hero's current level), the source performs the hero's support action against the last
//      unit hit (started, not awaited; a refusal such as "Action is on cooldown." goes to the log,
//      not here) and the count goes back to 0.
// While the source has no required count (no selected hero, or no level configuration) step 5 is
// skipped and the count goes on rising. The last tap time and the count persist across level
// restarts; nothing is saved.
class GameTapDamageController final : public IGameTapDamageController, public Ticks::ITickable {
public:
    using UnitPtr = std::shared_ptr<IGameUnitController>;
    using CameraRef = Platform::Engine::WeakRef<Platform::World::WorldCamera>;
    using CameraHolder = std::shared_ptr<Platform::Rx::IReadOnlyReactiveProperty<CameraRef>>;
    // The screen position (pixels, origin top-left, y down) of a tap begun in the current frame,
    // or none.
    using TapReader = std::function<std::optional<Platform::Vector2>()>;

    // A tap begun this frame as the UI system of `engine` read it (see Tick); none without a UI
    // system.
    static std::optional<Platform::Vector2> ReadTapFromUI(const Platform::Engine::Engine& engine);
    // The game's reader: ReadTapFromUI of the handle's engine while it lives, none once it is gone.
    static TapReader UITapReader(std::shared_ptr<Platform::Engine::EngineHandle> engine);

    // `world` is the 2D world the units' colliders live in, `frames` the source of the game time
    // and `tapReader` where taps come from. Null arguments (an empty reader too) are
    // ArgumentNullExceptions naming them.
    GameTapDamageController(std::shared_ptr<IGameDamageService> damageService,
                            std::shared_ptr<IPlayerHeroSource> playerHero, CameraHolder gameCamera,
                            std::shared_ptr<GameTapDamageConfig> config,
                            std::shared_ptr<Platform::Physics2D::PhysicsWorld2D> world,
                            std::shared_ptr<Platform::Engine::IFrameSource> frames,
                            TapReader tapReader);
    GameTapDamageController(const GameTapDamageController&) = delete;
    GameTapDamageController& operator=(const GameTapDamageController&) = delete;

    void OnTap(Platform::Vector2 position) override;
    Platform::Rx::IReadOnlyReactiveProperty<std::int32_t>& HitsSinceLastSupportAttack() override {
        return hitsSinceLastSupportAttack;
    }
    void Tick(float deltaTimeInSeconds) override;

    const std::shared_ptr<GameTapDamageConfig>& Config() const noexcept { return config; }

private:
    std::shared_ptr<GameTapDamageConfig> config;
    std::shared_ptr<IGameDamageService> damageService;
    std::shared_ptr<IPlayerHeroSource> playerHero;
    CameraHolder gameCamera;
    std::shared_ptr<Platform::Engine::IFrameSource> frames;
    float lastTapTime = 0.0f;
    Platform::Rx::ReactiveProperty<std::int32_t> hitsSinceLastSupportAttack{0};
    GameUnitAreaSearch area;
    TapReader tapReader;
};

}  // namespace Qor::Falvenor::Game
