/*
 * Checks the conversion between linear volume and decibels in both directions. A table of volumes
 * goes through VolumeToDecibels with a small tolerance, while the plain tests pin the values that
 * must come out exactly and the way back through DecibelsToVolume.
 */
#include "platform/audio/Decibels.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Qor::Platform::Audio {
namespace {

struct DecibelCase {
    float volume;
    float decibels;
};

class VolumeToDecibelsTable : public ::testing::TestWithParam<DecibelCase> {};

TEST_P(VolumeToDecibelsTable, MapsLinearVolumeToGain) {
    EXPECT_NEAR(VolumeToDecibels(GetParam().volume), GetParam().decibels, 1e-4f);
}

// The gain is 20 * log10(volume), so 0.5 gives 20 * -0.30103 = -6.0206. Zero, negative and NaN
// volumes have no usable logarithm and give the floor; 1e-9 would come to -180 and is held at -144
// too.
INSTANTIATE_TEST_SUITE_P(MixerVolumes, VolumeToDecibelsTable,
                         ::testing::Values(DecibelCase{1.0f, 0.0f}, DecibelCase{0.5f, -6.0206f},
                                           DecibelCase{0.25f, -12.0412f}, DecibelCase{0.1f, -20.0f},
                                           DecibelCase{0.01f, -40.0f}, DecibelCase{2.0f, 6.0206f},
                                           DecibelCase{0.0f, -144.0f}, DecibelCase{-0.5f, -144.0f},
                                           DecibelCase{NAN, -144.0f}, DecibelCase{1e-9f, -144.0f}));

TEST(Decibels, FullVolumeIsExactlyZeroAndSilenceIsExactlyTheFloor) {
    EXPECT_EQ(VolumeToDecibels(1.0f), 0.0f);
    EXPECT_EQ(VolumeToDecibels(0.0f), SilenceDecibels);
}

TEST(Decibels, ConvertBackToVolume) {
    EXPECT_EQ(DecibelsToVolume(0.0f), 1.0f);
    EXPECT_NEAR(DecibelsToVolume(-6.0206f), 0.5f, 1e-5f);
    EXPECT_NEAR(DecibelsToVolume(-20.0f), 0.1f, 1e-6f);
    // The floor itself, anything lower and NaN become exact silence, not a tiny remainder.
    EXPECT_EQ(DecibelsToVolume(-144.0f), 0.0f);
    EXPECT_EQ(DecibelsToVolume(-300.0f), 0.0f);
    EXPECT_EQ(DecibelsToVolume(NAN), 0.0f);
    for (const float volume : {0.05f, 0.3f, 0.8f})
        EXPECT_NEAR(DecibelsToVolume(VolumeToDecibels(volume)), volume, 1e-6f);
}

}  // namespace
}  // namespace Qor::Platform::Audio
