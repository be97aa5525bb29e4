// Sound tested for real: the game window plays a clip at a scripted time and the mix that the
// sound library's file-writing driver recorded holds it there, with silence before; in Level 1
// each spell is heard from the moment it is cast.
#include "tests/support/mix_recording.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>

#include "engine/audio/sound_synth.h"
#include "tests/support/audio_analysis.h"
#include "tests/support/run_script.h"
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

// The spells drawn at Level 1's first platform, one after another, and the sound each casts; every
// spell is at hand for the run (the activator's development switch), as for a player who opened them.
TEST(MixRecording, EachSpellIsHeardInLevel1WhenItIsCastWithSilenceBefore) {
    struct Cast {
        const char* figure;
        const char* sound;
    };
    const std::vector<Cast> casts{{"DefaultAttack", "Spell Default"},
                                  {"Lighting", "Spell Lightning"},
                                  {"Water", "Spell Water"},
                                  {"Fire", "Spell Fire"},
                                  {"Move", "Spell Move"}};
    test::TempDir dir{"spellwalk-spell-mix"};
    std::string script = "0 set /Canvas:playerSpellActivator.debugFullSpell true\n1 click GameManager.btn_tapToPlay\n";
    for (size_t i = 0; i < casts.size(); ++i)
        script += std::to_string(4.5 + 1.6 * static_cast<double>(i)) + " draw " + casts[i].figure + "\n";
    constexpr double kSeconds = 13.0;

    // The headless runner plays the same script on the same frames: its trace says when each
    // spell was released (its sound starts in that frame) and that it was the spell drawn.
    app::RunOptions run;
    run.scene = "Level 1";
    run.seconds = kSeconds;
    std::string trace, messages;
    ASSERT_EQ(test::runScript(run, dir / "play.script", script, trace, messages).exitCode, 0) << messages;
    std::vector<double> released;
    std::vector<std::string> recognised;
    static const std::regex line{R"(^\d+ (\d+\.\d+) I (User tapped|Gesture: recognised (\w+)))"};
    std::istringstream lines(trace);
    for (std::string l; std::getline(lines, l);) {
        std::smatch m;
        if (!std::regex_search(l, m, line)) continue;
        if (m[3].matched)
            recognised.push_back(m[3]);
        else
            released.push_back(std::stod(m[1]));
    }
    ASSERT_EQ(released.size(), casts.size()) << trace;
    for (size_t i = 0; i < casts.size(); ++i) ASSERT_EQ(recognised.at(i), casts[i].figure) << trace;

    const test::MixRecording mix = test::recordMix(fs::path(SPELLWALK_SOURCE_DIR) / "assets", "Level 1",
                                                   dir / "play.script", kSeconds, dir.path());
    if (!mix.skipped.empty()) GTEST_SKIP() << mix.skipped;
    ASSERT_EQ(mix.exitCode, 0) << mix.output;
    ASSERT_GT(mix.rate, 0) << "the window did not record its mix:\n" << mix.output;
    ASSERT_GE(mix.seconds(), kSeconds) << mix.output;

    EXPECT_EQ(test::peak(mix.mono, mix.rate, 0.0, released.front()), 0.0f);  // nothing before the first cast
    constexpr double kFrame = 1.0 / 60.0;
    for (size_t i = 0; i < casts.size(); ++i) {
        SCOPED_TRACE(casts[i].figure);
        const auto clip = clipAt(casts[i].sound, mix.rate);
        const test::Found found = test::findClip(mix.mono, mix.rate, clip, released[i] - 0.2, released[i] + 0.2);
        EXPECT_GE(found.seconds, released[i] - kFrame);
        EXPECT_LE(found.seconds, released[i] + test::kMixBufferSeconds + kFrame);
        EXPECT_GT(found.correlation, 0.9);
    }
}

}  // namespace
