/*
 * Builds the objects behind tooltips, haptics, sounds, screen effects and flying icons and binds
 * them into the container. InstallEffects first fills the gaps in the settings, then gives one
 * audio model to both the source factory and the controller, so they work on the same sources. The
 * sound effects are made from that controller and therefore come after it. The frame source and
 * the CompositeTickable are looked up in the container, so they have to be bound before the call.
 */
#include "project/Bootstrapping/BootstrapEffects.h"

#include <memory>
#include <string>

#include "common/Audio/AudioController.h"
#include "common/Audio/AudioPlayerFactory.h"
#include "common/Audio/IAudioController.h"
#include "common/Audio/ISoundFX.h"
#include "common/Audio/SoundFXReactiveAsset.h"
#include "common/Bootstrap/BootstrappingContainer.h"
#include "common/FlyingIcons/FlyingIconsController.h"
#include "common/FlyingIcons/IFlyingIconsController.h"
#include "common/Haptics/HapticsEnabledController.h"
#include "common/Haptics/IHapticsEnabledController.h"
#include "common/Inventory/Presentation/IInventoryItemPresentationProvider.h"
#include "common/ScreenEffects/IScreenEffect.h"
#include "common/ScreenEffects/ScreenEffect.h"
#include "common/ScreenEffects/ScreenEffectReactiveAsset.h"
#include "common/Ticks/CompositeTickable.h"
#include "common/Ticks/ITickable.h"
#include "common/Tooltips/ITooltipController.h"
#include "common/Tooltips/TooltipController.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/RecordingHapticPlayer.h"
#include "platform/engine/IFrameSource.h"
#include "platform/services/DataFolder.h"
#include "platform/services/IRandom.h"
#include "platform/services/Preferences.h"
#include "platform/services/SeededRandom.h"

namespace Qor::Falvenor::Bootstrapping {

namespace {

// Steps the audio model with the game's frame time, so that clips end and loops wrap.
class AudioSystemTicker final : public Ticks::ITickable {
public:
    explicit AudioSystemTicker(std::shared_ptr<Platform::Audio::AudioSystem> audio)
        : audio(std::move(audio)) {}
    void Tick(float deltaTimeInSeconds) override { audio->Step(deltaTimeInSeconds); }

private:
    // Shared ownership keeps the model alive for as long as the ticker is held.
    std::shared_ptr<Platform::Audio::AudioSystem> audio;
};

}  // namespace

void BootstrapEffects::InstallEffects(Qor::Bootstrapping::BootstrappingContainer& container,
                                      EffectsSettings& settings,
                                      const Platform::Services::DataFolder& dataFolder) {
    // Recorded before the next line fills settings.audio, because afterwards a supplied model and
    // a new one look the same. Only a model made here gets a ticker further down; a supplied one
    // is not stepped by this code. As settings is a reference, the caller also sees the new model.
    const bool ownAudio = !settings.audio;
    if (ownAudio) settings.audio = std::make_shared<Platform::Audio::AudioSystem>();
    if (!settings.haptics)
        settings.haptics = std::make_shared<Platform::Audio::RecordingHapticPlayer>();
    // Stays null when the settings keep no preferences. Nothing is then bound under Preferences,
    // and the haptics and audio controllers receive the null pointer.
    std::shared_ptr<Platform::Services::Preferences> preferences;
    if (settings.storePreferences)
        preferences = std::make_shared<Platform::Services::Preferences>(
            dataFolder.FileAccess(), dataFolder.PathOf(PreferencesFileName));
    // One set of preferences for all who keep settings there (two would overwrite each other's).
    if (preferences) container.Bind<Platform::Services::Preferences>(preferences);
    const auto frames = container.Get<Platform::Engine::IFrameSource>();
    // The sounds draw from a source of their own: drawing from the battle's would make a battle
    // that is heard play differently from the same battle run silent.
    const auto random = std::make_shared<Platform::Services::SeededRandom>(SoundRandomSeed);
    const auto ticks = container.Get<Ticks::CompositeTickable>();

    container.Bind<Tooltips::ITooltipController>(std::make_shared<Tooltips::TooltipController>());
    container.Bind<Haptics::IHapticsEnabledController>(
        std::make_shared<Haptics::HapticsEnabledController>(preferences, settings.haptics));

    // A local copy for the factory's lambda to capture, so the lambda owns a share of the model
    // and a later change to settings.audio does not reach it.
    const std::shared_ptr<Platform::Audio::AudioSystem> audio = settings.audio;
    const auto factory =
        container.Bind<Audio::AudioPlayerFactory>(std::make_shared<Audio::AudioPlayerFactory>(
            [audio] { return audio->CreateSource(); }, AudioPlayerPoolSize));
    if (ownAudio) ticks->Add(std::make_shared<AudioSystemTicker>(audio));
    const auto controller = container.Bind<Audio::IAudioController>(
        std::make_shared<Audio::AudioController>(audio, factory, ticks, preferences));
    // The asset's id is the binding key: assets "click" and "win" give two ISoundFX bindings. All
    // sounds share one random source, so a draw by one shifts what the next one gets.
    for (const auto& asset : container.GetAllReactiveAssets<Audio::SoundFXReactiveAsset>())
        container.Bind<Audio::ISoundFX>(asset->ToSoundFX(controller, random, frames), asset->Id());
    // Unlike a sound, a screen effect takes nothing from its asset except the id.
    for (const auto& asset :
         container.GetAllReactiveAssets<ScreenEffects::ScreenEffectReactiveAsset>())
        container.Bind<ScreenEffects::IScreenEffect>(
            std::make_shared<ScreenEffects::ScreenEffect>(), asset->Id());
}

// The provider is fetched during this call, so it has to be bound first; InstallEffects does not
// use it.
void BootstrapEffects::InstallFlyingIcons(Qor::Bootstrapping::BootstrappingContainer& container) {
    container.Bind<FlyingIcons::IFlyingIconsController>(
        std::make_shared<FlyingIcons::FlyingIconsController>(
            container.Get<Items::IInventoryItemPresentationProvider>()));
}

}  // namespace Qor::Falvenor::Bootstrapping
