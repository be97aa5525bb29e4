/*
 * Checks that sounds last as long as their clips on the engine's clock, with or without an audio
 * device. Tests install the audio service, give it clips as generated tones or asset files, and
 * drive AudioSource components by stepping the engine. The fixture runs on a default engine, where
 * the service is not audible, while the device tests turn headless mode off. Clip lengths, the
 * shared listener volume and the logging of missing clips are checked as well.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_service.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "tests/support/temp_dir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class AudioTest : public ::testing::Test {
protected:
    // The service is installed before any source exists, with a 0.3 s tone whose length the
    // timings below are built on.
    void SetUp() override {
        engine.log().addSink(log);
        AudioService::install(engine).addTone("beep", 440.0f, 0.3f);
    }
    AudioSource& makeSource(bool loop = false) {
        auto& s = engine.CreateObject("Speaker").AddComponent<AudioSource>();
        // With playOnAwake off, playback begins only at a test's own Play call.
        s.playOnAwake = false;
        s.loop = loop;
        s.clip = {"beep"};
        return s;
    }
    void run(float seconds, float dt = 0.1f) {
        // The small margin keeps rounding in the summed t from adding a step: run(0.2f) takes
        // exactly two steps of 0.1 s.
        for (float t = 0.0f; t < seconds - 1e-4f; t += dt) engine.step(dt);
    }
    Engine engine;
    std::shared_ptr<CaptureSink> log = std::make_shared<CaptureSink>();
};

TEST_F(AudioTest, HeadlessPlaybackLastsTheClipLength) {
    AudioSource& s = makeSource();
    EXPECT_FALSE(engine.service<AudioService>()->audible());
    s.Play();
    EXPECT_TRUE(s.isPlaying());
    run(0.2f);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_NEAR(s.time(), 0.2f, 1e-4f);
    // The third step reaches 0.3 s, the full length of the clip, and a clip that does not loop
    // ends there.
    engine.step(0.1f);
    EXPECT_FALSE(s.isPlaying());
}

struct PlaybackCase {
    // Becomes the suffix of the test's name, so it must be unique within the table and hold only
    // letters, digits or underscores.
    const char* name;
    bool loop;
    float timeScale;
    float seconds;
    bool playing;
};

class PlaybackTable : public AudioTest, public ::testing::WithParamInterface<PlaybackCase> {};

TEST_P(PlaybackTable, IsPlayingAfter) {
    const PlaybackCase& c = GetParam();
    AudioSource& s = makeSource(c.loop);
    s.Play();
    engine.setTimeScale(c.timeScale);
    run(c.seconds);
    EXPECT_EQ(s.isPlaying(), c.playing);
}

// Expected states follow from seconds times timeScale against the 0.3 s clip: at half speed 0.5 s
// of stepping plays 0.25 s, so the sound is still on, while a full 1.0 s is past the end.
INSTANTIATE_TEST_SUITE_P(Cases, PlaybackTable,
                         ::testing::Values(PlaybackCase{"OneShotEnds", false, 1.0f, 1.0f, false},
                                           PlaybackCase{"LoopGoesOn", true, 1.0f, 5.0f, true},
                                           PlaybackCase{"TimeScaleZeroHolds", false, 0.0f, 2.0f, true},
                                           PlaybackCase{"HalfSpeedTakesLonger", false, 0.5f, 0.5f, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AudioTest, PlayRestartsAndStopOrDisableEnds) {
    AudioSource& s = makeSource();
    s.Play();
    run(0.2f);
    s.Play();  // from the start again
    EXPECT_FLOAT_EQ(s.time(), 0.0f);
    // Without the restart the position would be 0.2 + 0.2 = 0.4 s, past the end of the clip.
    run(0.2f);
    EXPECT_TRUE(s.isPlaying());
    s.Stop();
    EXPECT_FALSE(s.isPlaying());
    s.Play();
    s.setEnabled(false);
    EXPECT_FALSE(s.isPlaying());
    s.playOnAwake = true;
    s.setEnabled(true);  // plays on enable
    EXPECT_TRUE(s.isPlaying());
}

TEST_F(AudioTest, ListenerVolumeIsGlobalAndClamped) {
    EXPECT_FLOAT_EQ(AudioListener::volume(engine), 1.0f);
    AudioListener::setVolume(engine, 0.0f);
    EXPECT_FLOAT_EQ(AudioListener::volume(engine), 0.0f);
    // The volume is 0 at this point, so the 1.0 read next comes from clamping 3.0 and not from the
    // default.
    AudioListener::setVolume(engine, 3.0f);
    EXPECT_FLOAT_EQ(engine.service<AudioService>()->listenerVolume(), 1.0f);
}

TEST(AudioAssets, ClipsLoadFromWavAndToneFilesAndMissingOnesAreLogged) {
    const fs::path dir = fs::path(SPELLWALK_BINARY_DIR) / "test_audio_assets";
    fs::create_directories(dir / "audio");
    {
        // 0.5 s of 8-bit mono silence at 8000 Hz.
        std::ofstream wav(dir / "audio" / "click.wav", std::ios::binary);
        // Writes the low n bytes of v, least significant first, as WAV headers need: 8000 is
        // 0x1F40 and goes out as 40 1F 00 00.
        auto le = [&](uint32_t v, int n) {
            for (int i = 0; i < n; ++i) wav.put(static_cast<char>((v >> (8 * i)) & 0xFF));
        };
        wav << "RIFF";
        // The RIFF size counts all that follows it: 36 bytes of remaining headers plus 4000 bytes
        // of samples.
        le(36 + 4000, 4);
        wav << "WAVEfmt ";
        // Format chunk in order: 16 bytes long, PCM, one channel, 8000 samples per second, 8000
        // bytes per second, 1 byte per frame, 8 bits per sample.
        le(16, 4), le(1, 2), le(1, 2), le(8000, 4), le(8000, 4), le(1, 2), le(8, 2);
        wav << "data";
        le(4000, 4);
        // 8-bit WAV samples are unsigned, so silence is the midpoint 128 and not 0.
        for (int i = 0; i < 4000; ++i) wav.put(static_cast<char>(128));
        // These temporary streams close at the end of their statements and wav closes with the
        // block, so the files are complete before the service reads them.
        std::ofstream(dir / "audio" / "chime.json") << R"({"tone": 880, "seconds": 0.25})";
        std::ofstream(dir / "audio" / "bad.json") << R"({"seconds": 1})";
    }
    EngineConfig config;
    config.assetsDir = dir;
    Engine engine(config);
    auto log = std::make_shared<CaptureSink>();
    engine.log().addSink(log);
    auto& audio = AudioService::install(engine);
    EXPECT_NEAR(audio.clipLength({"click"}), 0.5, 1e-9);
    EXPECT_NEAR(audio.clipLength({"chime"}), 0.25, 1e-3);
    EXPECT_LT(audio.clipLength({"bad"}), 0.0);
    EXPECT_LT(audio.clipLength({"nothing"}), 0.0);
    // Asked a second time on purpose: the clip still has no length, but the log must hold only one
    // line about it.
    EXPECT_LT(audio.clipLength({"nothing"}), 0.0);
    int missing = 0;
    for (const auto& t : log->texts()) missing += t.starts_with("Audio: clip 'nothing' not found") ? 1 : 0;
    EXPECT_EQ(missing, 1);

    auto& s = engine.CreateObject("Speaker").AddComponent<AudioSource>();
    s.clip = {"nothing"};
    s.Play();
    EXPECT_FALSE(s.isPlaying());
}

TEST(AudioDevice, WindowBuildWithoutADeviceRunsSilentWithTheSameTiming) {
    EngineConfig config;
    config.headless = false;
    Engine engine(config);
    auto log = std::make_shared<CaptureSink>();
    engine.log().addSink(log);
    auto& audio = AudioService::install(engine);
    // A machine with a working device skips this check; the timing below must hold either way.
    if (!audio.audible()) {
        int lines = 0;
        for (const auto& t : log->texts()) lines += t.starts_with("Audio: no audio device") ? 1 : 0;
        EXPECT_EQ(lines, 1);
    }
    audio.addTone("beep", 440.0f, 0.3f);
    auto& s = engine.CreateObject("Speaker").AddComponent<AudioSource>();
    s.clip = {"beep"};
    s.Play();
    engine.step(0.2f);
    EXPECT_TRUE(s.isPlaying());
    engine.step(0.1f);
    EXPECT_FALSE(s.isPlaying());
}

// With the file-writing driver the audio thread waits for the game between buffers while holding
// the sound library's lock; the start-up must not take that lock once the device runs. A driver
// without delay reaches its first wait at once, which made the start-up hang before.
TEST(AudioDevice, ARecordedMixStartsWithoutWaitingForItself) {
    const test::TempDir dir{"spellwalk-audio-start"};
    const std::string file = (dir / "mix.raw").string();
    // SDL reads its driver and output settings from the environment, so they must be set before
    // install opens the device.
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "0", 1);
    // Atomic because the main thread sets it while the watchdog polls it.
    std::atomic<bool> started{false};
    std::thread watchdog([&] {
        // 200 waits of 50 ms make 10 s; once started is set the loop ends within one wait.
        for (int i = 0; i < 200 && !started; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (!started) {
            std::fprintf(stderr, "the audio service did not start within 10 s\n");
            // A thread stuck in install cannot be joined or unwound, so ending the process is the
            // only way to report the hang.
            std::abort();
        }
    });
    {
        // The engine lives only inside this block, so it is gone before the size of the recorded
        // file is read.
        EngineConfig config;
        config.headless = false;
        Engine engine(config);
        auto& audio = AudioService::install(engine);
        started = true;
        audio.addTone("beep", 440.0f, 0.05f);
        auto& s = engine.CreateObject("Speaker").AddComponent<AudioSource>();
        s.clip = {"beep"};
        s.Play();
        for (int i = 0; i < 10; ++i) engine.step(1.0f / 60.0f);
    }
    // A joinable std::thread must be joined before it is destroyed, or the program terminates.
    watchdog.join();
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
    unsetenv("SDL_DISKAUDIODELAY");
    EXPECT_GT(std::filesystem::file_size(file), 0u);
}

}  // namespace
}  // namespace engine
