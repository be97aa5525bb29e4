// The game's sounds, made by our own code from the recipes in assets/audio.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/audio/sound_synth.h"
#include "tests/support/audio_analysis.h"

namespace fs = std::filesystem;

namespace {

// Renders the recipe of that name to float samples at the synthesizer's own rate. The checks here
// are EXPECTs, so a missing or faulty recipe fails the test but still returns whatever was
// rendered, and callers must cope with an empty clip.
std::vector<float> sound(const std::string& name) {
    std::ifstream in(fs::path(SPELLWALK_SOURCE_DIR) / "assets" / "audio" / (name + ".json"));
    EXPECT_TRUE(in) << name;
    std::string error;
    const auto s = engine::synthesizeSound(std::string(std::istreambuf_iterator<char>(in), {}), error);
    EXPECT_EQ(error, "") << name;
    return test::toFloat(s);
}

TEST(GameSounds, EveryRecipeRendersAudiblyWithoutClipping) {
    // The folder itself is the list, so a recipe added to it is checked without a change here.
    for (const auto& e : fs::directory_iterator(fs::path(SPELLWALK_SOURCE_DIR) / "assets" / "audio")) {
        if (e.path().extension() != ".json") continue;
        const auto s = sound(e.path().stem().string());
        SCOPED_TRACE(e.path().filename().string());
        ASSERT_FALSE(s.empty());
        // The end time lies far beyond the length of a sound effect, so the peak is taken over the
        // whole clip. A peak of 0.1 or less counts as too quiet, one above 0.99 as clipped.
        const float p = test::peak(s, engine::kSynthRate, 0.0, 1e9);
        EXPECT_GT(p, 0.1f);
        EXPECT_LE(p, 0.99f);
    }
}

TEST(GameSounds, EachSpellAndTheHitAreToldApartByEar) {
    const std::vector<std::string> names{"Spell Default", "Spell Lightning", "Spell Water",
                                         "Spell Fire",    "Spell Move",      "Hit"};
    std::vector<test::SoundTraits> traits;
    for (const auto& n : names) traits.push_back(test::traitsOf(sound(n), engine::kSynthRate));
    // Starting b after a compares each pair once and no sound with itself: six names give 15
    // pairs.
    for (size_t a = 0; a < names.size(); ++a)
        for (size_t b = a + 1; b < names.size(); ++b)
            EXPECT_TRUE(test::distinct(traits[a], traits[b]))
                << names[a] << " and " << names[b] << ": timbre "
                << test::correlationOf(traits[a].spectrum, traits[b].spectrum) << ", rhythm "
                << test::correlationOf(traits[a].envelope, traits[b].envelope) << ", lengths " << traits[a].seconds
                << " " << traits[b].seconds;
}

}  // namespace
