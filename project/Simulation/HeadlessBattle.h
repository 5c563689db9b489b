#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "common/BigNumbers/BigDouble.h"
#include "common/Bootstrap/Forward.h"
#include "common/Cameras/CameraReactiveAsset.h"
#include "platform/engine/Engine.h"
#include "platform/rx/Disposable.h"
#include "project/Configuration/GameConfigurationAssets.h"
#include "project/Domain/Game/HeadlessGameUnitWorldPresenters.h"
#include "project/Domain/Heroes/HeroControllerReactiveAsset.h"

namespace Qor::Falvenor::Simulation {

// What a battle run came to.
struct BattleSummary {
    std::int64_t frames = 0;
    double seconds = 0.0;
    // Enemies defeated.
    std::int64_t kills = 0;
    // The highest stage index the level reached (the stage index never goes down).
    std::int32_t stageReached = 0;
    // Defeats of the player's unit, each of which restarted the stage.
    std::int32_t playerDeaths = 0;
    BigDouble softCurrency;
    BigDouble keys;
    std::int32_t heroLevel = 0;
    BigDouble heroExperience;

    // The lines a run prints, each ending with a newline:
    //   "Battle: <frames> frames, <seconds> s of game time"
    //   "Kills: <kills>", "Stage reached: <stage>", "Player deaths: <deaths>",
    //   "Soft currency: <amount>", "Gear-chest keys: <amount>",
    //   "Hero level: <level> (<experience> experience)"
    // (amounts as whole numbers, BigDouble's "F0" text; seconds with one decimal).
    std::string ToText() const;

    friend bool operator==(const BattleSummary&, const BattleSummary&) = default;
};

// The battle of a new player, run headless through the game's container bindings: the
// configuration assets' records, the services the install steps bind before the battle (the
// engine's handle as EngineHandle and IFrameSource, the seeded IRandom, the 2D world, the overlay
// texts, the player's inventory of "soft-currency", "hard-currency" and "gear-chest-keys" at 0
// behind the insufficient-amount decorator, with the starting inventory added, a manual loader of
// "s_GearChestPopUp"), then the battle's install steps (BattleInstallSteps), the tick provider and
// the container's initialisation phases. Units are shown by headless world presenters; nothing
// taps, no chest is opened, nothing is saved.
//
// The same seed and configuration give the same battle, frame by frame.
//
// Owns its engine, which is this thread's current engine while the battle lives: make one at a
// time, on the main thread. Errors of the start-up (a missing configuration, say) reach the
// constructor's caller.
class HeadlessBattle {
public:
    static constexpr float FrameTime = 1.0f / 60.0f;
    static constexpr int FramesPerMinute = 60 * 60;

    HeadlessBattle(const Configuration::GameConfigurationAssets& assets, std::uint64_t seed);
    ~HeadlessBattle();
    HeadlessBattle(const HeadlessBattle&) = delete;
    HeadlessBattle& operator=(const HeadlessBattle&) = delete;

    // Steps `frames` frames of FrameTime each.
    void RunFrames(std::int64_t frames);

    BattleSummary Summary();

    Platform::Engine::Engine& Engine() noexcept { return engine; }
    Qor::Bootstrapping::BootstrappingContainer& Container() noexcept { return *container; }
    const std::shared_ptr<Heroes::HeroControllerReactiveAsset>& SelectedHero() const noexcept {
        return selectedHero;
    }

private:
    // First: everything below subscribes to it, and it ends the last waits.
    Platform::Engine::Engine engine;
    std::shared_ptr<Heroes::HeroControllerReactiveAsset> selectedHero;
    std::shared_ptr<Cameras::CameraReactiveAsset> gameCamera;
    std::shared_ptr<Qor::Bootstrapping::BootstrappingContainer> container;
    std::unique_ptr<Game::HeadlessGameUnitWorldPresenters> presenters;
    Platform::Rx::Disposable defeats;
    std::int64_t frames = 0;
    std::int64_t kills = 0;
    std::int32_t playerDeaths = 0;
};

}  // namespace Qor::Falvenor::Simulation
