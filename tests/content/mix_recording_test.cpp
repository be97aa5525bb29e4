// Sound tested for real: the game window plays a clip at a scripted time and the mix that the
// sound library's file-writing driver recorded holds it there, with silence before.
#include "tests/support/mix_recording.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "engine/audio/sound_synth.h"
#include "tests/support/audio_analysis.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// A copy of the game's assets with one more scene in the build list.
void addScene(const test::TempDir& dir, const std::string& name, const std::string& text) {
    fs::copy(fs::path(SPELLWALK_SOURCE_DIR) / "assets", dir / "assets", fs::copy_options::recursive);
    dir.write(fs::path("assets") / "scenes" / (name + ".json"), text);
    std::ifstream in(dir / "assets" / "project.json");
    auto project = nlohmann::json::parse(in);
    project["scenes"].push_back(name);
    std::ofstream(dir / "assets" / "project.json") << project.dump(1);
}

std::vector<float> clipAt(const std::string& name, int rate) {
    std::ifstream in(fs::path(SPELLWALK_SOURCE_DIR) / "assets" / "audio" / (name + ".json"));
    std::string error;
    const auto samples = engine::synthesizeSound(std::string(std::istreambuf_iterator<char>(in), {}), error);
    EXPECT_EQ(error, "");
    return test::resampled(test::toFloat(samples), engine::kSynthRate, rate);
}

TEST(MixRecording, AClipIsInTheMixFromTheMomentItWasPlayedWithSilenceBefore) {
    test::TempDir dir{"spellwalk-mix"};
    addScene(dir, "Mix Check", R"({"objects": [
        {"name": "Main Camera", "tag": "MainCamera", "position": [0, 1, -5], "components": [{"type": "Camera"}]},
        {"name": "Speaker", "components": [{"type": "AudioSource", "clip": "Hit", "playOnAwake": false}]}]})");
    dir.write("play.script", "1 call /Speaker Play\n");

    const test::MixRecording mix = test::recordMix(dir / "assets", "Mix Check", dir / "play.script", 2.0, dir.path());
    if (!mix.skipped.empty()) GTEST_SKIP() << mix.skipped;
    ASSERT_EQ(mix.exitCode, 0) << mix.output;
    ASSERT_GT(mix.rate, 0) << "the window did not record its mix:\n" << mix.output;
    ASSERT_GE(mix.seconds(), 2.0) << mix.output;

    const auto hit = clipAt("Hit", mix.rate);
    const double hitSeconds = static_cast<double>(hit.size()) / mix.rate;
    EXPECT_EQ(test::peak(mix.mono, mix.rate, 0.0, 1.0), 0.0f);  // nothing before it was played

    const test::Found found = test::findClip(mix.mono, mix.rate, hit, 0.9, 1.2);
    EXPECT_GE(found.seconds, 1.0);
    EXPECT_LE(found.seconds, 1.0 + test::kMixBufferSeconds);
    EXPECT_GT(found.correlation, 0.95);
    EXPECT_EQ(test::peak(mix.mono, mix.rate, found.seconds + hitSeconds + 0.01, 2.0), 0.0f);  // played once
}

}  // namespace
