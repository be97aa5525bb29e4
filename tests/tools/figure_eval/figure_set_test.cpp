#include "figure_set.h"

#include <gtest/gtest.h>

#include "app/autoplay/figure_samples.h"
#include "engine/gesture/recognizer.h"
#include "rejection.h"
#include "tests/support/temp_dir.h"

namespace figure_eval {
namespace {

using namespace engine::gesture;

const std::filesystem::path kRoot = SPELLWALK_SOURCE_DIR;
const std::filesystem::path kFigures = kRoot / "assets" / "figures";
const std::filesystem::path kDataset = kRoot / ".." / "shared" / "datasets" / "unistroke";

const std::vector<GestureSample>& HumanSamples() {
    static const std::vector<GestureSample> samples = LoadGestureLogFolder(kDataset).samples;
    return samples;
}

TEST(FigureSet, TheGameFigureSetLoadsWithItsIds) {
    const PatternSetLoad load = LoadPatternDirectory(kFigures);
    ASSERT_TRUE(load.ok()) << load.error();
    // Spell figures are named exactly after the spells; obstacle answers contain "Custom", one per
    // gesture-locked obstacle kind; custom-enemy answers contain "Enemy" and not "Custom".
    for (const char* id : {"DefaultAttack", "Lighting", "Water", "Fire", "Move", "Custom_Water", "Custom_Box",
                           "Custom_Door", "Custom_Trap", "Enemy_Dragon"}) {
        const PatternHandle p = load.set.Find(id);
        ASSERT_NE(p, nullptr) << id;
        EXPECT_FALSE(p->templates().empty()) << id;
        EXPECT_TRUE(p->options().threshold.has_value()) << id << ": every figure learns its own threshold";
    }
    EXPECT_EQ(load.set.size(), 10u);
    EXPECT_EQ(load.set.Find("fire"), nullptr);  // ids are case-sensitive

    // The default attack is one straight leg; the bolt has three legs; the cross is also drawn as
    // two separate strokes.
    for (const GestureTemplate& t : load.set.Find("DefaultAttack")->templates()) {
        ASSERT_EQ(t.strokes.size(), 1u);
        EXPECT_EQ(t.strokes[0].size(), 2u);
    }
    for (const GestureTemplate& t : load.set.Find("Lighting")->templates()) {
        ASSERT_EQ(t.strokes.size(), 1u);
        EXPECT_EQ(t.strokes[0].size(), 4u);
    }
    EXPECT_EQ(load.set.Find("Custom_Trap")->templates().back().strokes.size(), 2u);
}

// The autoplayer draws a data set's log as the figure made of that log's class.
TEST(FigureSet, TheAutoplayerReadsTheDataSetsClassesAsTheFiguresMadeOfThem) {
    EXPECT_EQ(app::figureOfDatasetClass(), IdOfDatasetClass());
}

TEST(FigureSet, EachFigureRecognisesItsOwnTemplates) {
    const PatternSetLoad load = LoadPatternDirectory(kFigures);
    ASSERT_TRUE(load.ok()) << load.error();
    const Recognizer recognizer(load.set);
    for (const PatternHandle& p : load.set.patterns()) {
        for (const GestureTemplate& t : p->templates()) {
            const RecognitionResult r = recognizer.Recognize(t.strokes);
            EXPECT_EQ(r.id(), p->id());
            EXPECT_NEAR(r.score(), 1.0f, 1e-3f) << p->id();
        }
    }
}

TEST(FigureSet, TheExportBuildsExactlyTheCommittedFiles) {
    if (HumanSamples().empty()) GTEST_SKIP() << "no human gesture logs at " << kDataset.string();
    const FigureSetBuild build = BuildFigureSet(HumanSamples(), ShippedTemplateSubjects());
    ASSERT_TRUE(build.ok()) << build.error;
    EXPECT_EQ(DifferingFigureFiles(build, kFigures), std::vector<std::string>{})
        << "the committed figures are not what `figure_eval export` builds";

    // Written elsewhere, the files load back as the build.
    test::TempDir out("spellwalk-export");
    ASSERT_EQ(WriteFigureFiles(build, out.path()), "");
    EXPECT_TRUE(DifferingFigureFiles(build, out.path()).empty());
    const PatternSetLoad back = LoadPatternDirectory(out.path());
    ASSERT_TRUE(back.ok()) << back.error();
    ASSERT_EQ(back.set.size(), build.set.size());
    for (const auto& p : build.set.patterns()) {
        const PatternHandle q = back.set.Find(p->id());
        ASSERT_NE(q, nullptr) << p->id();
        EXPECT_EQ(q->options().threshold, p->options().threshold) << p->id();
        EXPECT_EQ(q->templates().size(), p->templates().size()) << p->id();
    }
    // A changed or extra file is named.
    out.write("Water.json", "{}");
    out.write("Extra.json", "{}");
    EXPECT_EQ(DifferingFigureFiles(build, out.path()), (std::vector<std::string>{"Water.json", "Extra.json"}));
}

TEST(Rejection, EachFigureAcceptsItsShareOfNegativesButKeepsItsOwnDrawings) {
    // 100 negatives, three figures, a budget of 10%: each may accept 3 of them.
    std::vector<Match> negatives;
    for (int i = 0; i < 60; ++i) negatives.push_back({"A", 0.5004f + 0.005f * i, -1.0f});  // up to 0.7954
    for (int i = 0; i < 30; ++i) negatives.push_back({"B", 0.4003f + 0.01f * i, 0.0f});    // up to 0.6903
    for (int i = 0; i < 10; ++i) negatives.push_back({"B", 0.95f, 0.945f});                // the margin rejects
    RejectionOptions options;
    options.budget = 0.1;
    options.lowest = 0.6f;
    options.margin = 0.01f;
    options.keepOwn = 0.9;
    // A's own drawings score from 0.7003 up in steps of 0.005: keeping 90 of 100 needs 0.750.
    std::map<std::string, std::vector<Match>> positives;
    for (int i = 0; i < 100; ++i) positives["A"].push_back({"A", 0.7003f + 0.005f * i, -1.0f});
    positives["A"].push_back({"B", 0.2f, -1.0f});  // recognised as another: no say in A's threshold
    const std::map<std::string, float> t = LearnThresholds({"A", "B", "C"}, negatives, positives, options);
    // A: just above its fourth best negative (0.7804) would be 0.781, lowered to keep its own.
    EXPECT_FLOAT_EQ(t.at("A"), 0.75f);
    // B: just above its fourth best negative (0.6603); C: no negative near, so the lowest allowed.
    EXPECT_FLOAT_EQ(t.at("B"), 0.661f);
    EXPECT_FLOAT_EQ(t.at("C"), 0.6f);
}

}  // namespace
}  // namespace figure_eval
