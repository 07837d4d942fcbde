/*
 * Checks the path a sound takes: from a JSON definition to samples, through mixer voices, and from
 * an AudioSource in a scene to an output device. The synthesis tests read the generated samples
 * directly, while the volume and voice tests feed flat clips so that the expected output is a
 * plain product or sum. The scene tests install a NullAudioDevice and step the scene at 60 frames
 * a second, so time moves only when a test advances it. The last test reads the shipped sound list
 * from the content folder and compares peak levels.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/audio/SdlAudioDevice.h"
#include "engine/core/Log.h"
#include "engine/scene/AssetDb.h"
#include "engine/scene/Scene.h"

namespace wg {
namespace {

using json = nlohmann::json;
constexpr int kRate = AudioClip::kSampleRate;

// EXPECT rather than ASSERT, because googletest's ASSERT macros need a function that returns void.
// The loader's own message is printed when the definition is refused.
std::shared_ptr<AudioClip> clipFrom(const json& def) {
    std::string error;
    auto clip = AudioClip::fromJson(def, error);
    EXPECT_TRUE(clip) << error;
    return clip;
}

// A flat clip makes every mixed sample predictable: value × volumes.
std::shared_ptr<AudioClip> flat(float value, int frames) {
    auto clip = std::make_shared<AudioClip>();
    clip->samples.assign(frames, value);
    return clip;
}

// Counts neighbouring pairs inside [from, to) whose signs differ. Zero counts as positive, so a
// stretch of zeros adds nothing. A tone changes sign twice per cycle, so 440 Hz over one second
// gives about 880.
int signChanges(const std::vector<float>& s, std::size_t from, std::size_t to) {
    int n = 0;
    for (std::size_t i = from + 1; i < to; ++i)
        if ((s[i - 1] < 0) != (s[i] < 0)) ++n;
    return n;
}

// ---------------------------------------------------------------- synthesis

TEST(AudioSynthesis, LengthAndEnvelopeFollowTheParameters) {
    // The release lies inside the duration rather than after it: attack 0 to 0.1 s, decay to 0.2
    // s, sustain at 0.5 until 0.8 s, release until 1 s. The clip is therefore exactly one second
    // of samples.
    auto clip = clipFrom(json::parse(
        R"({"wave": "square", "frequency": 100, "attack": 0.1, "decay": 0.1, "sustain": 0.5, "release": 0.2, "duration": 1})"));
    ASSERT_EQ(clip->samples.size(), static_cast<std::size_t>(kRate));
    EXPECT_FLOAT_EQ(clip->duration(), 1);
    // A square wave swings between two levels of equal size, so the absolute value of any sample
    // is the envelope at that moment. A tone would need its phase taken into account as well.
    auto at = [&](float t) { return std::fabs(clip->samples[static_cast<std::size_t>(t * kRate)]); };
    EXPECT_NEAR(at(0.05f), 0.5f, 0.01);  // half way up the attack
    EXPECT_NEAR(at(0.1f), 1.0f, 0.01);   // peak
    EXPECT_NEAR(at(0.15f), 0.75f, 0.01); // half way down the decay
    EXPECT_NEAR(at(0.5f), 0.5f, 0.01);   // sustain
    EXPECT_NEAR(at(0.9f), 0.25f, 0.01);  // half way through the release
    EXPECT_LT(std::fabs(clip->samples.back()), 0.001f);
}

TEST(AudioSynthesis, ToneHasItsFrequencyAndSlidesUp) {
    auto steady = clipFrom(json::parse(R"({"frequency": 440, "duration": 1, "release": 0})"));
    // The tolerance of 2 allows for crossings that fall right at either end of the clip.
    EXPECT_NEAR(signChanges(steady->samples, 0, steady->samples.size()), 880, 2);
    auto slide = clipFrom(json::parse(R"({"frequency": 200, "frequencyEnd": 800, "duration": 1})"));
    const std::size_t half = slide->samples.size() / 2;
    // A linear slide would average 350 Hz in the first half and 650 Hz in the second, so about 350
    // against 650 sign changes. The bound is then 350 * 3 / 2 = 525, which leaves room for another
    // slide curve but fails a steady tone.
    EXPECT_GT(signChanges(slide->samples, half, slide->samples.size()),
              signChanges(slide->samples, 0, half) * 3 / 2);
}

TEST(AudioSynthesis, LayersAddAtTheirDelayAndNoiseRepeatsBySeed) {
    auto clip = clipFrom(json::parse(R"({"layers": [
        {"wave": "noise", "duration": 0.1, "seed": 7},
        {"wave": "tone", "frequency": 300, "duration": 0.2, "delay": 0.3}], "volume": 0.5})"));
    // The length runs to the end of the latest layer: 0.3 s delay plus 0.2 s of tone is 0.5 s. The
    // noise ends at 0.1 s, so the two layers never overlap.
    EXPECT_EQ(clip->samples.size(), static_cast<std::size_t>(0.5 * kRate));
    float gap = 0;
    // Looks only well inside the pause between 0.1 s and 0.3 s, so rounding of the layer edges to
    // whole samples cannot matter. The gap must be exactly zero, not just quiet.
    for (int i = static_cast<int>(0.12 * kRate); i < static_cast<int>(0.29 * kRate); ++i)
        gap = std::max(gap, std::fabs(clip->samples[i]));
    EXPECT_EQ(gap, 0);
    for (float s : clip->samples) EXPECT_LE(std::fabs(s), 0.5f);

    // The same seed must give identical samples, compared without tolerance, and another seed must
    // give different ones.
    auto a = clipFrom(json::parse(R"({"wave": "noise", "duration": 0.05, "seed": 3})"));
    auto b = clipFrom(json::parse(R"({"wave": "noise", "duration": 0.05, "seed": 3})"));
    auto c = clipFrom(json::parse(R"({"wave": "noise", "duration": 0.05, "seed": 4})"));
    EXPECT_EQ(a->samples, b->samples);
    EXPECT_NE(a->samples, c->samples);
}

// One refused definition. The name becomes part of the test's name, so it must be unique and hold
// only letters, digits and underscores; the error is a substring that the message must contain.
struct BadSound {
    const char* name;
    const char* json;
    const char* error;
};

class AudioClipErrors : public ::testing::TestWithParam<BadSound> {};

// The JSON texts themselves are well formed, so json::parse succeeds and the refusal has to come
// from AudioClip::fromJson. Matching a substring lets a row pin just the field name, as
// "duration:" does.
TEST_P(AudioClipErrors, NameTheField) {
    std::string error;
    EXPECT_FALSE(AudioClip::fromJson(json::parse(GetParam().json), error));
    EXPECT_NE(error.find(GetParam().error), std::string::npos) << error;
}

// In BadLayer the first layer is an empty object and is accepted, so the error carries the
// zero-based index 1 of the second.
INSTANTIATE_TEST_SUITE_P(
    Content, AudioClipErrors,
    ::testing::Values(BadSound{"UnknownWave", R"({"wave": "sine"})", "wave: expected tone, square, saw or noise"},
                      BadSound{"FrequencyTooHigh", R"({"frequency": 50000})", "frequency: 50000 is outside 0..20000"},
                      BadSound{"NegativeDuration", R"({"duration": -1})", "duration:"},
                      BadSound{"SustainAboveOne", R"({"sustain": 2})", "sustain: 2 is outside 0..1"},
                      BadSound{"Misspelt", R"({"frequncy": 300})", "unknown field \"frequncy\""},
                      BadSound{"BadLayer", R"({"layers": [{}, {"volume": "loud"}]})", "layers[1]: volume: expected a number"},
                      BadSound{"EmptyLayers", R"({"layers": []})", "layers: expected a non-empty array"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AudioClipAsset, LoadsThroughTheAssetDb) {
    // define reports success as an empty string; otherwise it returns the error text.
    ASSERT_EQ(AssetDb::define("sound", "Blip", json::parse(R"({"frequency": 880, "duration": 0.1})")), "");
    auto clip = AssetDb::get<AudioClip>("Blip");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->samples.size(), static_cast<std::size_t>(0.1 * kRate));
}

// ---------------------------------------------------------------- mixer

TEST(AudioMixerTest, VolumesMultiplyVoicesAddAndTheSumIsClamped) {
    AudioMixer mixer(kRate, 2);
    // Samples are interleaved by channel, so a stereo buffer needs two floats per frame, and
    // out[0] and out[1] are the left and right of the first frame.
    std::vector<float> out(2 * 4);
    mixer.play(flat(0.5f, 100), 0.5f);
    mixer.render(out.data(), 4);
    EXPECT_FLOAT_EQ(out[0], 0.25f);
    EXPECT_FLOAT_EQ(out[1], 0.25f);  // both channels
    mixer.play(flat(0.5f, 100), 1.0f);
    mixer.setMasterVolume(0.5f);
    mixer.render(out.data(), 4);
    // Both voices still sound: (0.5 * 0.5 + 0.5 * 1.0) * 0.5 = 0.375. The 100-frame clips outlast
    // the 12 frames rendered in this test, so none drops out of a sum.
    EXPECT_FLOAT_EQ(out[0], 0.375f);
    mixer.setMasterVolume(1);
    mixer.play(flat(1.0f, 100));
    mixer.render(out.data(), 4);
    // The sum would be 0.25 + 0.5 + 1.0 = 1.75, which is clamped to 1.
    EXPECT_FLOAT_EQ(out[0], 1.0f);
}

TEST(AudioMixerTest, VoicesEndLoopAndFollowPitch) {
    AudioMixer mixer(kRate, 1);
    std::vector<float> out(100);
    VoiceId once = mixer.play(flat(0.5f, 60));
    VoiceId looped = mixer.play(flat(0.5f, 60), 1, 1, true);
    VoiceId fast = mixer.play(flat(0.5f, 60), 1, 2);
    mixer.render(out.data(), 30);
    EXPECT_FALSE(mixer.isPlaying(fast));  // 60 samples at double rate take 30 frames
    EXPECT_TRUE(mixer.isPlaying(once));
    mixer.render(out.data(), 30);
    EXPECT_FALSE(mixer.isPlaying(once));
    // By the end of this render the looped voice has played 160 frames of a 60-sample clip, so it
    // has wrapped twice. The other two have ended, which leaves 0.5 from one voice in the last
    // frame.
    mixer.render(out.data(), 100);
    EXPECT_TRUE(mixer.isPlaying(looped));
    EXPECT_FLOAT_EQ(out[99], 0.5f);
    EXPECT_EQ(mixer.activeVoices(), 1);
}

TEST(AudioMixerTest, StaleIdsDoNotReachANewVoiceInTheSameSlot) {
    AudioMixer mixer;
    VoiceId first = mixer.play(flat(0.5f, 100));
    mixer.stop(first);
    mixer.stop(first);  // twice is harmless
    VoiceId second = mixer.play(flat(0.5f, 100));
    // The slot is reused, so the index alone cannot tell the voices apart. An id must also stop
    // matching once its voice is stopped, or the stop(first) below would silence the second voice.
    EXPECT_EQ(first.index, second.index);
    EXPECT_FALSE(mixer.isPlaying(first));
    mixer.stop(first);
    EXPECT_TRUE(mixer.isPlaying(second));
    // A null clip starts no voice and gives an id that tests false.
    EXPECT_FALSE(mixer.play(nullptr));
}

TEST(AudioMixerTest, RenderingIsDeterministic) {
    auto clip = clipFrom(json::parse(R"({"layers": [{"wave": "noise", "duration": 0.2}, {"wave": "saw", "frequency": 220}]})"));
    // Each run uses a fresh mixer, so no state carries over. The pitch of 1.3 makes the voice step
    // through the clip by a fraction of a sample, and the results must still match exactly.
    auto mixOnce = [&] {
        AudioMixer m;
        m.play(clip, 0.7f, 1.3f);
        std::vector<float> out(2 * 2048);
        m.render(out.data(), 2048);
        return out;
    };
    EXPECT_EQ(mixOnce(), mixOnce());
}

// ---------------------------------------------------------------- sources in a scene

class AudioSourceTest : public ::testing::Test {
protected:
    // The device moves into the AudioSystem, which then owns it, so the raw pointer has to be
    // taken before the move. It is what lets a test read the peak and the frame count afterwards.
    void SetUp() override {
        Log::setEcho(false);
        source = scene.createObject("Speaker")->addComponent<AudioSource>();
        source->clip.asset = flat(0.5f, kRate / 10);  // 0.1 s
        auto device = std::make_unique<NullAudioDevice>();
        null = device.get();
        scene.system<AudioSystem>().setDevice(std::move(device));
    }
    // Rounds to whole frames of 1/60 s, so 0.05 s is 3 frames and 0.1 s is 6. Plain truncation
    // could lose a frame when the float product lands just under a whole number.
    void seconds(float s) {
        for (int i = 0; i < static_cast<int>(std::lround(s * 60)); ++i) scene.frame(1.0f / 60);
    }
    Scene scene;
    AudioSource* source = nullptr;
    NullAudioDevice* null = nullptr;
};

TEST_F(AudioSourceTest, PlayEndsAfterTheClipUnlessLooped) {
    source->play();
    EXPECT_TRUE(source->isPlaying());
    seconds(0.05f);
    EXPECT_TRUE(source->isPlaying());
    // 0.15 s in all, past the end of the 0.1 s clip. The looped run below lasts ten clip lengths.
    seconds(0.1f);
    EXPECT_FALSE(source->isPlaying());
    source->loop = true;
    source->play();
    seconds(1);
    EXPECT_TRUE(source->isPlaying());
    source->stop();
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, VolumeReachesThePlayingClipAndMasterScalesAll) {
    source->loop = true;
    source->play();
    seconds(0.1f);
    EXPECT_FLOAT_EQ(null->peak(), 0.5f);
    source->volume = 0.4f;  // peak is a running maximum, so check through a fresh device
    auto quieter = std::make_unique<NullAudioDevice>();
    NullAudioDevice* q = quieter.get();
    scene.system<AudioSystem>().setDevice(std::move(quieter));
    // The source is not played again, so the new volume has to reach the voice already sounding,
    // and that voice has to carry on across the change of device. The expected peak is 0.5 * 0.4 *
    // 0.5 = 0.1.
    scene.system<AudioSystem>().setMasterVolume(0.5f);
    seconds(0.1f);
    EXPECT_FLOAT_EQ(q->peak(), 0.1f);
}

TEST_F(AudioSourceTest, OneShotsLayerOverAndStopWithTheSource) {
    // The shot lasts a full second and no frame is stepped here, so the count can fall to zero
    // only through stop.
    AssetRef<AudioClip> shot{flat(0.25f, kRate)};
    source->playOneShot(shot);
    EXPECT_FALSE(source->isPlaying());  // one-shots are not the source's clip
    source->play();
    EXPECT_EQ(scene.system<AudioSystem>().mixer().activeVoices(), 2);
    source->stop();
    EXPECT_EQ(scene.system<AudioSystem>().mixer().activeVoices(), 0);
}

TEST_F(AudioSourceTest, DisablingOrDeactivatingStopsAndADisabledSourceWillNotPlay) {
    // Looping rules out the clip simply running out, so silence must come from disabling or
    // deactivating.
    source->loop = true;
    source->play();
    source->setEnabled(false);
    EXPECT_FALSE(source->isPlaying());
    source->play();
    EXPECT_FALSE(source->isPlaying());
    source->setEnabled(true);
    source->play();
    source->gameObject()->setActive(false);
    EXPECT_EQ(scene.system<AudioSystem>().mixer().activeVoices(), 0);
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsWhenEnabled) {
    GameObject* o = scene.createObject("Music");
    // Deactivated before the component is added, so that playOnAwake and the clip are set by the
    // time it first becomes enabled. Activation then starts playback at once, without a frame in
    // between.
    o->setActive(false);
    auto* music = o->addComponent<AudioSource>();
    music->clip = source->clip;
    music->playOnAwake = true;
    EXPECT_FALSE(music->isPlaying());
    o->setActive(true);
    EXPECT_TRUE(music->isPlaying());
}

TEST_F(AudioSourceTest, DestroyedSourceFallsSilent) {
    source->loop = true;
    source->play();
    // The clip loops and would otherwise sound on; the frames after this let the scene carry out
    // the destruction.
    scene.destroy(source->gameObject());
    seconds(0.05f);
    EXPECT_EQ(scene.system<AudioSystem>().mixer().activeVoices(), 0);
}

TEST_F(AudioSourceTest, NullDeviceTakesRealTimeWorthOfFramesEvenWhenPaused) {
    scene.time().timeScale = 0;
    seconds(1);
    // Sixty steps of 1/60 s make one second of audio even though scaled time stands still. The
    // tolerance covers rounding in the frames taken per step.
    EXPECT_NEAR(static_cast<double>(null->framesSubmitted()), kRate, 2);
}

TEST(SdlAudioDeviceTest, OpensAndAcceptsFramesOnTheDummyDriver) {
    // Set before the device is opened, as SDL reads the variable when it picks its driver.
    setenv("SDL_AUDIODRIVER", "dummy", 0);  // never the machine's real card in a test run
    std::string error;
    auto device = SdlAudioDevice::open(error);
    if (!device) GTEST_SKIP() << "no SDL audio here: " << error;
    const int wanted = device->framesWanted(735);
    EXPECT_GT(wanted, 0);
    std::vector<float> silence(static_cast<std::size_t>(wanted) * device->channels(), 0.0f);
    device->submit(silence.data(), wanted);
    // Frames just submitted may still be queued, so the device must not ask for more than it did
    // before.
    EXPECT_LE(device->framesWanted(735), wanted);
}

}  // namespace
}  // namespace wg

namespace wg {
namespace {

// The shipped sounds must load, and nothing may be louder than the hit.
TEST(AudioContent, EveryShippedSoundLoadsAndHitsAreTheLoudest) {
    // An empty variable counts as unset and falls back to the content folder under the working
    // directory.
    const char* env = std::getenv("WAVEGATE_CONTENT");
    std::ifstream in(std::string(env && *env ? env : "content") + "/assets/sounds.json");
    ASSERT_TRUE(in) << "content/assets/sounds.json not found";
    // The last two arguments make nlohmann throw on a syntax error and skip comments in the file.
    const auto list = nlohmann::json::parse(in, nullptr, true, true);
    auto peakOf = [](const AudioClip& c) {
        float p = 0;
        for (float s : c.samples) p = std::max(p, std::fabs(s));
        return p;
    };
    // Every sound is defined before any is compared, because the reference peak comes from Hit,
    // which may stand anywhere in the list.
    for (const auto& def : list) {
        const std::string name = def.at("name").get<std::string>();
        EXPECT_EQ(AssetDb::define("sound", name, def), "") << name;
    }
    auto hit = AssetDb::get<AudioClip>("Hit");
    ASSERT_TRUE(hit);
    const float hitPeak = peakOf(*hit);
    for (const auto& def : list) {
        const std::string name = def.at("name").get<std::string>();
        auto clip = AssetDb::get<AudioClip>(name);
        ASSERT_TRUE(clip) << name;
        // Hit is compared with itself too; the small margin absorbs float rounding.
        EXPECT_LE(peakOf(*clip), hitPeak + 1e-4f) << name;
    }
}

}  // namespace
}  // namespace wg
