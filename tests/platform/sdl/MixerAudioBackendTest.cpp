/*
 * Drives one audio source through the SDL_mixer backend on the dummy audio driver and reads the
 * mixer's own channel state back. The fixture opens the backend, builds an audio system on it and
 * gives a source a generated two-second tone. The tests play the source, ask the backend which
 * channel it took, and then query that channel with Mix_ calls.
 */
#include "platform/sdl/MixerAudioBackend.h"

#include <gtest/gtest.h>

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "tests/platform/sdl/SdlTestSupport.h"

namespace Qor::Platform::Sdl {
namespace {

class MixerAudioBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Must come before Open, because SDL reads the driver variables when its audio starts.
        Testing::UseDummyDrivers();
        backend = MixerAudioBackend::Open();
        ASSERT_NE(backend, nullptr) << "the dummy audio driver should always open";
        system = std::make_unique<Audio::AudioSystem>(backend);
        source = system->CreateSource();
        Audio::ToneSettings tone;
        tone.lengthSeconds = 2.0f;
        source->SetClip(Audio::AudioClip::Generate("beep", tone));
    }
    void TearDown() override {
        source.reset();
        system.reset();
        backend.reset();
    }

    std::shared_ptr<MixerAudioBackend> backend;
    std::unique_ptr<Audio::AudioSystem> system;
    std::shared_ptr<Audio::AudioSource> source;
};

TEST_F(MixerAudioBackendTest, PlaysPausesAndStopsOnAChannel) {
    EXPECT_EQ(backend->ChannelOf(source->Id()), -1);
    source->Play();
    const int channel = backend->ChannelOf(source->Id());
    ASSERT_GE(channel, 0);
    // A volume of -1 only queries the channel and leaves it unchanged.
    EXPECT_EQ(Mix_Volume(channel, -1), MIX_MAX_VOLUME);
    source->Pause();
    EXPECT_EQ(Mix_Paused(channel), 1);
    source->Resume();
    EXPECT_EQ(Mix_Paused(channel), 0);
    source->SetVolume(0.5f);
    EXPECT_EQ(Mix_Volume(channel, -1), MIX_MAX_VOLUME / 2);
    source->Stop();
    EXPECT_EQ(backend->ChannelOf(source->Id()), -1);
}

TEST_F(MixerAudioBackendTest, FollowsTheMixerGroupsVolume) {
    source->SetOutputGroup(system->Mixer().FindGroup("SFX"));
    source->Play();
    const int channel = backend->ChannelOf(source->Id());
    ASSERT_GE(channel, 0);
    // Set after Play, so the new level has to reach a channel that is already sounding.
    system->Mixer().SetFloat("SFXVolume", -144.0f);
    EXPECT_EQ(Mix_Volume(channel, -1), 0);
}

TEST_F(MixerAudioBackendTest, ADestroyedSourceFallsSilent) {
    source->Play();
    const int channel = backend->ChannelOf(source->Id());
    ASSERT_GE(channel, 0);
    // Copied now, since the source is gone when the backend is asked about it.
    const auto id = source->Id();
    source.reset();
    EXPECT_EQ(backend->ChannelOf(id), -1);
    EXPECT_EQ(Mix_Playing(channel), 0);
}

}  // namespace
}  // namespace Qor::Platform::Sdl
