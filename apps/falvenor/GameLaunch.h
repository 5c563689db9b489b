#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "common/Bootstrap/Forward.h"
#include "platform/core/DateTimeOffset.h"
#include "platform/engine/Forward.h"
#include "platform/services/DataFolder.h"
#include "project/Domain/Saving/GameSaveDataController.h"
#include "project/Presentation/Scenes/GamePresentationAssets.h"

namespace Qor::Platform::Audio {
class AudioSystem;
class IHapticPlayer;
}  // namespace Qor::Platform::Audio

namespace Qor::Falvenor::App {

// The real game in an engine: the configuration assets read from `configFolder`, the game's
// scenes, and the project's bootstrap runner over the configuration, holder and presentation
// assets, with the data folder, the seed and the presentation's battle camera. The game starts
// as it starts on a phone: the bootstrap scene "s_Bootstrap" (Bootstrapping::BootstrapScene) is
// loaded as the only scene and, in the first frame, shows its loading objects, loads the loading
// screen "s_Loading" on top and starts the runner (30 s bad-connection timeout). The start-up
// goes on by itself in the engine's frames (it retries after a failure, and the loading screen
// says so); the scene manager loads the game page, and the battle with it; once the game has
// started, and 0.75 s later, the loading screen is hidden and unloaded.
//
// Screens::Drawn (an engine with WorldServices and a UI system): the battle, the game page, the
// top bar and the loading screen are Presentation::GameScenes (the bootstrap scene's loading
// object is GameScenes::BuildBootstrapBackdrop), beside stand-ins for the scenes the game does
// not draw yet. Screens::StandIns (any engine, nothing drawn): every scene but the bootstrap
// scene is a stand-in (Bootstrapping::StandInScenes), the battle's units walked by its headless
// presentation, which takes each unit type's attack timing and collider from the looks the drawn
// battle shows (GameSceneSettings::WorldPresenterConfigs), so both play the same battle.
//
// The launch holds the data folder's lock (Bootstrapping::BootstrapProjectInternal::
// TakeDataFolder) from its construction to its destruction: a second launch on the folder, in
// this process or another, is refused at once.
//
// Lifetime: the engine must outlive the launch. Destroying it resets the runner, which disposes
// what the start-up bound.
class GameLaunch {
public:
    enum class Screens { Drawn, StandIns };

    // Throws what taking the data folder throws (IOException "The data folder '<folder>' is in
    // use by another game", or the folder's own error when it cannot be created) and what
    // reading the configuration throws (a missing or malformed file).
    //
    // With `allFeatures` the start-up also runs the install steps of the features the game's
    // start-up leaves out (Bootstrapping::AllFeatures: sign-in, quest conditions, energy, the
    // live-ops events...) over their holder assets and the live-ops configuration, and binds the
    // scenes they open; once the start-up is done it installs the backup save, the cloud save and
    // the debug menu, and wires and starts the onboarding (the game has no flows of its own), with
    // its overlay scene in the window. The shop also offers the ad-free mode.
    GameLaunch(Platform::Engine::Engine& engine, const Platform::Services::DataFolder& dataFolder,
               const std::filesystem::path& configFolder, std::uint64_t seed,
               Screens screens = Screens::Drawn, bool allFeatures = false);
    ~GameLaunch();
    GameLaunch(const GameLaunch&) = delete;
    GameLaunch& operator=(const GameLaunch&) = delete;

    // Whether the start-up has completed (at the earliest in the first frame).
    bool IsStarted() const;
    // Why the start-up's latest attempt failed ("" when none has failed since the last success).
    std::string StartFailure() const;
    // What the saved game's writes did; null until the start-up has completed.
    const Saving::SaveStatus* SaveStatus() const;
    // What the start-up bound; empty until the start-up has completed.
    std::shared_ptr<Qor::Bootstrapping::BootstrappingContainer> Container() const;
    // The holders the game's scenes read, the battle camera's among them.
    const std::shared_ptr<Presentation::GamePresentationAssets>& Presentation() const noexcept;

    // Writes the saved game now, for a run that is about to end: stamps it and steps the engine
    // (without advancing time) until the write at the end of the frame has finished, at most a
    // few frames. False, with the error logged, when the write failed or did not finish (then
    // SaveStatus() tells the failure); false without a log before the start-up has completed
    // (there is nothing to save yet).
    bool SaveBeforeExit();

    // Plays the game's sounds on `audio` (the world services' model over the window's mixer
    // device), the effects through its "SFX" group and the music through "Music". Call it before
    // the first frame; without it the start-up plays them on a silent model of its own.
    void UseAudio(std::shared_ptr<Platform::Audio::AudioSystem> audio);
    // For a run that no player sees (headless, scripted): the terms gate passes for this run
    // without storing an acceptance, and no consent form is shown (so nothing about the player is
    // collected). Without it the game asks the player on first start: the consent form (in
    // Screens::Drawn, a pop-up), then the terms screen "s_AcceptTerms", which stays until the
    // player accepts. Call it before the first frame.
    void RunWithoutPlayer();
    // The wall clock of the game's time provider (UTC now), for a run whose time is not the
    // device's (a test moving the date on); none keeps the device's. Call it before the first
    // frame.
    void UseClock(std::function<Platform::DateTimeOffset()> clock);
    // Plays the vibration patterns on `haptics` (the window's controller rumble); without it the
    // start-up records them. Call it before the first frame.
    void UseHaptics(std::shared_ptr<Platform::Audio::IHapticPlayer> haptics);

private:
    // Whenever a start-up completes (with a new container): installs the backup save, the cloud
    // save and the debug menu, and wires the onboarding into the container (with the overlay
    // scene in the window) and starts it; the onboarding is stopped before the container goes.
    void InstallAfterEachStart(Screens screens);

    struct State;
    std::unique_ptr<State> state;
};

}  // namespace Qor::Falvenor::App
