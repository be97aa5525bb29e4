/*
 * Checks the synthesizer that turns JSON recipes into 16-bit samples. The tests do not compare
 * stored waveforms; they measure the samples, taking pitch from zero crossings and loudness from
 * the root mean square over a time window. Broken recipes must give no samples and an exact error
 * text. The last test goes through the audio service, which finds recipe files by clip name and
 * logs those it cannot use.
 */
#include "engine/audio/sound_synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_service.h"
#include "engine/core/engine.h"
#include "tests/support/temp_dir.h"

namespace engine {
namespace {

// For recipes that must be valid: an error text fails the test and shows the recipe, yet the
// samples are still returned.
std::vector<int16_t> make(const std::string& recipe) {
    std::string error;
    auto s = synthesizeSound(recipe, error);
    EXPECT_EQ(error, "") << recipe;
    return s;
}

// Upward zero crossings per second over [from, to) seconds: the pitch of a plain wave.
double pitch(const std::vector<int16_t>& s, double from, double to) {
    int crossings = 0;
    const auto a = static_cast<size_t>(from * kSynthRate), b = static_cast<size_t>(to * kSynthRate);
    // Starts one past a because each sample is compared with the one before it. A 440 Hz tone over
    // 0.4 s crosses upward about 176 times, and 176 / 0.4 = 440.
    for (size_t i = a + 1; i < b && i < s.size(); ++i)
        if (s[i - 1] < 0 && s[i] >= 0) ++crossings;
    return crossings / (to - from);
}

// Loudness as a fraction of full scale, from 0 to 1. A window without samples gives 0 instead of
// dividing by zero.
double rms(const std::vector<int16_t>& s, double from, double to) {
    double sum = 0.0;
    size_t n = 0;
    for (size_t i = static_cast<size_t>(from * kSynthRate); i < static_cast<size_t>(to * kSynthRate) && i < s.size();
         ++i, ++n)
        sum += static_cast<double>(s[i]) * s[i];
    return n ? std::sqrt(sum / n) / 32768.0 : 0.0;
}

TEST(SoundSynth, ToneSweepMelodyAndRepeatsSoundWhereAndHowTheRecipeSays) {
    const auto tone = make(R"({"layers": [{"wave": "sine", "from": 440, "seconds": 0.5}]})");
    EXPECT_EQ(tone.size(), static_cast<size_t>(0.5 * kSynthRate));
    // One crossing more or less over 0.4 s shifts the result by 2.5 Hz, so the tolerance allows
    // two.
    EXPECT_NEAR(pitch(tone, 0.05, 0.45), 440.0, 5.0);

    const auto sweep = make(R"({"layers": [{"wave": "triangle", "from": 200, "to": 800, "seconds": 1}]})");
    // The bounds only say that the pitch begins near 200 Hz and ends near 800 Hz, and leave the
    // curve between them open.
    EXPECT_LT(pitch(sweep, 0.0, 0.2), 300.0);
    EXPECT_GT(pitch(sweep, 0.8, 1.0), 600.0);

    const auto melody = make(R"({"layers": [{"notes": [["A4", 0.25], ["-", 0.25], ["A5", 0.25]]}]})");
    // No length is given for the layer, so the notes set it: 3 x 0.25 = 0.75 s, the rest included.
    EXPECT_EQ(melody.size(), static_cast<size_t>(std::llround(0.75 * kSynthRate)));
    // Each window stays 0.02 s inside its note, away from the edges where the neighbouring note or
    // rest would disturb the count.
    EXPECT_NEAR(pitch(melody, 0.02, 0.23), 440.0, 10.0);
    EXPECT_EQ(rms(melody, 0.26, 0.49), 0.0);  // the rest
    EXPECT_NEAR(pitch(melody, 0.52, 0.73), 880.0, 15.0);

    // Three beeps 0.2 s apart, then silence to the length asked for.
    const auto beeps =
        make(R"({"seconds": 1.0, "layers": [{"from": 600, "seconds": 0.05, "repeat": {"every": 0.2, "times": 3}}]})");
    EXPECT_EQ(beeps.size(), static_cast<size_t>(kSynthRate));
    // The beeps cover 0 to 0.05, 0.2 to 0.25 and 0.4 to 0.45 s, and each window lies within one of
    // them.
    for (double at : {0.0, 0.2, 0.4}) EXPECT_GT(rms(beeps, at + 0.01, at + 0.04), 0.2) << at;
    // Two gaps between beeps and one spot in the tail, all of which must be exactly zero and not
    // merely quiet.
    for (double at : {0.1, 0.3, 0.7}) EXPECT_EQ(rms(beeps, at, at + 0.05), 0.0) << at;
}

TEST(SoundSynth, FiltersShapeNoiseAndLoudMixesAreScaledToFit) {
    const auto low = make(R"({"layers": [{"wave": "noise", "seconds": 0.5, "lowpass": 300}]})");
    const auto high = make(R"({"layers": [{"wave": "noise", "seconds": 0.5, "highpass": 5000}]})");
    // Noise has no pitch, but its crossing rate still tells how bright it is.
    EXPECT_LT(pitch(low, 0, 0.5), pitch(high, 0, 0.5) / 4);  // far fewer crossings: darker
    EXPECT_EQ(low, make(R"({"layers": [{"wave": "noise", "seconds": 0.5, "lowpass": 300}]})"));  // deterministic
    EXPECT_NE(make(R"({"layers": [{"wave": "noise", "seconds": 0.1, "seed": 2}]})"),
              make(R"({"layers": [{"wave": "noise", "seconds": 0.1, "seed": 3}]})"));

    const auto loud = make(R"({"layers": [{"wave": "square", "from": 100, "seconds": 0.2, "volume": 1},
                                          {"wave": "square", "from": 100, "seconds": 0.2, "volume": 1}]})");
    // Compares magnitudes, so a peak on the negative side counts as well.
    const auto peak =
        std::max_element(loud.begin(), loud.end(), [](int16_t a, int16_t b) { return std::abs(a) < std::abs(b); });
    // Two equal square waves at full volume add up to twice the range. The mix must be scaled to
    // about 0.98 of 32767, roughly 32112, with 1 to spare for rounding; the lower bound catches
    // scaling that goes too far.
    EXPECT_LE(std::abs(*peak), 32767 * 0.98 + 1);
    EXPECT_GE(std::abs(*peak), 32767 * 0.97);
}

TEST(SoundSynth, BadRecipesNameTheLayerAndTheKey) {
    struct Case {
        const char* recipe;
        const char* error;
    };
    // Error texts are compared in full. Layers count from zero, and one bad layer rejects the
    // whole recipe: in the fourth case layer 0 is valid, yet no samples come back.
    for (const Case& c : {
             Case{R"({"layers": []})", "a sound needs a list of \"layers\""},
             Case{R"({"layers": [{"from": 1}], "loud": 1})", "unknown key 'loud'"},
             Case{R"({"layers": [{"wave": "sqare", "from": 1, "seconds": 1}]})", "layers[0]: unknown wave 'sqare'"},
             Case{R"({"layers": [{"from": 440, "seconds": 1}, {"seconds": 1}]})",
                  "layers[1]: from: a tone needs a pitch in Hz"},
             Case{R"({"layers": [{"from": 440}]})", "layers[0]: seconds: a layer without notes needs a length"},
             Case{R"({"layers": [{"notes": [["H4", 1]]}]})", "layers[0]: notes: 'H4' is not a note"},
             Case{R"({"layers": [{"from": 440, "seconds": 1, "volume": -1}]})",
                  "layers[0]: volume: expected a number >= 0"},
             Case{R"({"layers": [{"from": 440, "seconds": 1, "repeat": {"every": 1}}]})",
                  "layers[0]: repeat: expected {\"every\": seconds, \"times\": count >= 1}"},
             Case{R"({"layers": [{"from": 440, "seconds": 1, "lowpass": [0, 100]}]})",
                  "layers[0]: lowpass: expected a cut-off in Hz or [from, to]"},
             Case{"{", "not valid JSON"},
         }) {
        std::string error;
        EXPECT_TRUE(synthesizeSound(c.recipe, error).empty()) << c.recipe;
        EXPECT_EQ(error, c.error) << c.recipe;
    }
}

TEST(SoundSynth, NoteNames) {
    EXPECT_DOUBLE_EQ(noteFrequency("A4"), 440.0);
    EXPECT_NEAR(noteFrequency("C4"), 261.63, 0.01);
    // C sharp and D flat name the same key, so both spellings must give one frequency.
    EXPECT_NEAR(noteFrequency("C#5"), noteFrequency("Db5"), 1e-9);
    EXPECT_NEAR(noteFrequency("A2"), 110.0, 1e-9);
    // 0 marks a name that cannot be read: no octave, an unknown letter, a stray character or a
    // lower-case note.
    for (const char* bad : {"", "A", "H2", "A#", "Ax4", "a4"}) EXPECT_EQ(noteFrequency(bad), 0.0) << bad;
}

TEST(SoundSynth, TheAudioServicePlaysARecipeFileAndReportsABrokenOne) {
    test::TempDir dir{"spellwalk-synth"};
    dir.write("audio/Chirp.json", R"({"layers": [{"from": 900, "to": 300, "seconds": 0.25}]})");
    dir.write("audio/Broken.json", R"({"layers": [{"wave": "hum", "seconds": 1}]})");
    EngineConfig config;
    config.assetsDir = dir.path();
    Engine e(config);
    auto log = std::make_shared<CaptureSink>();
    e.log().addSink(log);
    auto& audio = AudioService::install(e);
    EXPECT_NEAR(audio.clipLength({"Chirp"}), 0.25, 1e-4);
    EXPECT_LT(audio.clipLength({"Broken"}), 0.0);
    // One record in all means the good recipe logged nothing. It has to be an ASSERT, since the
    // next line reads element 0.
    ASSERT_EQ(log->records().size(), 1u);
    EXPECT_EQ(log->records()[0].text,
              "Audio: " + (dir / "audio/Broken.json").string() + ": layers[0]: unknown wave 'hum'");
}

}  // namespace
}  // namespace engine
