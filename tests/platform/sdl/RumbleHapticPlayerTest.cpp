/*
 * Checks the haptic player without hardware: a preset played while enabled is recorded even with
 * no controller, one played while disabled is only counted, and the listed presets map to a real
 * rumble.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "platform/sdl/RumbleHapticPlayer.h"

namespace Qor::Platform::Sdl {
namespace {

using Audio::HapticPreset;

TEST(RumbleHapticPlayer, WithoutAControllerAPresetIsRecordedAndTheSwitchSilencesIt) {
    setenv("SDL_JOYSTICK_DEVICE", "/nonexistent", 1);
    const auto player = RumbleHapticPlayer::Open();
    // The variable above cannot hide a controller that SDL finds by other means, so the test steps
    // aside then.
    if (player->HasController()) GTEST_SKIP() << "a rumbling controller is attached";

    player->Play(HapticPreset::Success);
    player->SetEnabled(false);
    player->Play(HapticPreset::HeavyImpact);

    EXPECT_EQ(player->Recorded().Played(), std::vector<HapticPreset>{HapticPreset::Success});
    EXPECT_EQ(player->Recorded().SilencedCount(), 1);
    EXPECT_FALSE(player->IsEnabled());
}

TEST(RumbleHapticPlayer, EveryPresetRumblesForAWhile) {
    for (const HapticPreset preset :
         {HapticPreset::Selection, HapticPreset::Success, HapticPreset::Warning,
          HapticPreset::Failure, HapticPreset::LightImpact, HapticPreset::MediumImpact,
          HapticPreset::HeavyImpact, HapticPreset::RigidImpact, HapticPreset::SoftImpact}) {
        const auto rumble = RumbleHapticPlayer::RumbleOf(preset);
        EXPECT_GT(rumble.milliseconds, 0u) << Audio::HapticPresetName(preset);
        // Only the sum is checked, so a preset may leave one of the two strengths at zero.
        EXPECT_GT(rumble.low + rumble.high, 0) << Audio::HapticPresetName(preset);
    }
}

}  // namespace
}  // namespace Qor::Platform::Sdl
