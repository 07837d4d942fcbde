// The mixer's music and effects buses: a looping voice follows the music volume, any other voice
// the effects volume, both under the master, and a change reaches a voice that is already sounding.
#include <gtest/gtest.h>

#include "engine/audio/AudioMixer.h"

namespace wg {

namespace {

std::shared_ptr<AudioClip> steady(float level) {
    auto clip = std::make_shared<AudioClip>();
    clip->samples.assign(4096, level);
    return clip;
}

// Renders 64 stereo frames and returns the first left sample. Each call moves the voices on, which
// does not change the result for a steady clip as long as it has not ended: 4096 samples outlast
// the calls made here.
float firstSample(AudioMixer& mixer) {
    std::vector<float> out(2 * 64);
    mixer.render(out.data(), 64);
    return out[0];
}

}  // namespace

TEST(MixerBus, MusicIsWhatLoopsAndEachBusScalesOnlyItsOwnVoices) {
    AudioMixer mixer;
    const VoiceId music = mixer.play(steady(0.4f), 1, 1, true);
    const VoiceId effect = mixer.play(steady(0.2f));
    EXPECT_FLOAT_EQ(firstSample(mixer), 0.6f);

    mixer.setMusicVolume(0.5f);
    EXPECT_FLOAT_EQ(firstSample(mixer), 0.4f) << "0.4 * 0.5 + 0.2";
    mixer.setEffectsVolume(0);
    EXPECT_FLOAT_EQ(firstSample(mixer), 0.2f);
    // The effects bus is still at 0, so only the music is left: 0.4 * 0.5 * 0.5 = 0.1.
    mixer.setMasterVolume(0.5f);
    EXPECT_FLOAT_EQ(firstSample(mixer), 0.1f);
    mixer.setMusicVolume(3);
    EXPECT_FLOAT_EQ(mixer.musicVolume(), 1.0f) << "clamped";
    EXPECT_TRUE(mixer.isPlaying(music));
    EXPECT_TRUE(mixer.isPlaying(effect)) << "a silent bus does not end its voices";
}

TEST(MixerBus, AHeldVoiceKeepsItsPlaceAndAStoppedOneIsNotHeldWhenItsSlotIsReused) {
    AudioMixer mixer;
    auto ramp = std::make_shared<AudioClip>();
    for (int i = 0; i < 1000; ++i) ramp->samples.push_back(static_cast<float>(i) / 1000.0f);
    const VoiceId voice = mixer.play(ramp);
    std::vector<float> out(2 * 100);
    mixer.render(out.data(), 100);
    // The left sample of frame 99, which is 0.099 on this ramp. After the pause the next value
    // should be about 0.1; a voice that kept moving while held would be near 0.2.
    const float before = out[2 * 99];
    mixer.pauseAll();
    mixer.render(out.data(), 100);
    EXPECT_FLOAT_EQ(out[0], 0.0f);
    mixer.resumeAll();
    mixer.render(out.data(), 1);
    EXPECT_NEAR(out[0], before, 0.002f) << "it goes on from where it was held";

    mixer.pauseAll();
    // Stopped while held, so the slot is freed in its paused state, and the voice that takes it
    // must start unpaused.
    mixer.stop(voice);
    const VoiceId next = mixer.play(steady(0.3f));
    EXPECT_FALSE(mixer.isPaused(next));
    EXPECT_FLOAT_EQ(firstSample(mixer), 0.3f);
}

}  // namespace wg
