/*
 * Checks the mixer as a tree of named groups, each with a gain in decibels and some with an
 * exposed parameter name. SetFloat finds the group by that parameter, stores the gain and tells
 * the backend. What is heard is the product of the linear gains from the group up to its root.
 */
#include "platform/audio/AudioMixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/Decibels.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/core/Exceptions.h"
#include "tests/support/Assertions.h"

namespace Qor::Platform::Audio {
namespace {

TEST(AudioMixer, DefaultLayoutExposesTheTwoVolumes) {
    const auto mixer = AudioMixer::CreateDefault();
    ASSERT_EQ(mixer->Groups().size(), 3u);
    EXPECT_EQ(mixer->FindGroup("SFX")->ExposedParameter(), "SFXVolume");
    EXPECT_EQ(mixer->FindGroup("Music")->ExposedParameter(), "MusicVolume");
    EXPECT_EQ(mixer->FindGroup("SFX")->Parent(), mixer->FindGroup("Master"));
    EXPECT_EQ(mixer->GetFloat("SFXVolume"), 0.0f);
    // Master exposes no parameter. The missing value is nullopt and not 0, because 0 dB is a valid
    // gain.
    EXPECT_EQ(mixer->GetFloat("MasterVolume"), std::nullopt);
}

TEST(AudioMixer, SetFloatDrivesTheGroupAndTellsTheBackend) {
    auto backend = std::make_shared<RecordingAudioBackend>();
    const auto mixer = AudioMixer::CreateDefault(backend);
    // Half volume is 20 * log10(0.5) = -6.0206 dB. Volume 0 has no finite logarithm, so it is sent
    // as -144, which must turn back into a linear gain of exactly 0.
    EXPECT_TRUE(mixer->SetFloat("SFXVolume", VolumeToDecibels(0.5f)));
    EXPECT_TRUE(mixer->SetFloat("MusicVolume", VolumeToDecibels(0.0f)));
    EXPECT_FALSE(mixer->SetFloat("VoiceVolume", 0.0f));
    // An empty name must not match a group that exposes nothing, such as Master. Both failed calls
    // leave no line in the backend.
    EXPECT_FALSE(mixer->SetFloat("", 0.0f));
    EXPECT_NEAR(*mixer->GetFloat("SFXVolume"), -6.0206f, 1e-4f);
    EXPECT_EQ(backend->Lines(),
              (std::vector<std::string>{"mixer SFX -6.0206", "mixer Music -144"}));
    EXPECT_NEAR(mixer->FindGroup("SFX")->EffectiveVolume(), 0.5f, 1e-6f);
    EXPECT_EQ(mixer->FindGroup("Music")->EffectiveVolume(), 0.0f);
}

TEST(AudioMixer, EffectiveVolumeMultipliesDownTheTree) {
    const auto mixer = AudioMixer::CreateDefault();
    // Set through the group, as Master has no parameter to address. -20 dB is a factor of 0.1, and
    // with the 0.5 of SFX that makes 0.05.
    mixer->SetGainDecibels(mixer->FindGroup("Master"), -20.0f);
    mixer->SetFloat("SFXVolume", -6.0206f);
    EXPECT_NEAR(mixer->FindGroup("SFX")->EffectiveVolume(), 0.05f, 1e-6f);
    // Gains below the silence level are raised to it, not refused.
    mixer->SetFloat("SFXVolume", -500.0f);
    EXPECT_EQ(*mixer->GetFloat("SFXVolume"), SilenceDecibels);
}

TEST(AudioMixer, RefusesBadGroupsAndGains) {
    AudioMixer mixer;
    const auto master = mixer.CreateGroup("Master");
    mixer.CreateGroup("SFX", master, "SFXVolume");
    EXPECT_THROW_MESSAGE(mixer.CreateGroup("SFX"), ArgumentException,
                         "A mixer group needs a unique name: 'SFX'.");
    EXPECT_THROW_MESSAGE(mixer.CreateGroup(""), ArgumentException,
                         "A mixer group needs a unique name: ''.");
    // Parameters must be unique across the mixer, because SetFloat has nothing else to tell groups
    // apart by.
    EXPECT_THROW_MESSAGE(mixer.CreateGroup("UI", master, "SFXVolume"), ArgumentException,
                         "The mixer parameter 'SFXVolume' is already exposed.");
    AudioMixer other;
    // A parent from elsewhere would join two trees, so it is refused although the pointer is
    // valid.
    EXPECT_THROW_MESSAGE(other.CreateGroup("Child", master), ArgumentException,
                         "The parent group belongs to another mixer.");
    EXPECT_THROW_MESSAGE(mixer.SetFloat("SFXVolume", NAN), ArgumentException,
                         "A mixer gain must be a number.");
    // The refused NaN leaves the earlier gain in place.
    EXPECT_EQ(*mixer.GetFloat("SFXVolume"), 0.0f);
}

}  // namespace
}  // namespace Qor::Platform::Audio
