// What a player hears on level 1, recorded to a WAV file the way `--audio-out` records a run: a
// sound at the wave's start, at a pickaxe hit on a stone and at a coin pay-out, silence between.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/WavFileDevice.h"
#include "engine/platform/InputCommands.h"
#include "game/ads/AdControllerSet.h"
#include "tests/scenarios/ConsoleHarness.h"

namespace wg::test {
namespace {

using nlohmann::json;

// The samples of a 16-bit PCM WAV file as written by WavFileDevice (44-byte header).
struct Recording {
    // Samples are interleaved, so one moment in time takes `channels` entries. Both stay 0 when
    // read() gives up early, and the rate check in the test then stops it before it divides by
    // them.
    int rate = 0, channels = 0;
    std::vector<std::int16_t> samples;

    static Recording read(const std::string& path) {
        Recording r;
        std::ifstream in(path, std::ios::binary);
        // The extra parentheses around the first iterator keep this a variable; without them it
        // would parse as a function declaration.
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_GE(bytes.size(), 44u);
        // EXPECT_GE only records the failure and carries on, so this return is what keeps the
        // fixed offsets below inside the buffer. A file that could not be opened ends here too,
        // with no bytes.
        if (bytes.size() < 44) return r;
        // Little-endian: the low byte comes first. The casts to unsigned char stop bytes from 0x80
        // up being sign-extended: 0x80 0xBB gives 0xBB80, 48000.
        const auto u16 = [&](std::size_t at) {
            return static_cast<int>(static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1])
                                                                                << 8);
        };
        // The low half comes first and the shift binds tighter than the or: 00 77 01 00 gives
        // 30464 + 65536 = 96000.
        const auto u32 = [&](std::size_t at) { return u16(at) | u16(at + 2) << 16; };
        EXPECT_EQ(std::string(bytes.data(), 4), "RIFF");
        EXPECT_EQ(std::string(bytes.data() + 8, 4), "WAVE");
        EXPECT_EQ(u16(20), 1);   // PCM
        EXPECT_EQ(u16(34), 16);  // bits
        r.channels = u16(22);
        r.rate = u32(24);
        const std::size_t data = static_cast<std::size_t>(u32(40));
        EXPECT_EQ(data, bytes.size() - 44) << "the header's size matches the samples written";
        r.samples.resize(data / 2);
        // Copied byte for byte, which relies on the host being little-endian like the file.
        std::memcpy(r.samples.data(), bytes.data() + 44, r.samples.size() * 2);
        return r;
    }

    // Root-mean-square level (0..1) between two moments of the run, in seconds from its start.
    float level(double from, double to) const {
        // The time is cut to a whole frame before multiplying by the channels, so a window starts
        // on the first channel: 0.5 s at 48000 Hz stereo is frame 24000, index 48000.
        const std::size_t a = static_cast<std::size_t>(from * rate) * channels;
        const std::size_t b = std::min(samples.size(), static_cast<std::size_t>(to * rate) * channels);
        // An empty window, or one past the end of the recording, counts as silence instead of
        // dividing by zero.
        if (b <= a) return 0;
        double sum = 0;
        for (std::size_t i = a; i < b; ++i) sum += (samples[i] / 32768.0) * (samples[i] / 32768.0);
        return static_cast<float>(std::sqrt(sum / static_cast<double>(b - a)));
    }
};

TEST(SoundScenario, Level1IsHeardAtWaveStartPickaxeHitAndCoins) {
    const std::string path = (std::filesystem::temp_directory_path() / "wavegate-sound-scenario.wav").string();
    ConsoleHarness run;
    InputCommands::install(run.console(), run.scene(), {});
    AdControllerSet::ensure(run.scene());
    run.ok({{"cmd", "load"}, {"scene", "Level1"}});
    // The music loops would cover everything: turned down, single sounds stand alone.
    for (const char* music : {"Waves/MainDoor/BgCalm", "Waves/MainDoor/BgWave"})
        run.ok({{"cmd", "set"}, {"object", music}, {"component", "AudioSource"}, {"field", "volume"}, {"value", 0}});
    // The hero stands at the stone node, facing it.
    run.ok({{"cmd", "set"},
            {"object", "tag:Player"},
            {"component", "Transform"},
            {"field", "position"},
            {"value", {2, 0, -20.6}}});
    run.ok({{"cmd", "set"},
            {"object", "tag:Player"},
            {"component", "Transform"},
            {"field", "rotation"},
            {"value", {0, 0, 0}}});
    // This second passes before the recording device is attached, so what sounds in it is not in
    // the file.
    run.ok({{"cmd", "step"}, {"seconds", 1.0}});

    auto& audio = run.scene().system<AudioSystem>();
    auto wav = std::make_unique<WavFileDevice>(audio.mixer().sampleRate(), audio.mixer().channels());
    std::string error;
    ASSERT_TRUE(wav->open(path, error)) << error;
    // setDevice takes the ownership, so a plain pointer is kept for closing the file later.
    WavFileDevice* recording = wav.get();
    audio.setDevice(std::move(wav));
    // Read with no step since the device was attached, so that now() matches the position in the
    // recording.
    const double start = run.ok({{"cmd", "time"}})["time"].get<double>();
    const auto now = [&] { return run.ok({{"cmd", "time"}})["time"].get<double>() - start; };
    const auto step = [&](double seconds) { run.ok({{"cmd", "step"}, {"seconds", seconds}}); };

    step(1.0);
    const double quietEnd = now();
    run.ok({{"cmd", "click"}, {"object", "HUD/StartWave"}});
    const double waveAt = now();
    step(2.0);
    const double pickAt = now();
    run.ok({{"cmd", "click"}, {"object", "HUD/ActionButton"}});
    step(1.5);
    const double coinAt = now();
    run.ok({{"cmd", "call"},
            {"object", "GameController"},
            {"component", "GameController"},
            {"method", "PlusMinusCoins"},
            {"args", {5}}});
    step(1.5);
    const double end = now();
    // Closed before it is read back, as read() compares the header's size with the bytes in the
    // file.
    recording->close();

    const Recording heard = Recording::read(path);
    ASSERT_EQ(heard.rate, audio.mixer().sampleRate());
    // Samples / channels / rate gives seconds; the steps above add up to 6.
    EXPECT_NEAR(static_cast<double>(heard.samples.size()) / heard.channels / heard.rate, end, 0.05);

    // Levels on the 0..1 scale of level(), about 16 and 328 in 16-bit units. The wide gap keeps a
    // faint remnant from passing as a sound.
    constexpr float kSilence = 0.0005f, kSound = 0.01f;
    EXPECT_LT(heard.level(0.05, quietEnd), kSilence) << "nothing plays before the wave";
    EXPECT_GT(heard.level(waveAt, waveAt + 1.0), kSound) << "the door opens for the wave";
    EXPECT_GT(heard.level(pickAt, pickAt + 1.0), kSound) << "the pickaxe knocks on the stone";
    // The hit gets a second to fade, which leaves the last half second before the coins to judge.
    EXPECT_LT(heard.level(pickAt + 1.0, coinAt), kSilence) << "quiet after the hit";
    EXPECT_GT(heard.level(coinAt, coinAt + 0.5), kSound) << "the coins tick";
    EXPECT_LT(heard.level(coinAt + 0.7, end), kSilence) << "quiet after the coins";
    std::filesystem::remove(path);
}

}  // namespace
}  // namespace wg::test
