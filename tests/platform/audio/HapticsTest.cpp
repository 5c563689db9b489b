/*
 * Plays presets through the haptic player interface and reads back from the recording player which
 * ones got through, then checks that presets convert to their names.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/audio/RecordingHapticPlayer.h"

namespace Qor::Platform::Audio {
namespace {

TEST(Haptics, TheSwitchDecidesWhetherAPresetIsFelt) {
    RecordingHapticPlayer player;
    // Calls go through the interface, while the recorded results are read from the concrete
    // player.
    IHapticPlayer& haptics = player;
    EXPECT_TRUE(haptics.IsEnabled());
    haptics.Play(HapticPreset::LightImpact);
    haptics.SetEnabled(false);
    haptics.Play(HapticPreset::Success);
    haptics.Play(HapticPreset::Failure);
    haptics.SetEnabled(true);
    haptics.Play(HapticPreset::Selection);
    EXPECT_EQ(player.Played(),
              (std::vector<HapticPreset>{HapticPreset::LightImpact, HapticPreset::Selection}));
    // Presets played while switched off are counted but not listed: Success and Failure make 2.
    EXPECT_EQ(player.SilencedCount(), 2);
    player.Clear();
    EXPECT_TRUE(player.Played().empty());
}

TEST(Haptics, PresetsHaveTheirOwnNames) {
    EXPECT_EQ(HapticPresetName(HapticPreset::Selection), "Selection");
    EXPECT_EQ(HapticPresetName(HapticPreset::HeavyImpact), "HeavyImpact");
    EXPECT_EQ(HapticPresetName(HapticPreset::SoftImpact), "SoftImpact");
}

}  // namespace
}  // namespace Qor::Platform::Audio
