/*
 * Checks how the haptics setting travels between stored preferences, the controller, the player's
 * switch and a toggle on screen. The controller reads the stored value when it is built, but
 * passes it to the player from Initialize on. A later change is stored, applied to the player and
 * then published. Preferences live in a real file in a temporary folder, so reopening it shows
 * what was written.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/Haptics/HapticPatternReactiveAsset.h"
#include "common/Haptics/HapticsEnabledController.h"
#include "common/Haptics/Presentation/HapticsToggle.h"
#include "platform/audio/RecordingHapticPlayer.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Node.h"
#include "platform/engine/Scene.h"
#include "platform/services/Files.h"
#include "platform/services/Preferences.h"
#include "platform/ui/Toggle.h"

namespace Qor::Haptics {
namespace {

using Platform::Audio::HapticPreset;
using Platform::Audio::RecordingHapticPlayer;
using Platform::Services::Files;
using Platform::Services::Preferences;

class HapticsTest : public ::testing::Test {
protected:
    HapticsTest() {
        // Clears what an interrupted earlier run may have left, since a stored setting would
        // change the starting value.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    ~HapticsTest() override { std::filesystem::remove_all(folder); }
    // Each call builds a new preferences object on the same file, so a value read through a second
    // one has been through the disk.
    std::shared_ptr<Preferences> Open() const {
        return std::make_shared<Preferences>(Files(), folder / "prefs.json");
    }

    // The running test's name is part of the path, so tests with different names do not share a
    // preferences file.
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() /
        ("qor-haptics-" +
         std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::shared_ptr<RecordingHapticPlayer> player = std::make_shared<RecordingHapticPlayer>();
};

TEST_F(HapticsTest, WithoutAStoredSettingHapticsStartEnabled) {
    HapticsEnabledController controller(Open(), player);
    controller.Initialize();
    EXPECT_TRUE(controller.HapticsEnabled().Value());
    EXPECT_TRUE(player->IsEnabled());
}

TEST_F(HapticsTest, AStoredZeroStartsThemDisabledAndInitializeTurnsTheSwitchOff) {
    const auto preferences = Open();
    preferences->SetInt("HapticsEnabled", 0);
    HapticsEnabledController controller(preferences, player);
    EXPECT_FALSE(controller.HapticsEnabled().Value());
    EXPECT_TRUE(player->IsEnabled());  // the switch follows from initialisation on

    controller.Initialize();

    EXPECT_FALSE(player->IsEnabled());
}

TEST_F(HapticsTest, SetEnabledStoresTheSettingTurnsTheSwitchThenPublishes) {
    HapticsEnabledController controller(Open(), player);
    controller.Initialize();
    std::vector<std::string> log;
    // The subscriber is called at once with the current value, hence the first entry. Reading the
    // switch inside the callback proves the order: by the time "off" is published the player is
    // already off.
    auto subscription = controller.HapticsEnabled().Subscribe([&](bool value) {
        log.push_back(std::string(value ? "on" : "off") + " switch " +
                      (player->IsEnabled() ? "on" : "off"));
    });

    controller.SetEnabled(false);

    EXPECT_EQ(log, (std::vector<std::string>{"on switch on", "off switch off"}));
    // The fallback of -1 differs from the stored 0, so a missing entry cannot pass for a disabled
    // setting.
    EXPECT_EQ(Open()->GetInt("HapticsEnabled", -1), 0);
    HapticsEnabledController reopened(Open(), player);
    EXPECT_FALSE(reopened.HapticsEnabled().Value());
}

TEST_F(HapticsTest, APatternPlaysThroughThePlayerAndTheSwitchSilencesIt) {
    auto pattern =
        ReactiveAssets::LoadAsset<HapticPatternReactiveAsset>("Tap", HapticPreset::LightImpact);
    pattern->SetPlayer(player);
    pattern->Play();
    player->SetEnabled(false);
    // Silenced, but counted: the played list keeps one entry and the silenced count becomes 1.
    pattern->Play();

    EXPECT_EQ(player->Played(), std::vector<HapticPreset>{HapticPreset::LightImpact});
    EXPECT_EQ(player->SilencedCount(), 1);
}

TEST_F(HapticsTest, TheToggleTakesTheSettingOnlyWhenItsModelArrives) {
    Platform::Engine::Engine engine;
    auto scene = engine.CreateScene("s_Settings");
    auto& node = scene.CreateRoot("Haptics");
    node.SetActive(false);
    auto& toggle = node.AddComponent<Platform::UI::Toggle>();
    auto& presenter = node.AddComponent<Presentation::HapticsToggle>();
    presenter.Reset();
    const auto preferences = Open();
    preferences->SetInt("HapticsEnabled", 0);
    auto controller = std::make_shared<HapticsEnabledController>(preferences, player);
    // Starts opposite to the stored setting, so the change to off can be seen, and without
    // notifying so that nothing is written back.
    toggle.SetIsOnWithoutNotify(true);
    presenter.Model().Set(controller);

    node.SetActive(true);
    EXPECT_FALSE(toggle.IsOn());
    // From here the control drives the setting: the change goes through to the controller.
    toggle.SetIsOn(true);
    EXPECT_TRUE(controller->HapticsEnabled().Value());
    controller->SetEnabled(false);  // set elsewhere: the control stays
    EXPECT_TRUE(toggle.IsOn());
}

}  // namespace
}  // namespace Qor::Haptics
