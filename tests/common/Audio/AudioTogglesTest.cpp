/*
 * Checks the two toggle presenters against a real audio controller, from volume to control and
 * back. Each test gives the presenter its model while the node is inactive, then activates the
 * node, after which the toggle shows the current volume. From there, user changes to the toggle
 * are expected to set the matching volume to 1 or 0.
 */
#include <gtest/gtest.h>

#include <memory>

#include "common/Audio/AudioController.h"
#include "common/Audio/AudioPlayerFactory.h"
#include "common/Audio/Presentation/AudioToggles.h"
#include "common/Ticks/CompositeTickable.h"
#include "platform/audio/AudioSystem.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Node.h"
#include "platform/engine/Scene.h"
#include "platform/ui/Toggle.h"

namespace Qor::Audio::Presentation {
namespace {

// Builds an inactive node with a toggle and the presenter under test, leaving activation to the
// test so that it can prepare the volume and model first. The toggle is added before the
// presenter, and Reset runs once both are on the node.
template <class ToggleType>
struct ToggleRig {
    ToggleRig() {
        node.SetActive(false);
        toggle = &node.AddComponent<Platform::UI::Toggle>();
        presenter = &node.AddComponent<ToggleType>();
        presenter->Reset();
    }
    // Initializers run in declaration order and lean on it: the scene comes from the engine, the
    // node from the scene, and the controller below from the audio system.
    Platform::Engine::Engine engine;
    Platform::Engine::Scene scene = engine.CreateScene("s_Settings");
    Platform::Engine::Node& node = scene.CreateRoot("Toggle");
    Platform::UI::Toggle* toggle = nullptr;
    ToggleType* presenter = nullptr;
    std::shared_ptr<Platform::Audio::AudioSystem> audio =
        std::make_shared<Platform::Audio::AudioSystem>();
    std::shared_ptr<AudioController> controller = std::make_shared<AudioController>(
        audio, std::make_shared<AudioPlayerFactory>([a = audio] { return a->CreateSource(); }, 0),
        std::make_shared<Ticks::CompositeTickable>(), nullptr);
};

TEST(AudioToggles, TheMusicToggleTakesTheVolumeOnlyWhenItsModelArrives) {
    ToggleRig<AudioMusicToggle> rig;
    rig.controller->SetMusicSFXVolume(0.0f);
    // Starts the control in the opposite state, without notifying, so the false read after
    // activation must come from the volume of 0.
    rig.toggle->SetIsOnWithoutNotify(true);
    rig.presenter->Model().Set(rig.controller);
    rig.node.SetActive(true);
    EXPECT_FALSE(rig.toggle->IsOn());

    rig.toggle->SetIsOn(true);
    EXPECT_EQ(rig.controller->MusicSFXVolume().Value(), 1.0f);
    // The controller is never initialized here, so the sound volume still has its starting value
    // of 0.
    EXPECT_EQ(rig.controller->GameSFXVolume().Value(), 0.0f);  // untouched
    rig.controller->SetMusicSFXVolume(0.0f);                   // set elsewhere: the control stays
    EXPECT_TRUE(rig.toggle->IsOn());
}

// A volume of 0.3 shows as on, but switching off and on again gives 1, not 0.3: the toggle does
// not remember the earlier level.
TEST(AudioToggles, TheSoundToggleSwitchesTheSoundVolumeBetweenFullAndSilent) {
    ToggleRig<AudioSFXToggle> rig;
    rig.controller->SetGameSFXVolume(0.3f);
    rig.presenter->Model().Set(rig.controller);
    rig.node.SetActive(true);
    EXPECT_TRUE(rig.toggle->IsOn());

    rig.toggle->SetIsOn(false);
    EXPECT_EQ(rig.controller->GameSFXVolume().Value(), 0.0f);
    EXPECT_EQ(*rig.audio->Mixer().GetFloat("SFXVolume"), -144.0f);
    rig.toggle->SetIsOn(true);
    EXPECT_EQ(rig.controller->GameSFXVolume().Value(), 1.0f);
}

}  // namespace
}  // namespace Qor::Audio::Presentation
