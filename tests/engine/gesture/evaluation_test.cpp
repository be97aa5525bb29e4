// Small, fast slices of the figure_eval measurements, so accuracy cannot silently regress.
// figure_eval runs the full protocols (100 trials per k, 1000 draws per figure).

#include "engine/gesture/evaluation.h"

#include <gtest/gtest.h>

#include "engine/gesture/pattern_set.h"

namespace engine::gesture {
namespace {

// The source folder comes from the build as a macro, so the tests find their data whatever folder
// they are started in. The human logs lie beside the source tree, not inside it, and may be
// absent; the figure files under assets must be there.
const std::filesystem::path kRoot = SPELLWALK_SOURCE_DIR;
const std::filesystem::path kDataset = kRoot / ".." / "shared" / "datasets" / "unistroke";

// Loads the logs on the first call only and hands both human tests the same vector, which lives
// until the program ends. An absent dataset has to come out as an empty vector, since that is what
// the tests check before they skip.
const std::vector<GestureSample>& HumanSamples() {
    static const std::vector<GestureSample> samples = LoadGestureLogFolder(kDataset).samples;
    return samples;
}

TEST(Evaluation, UserDependentAccuracyOnHumanLogs) {
    if (HumanSamples().empty()) {
        GTEST_SKIP() << "no human gesture logs at " << kDataset.string() << "; accuracy not measured";
    }
    UserDependentOptions options;
    // Three trials keep the test short. The seed is fixed so that the measured accuracy does not
    // wander around the limits below from run to run.
    options.trials = 3;
    options.seed = 1;
    const UserDependentReport r = RunUserDependent(HumanSamples(), options);
    // One row per k from 1 to 9, so row k - 1 belongs to k. This has to stop the test on failure,
    // because perK[0] and perK[8] are read next.
    ASSERT_EQ(r.perK.size(), 9u);
    EXPECT_EQ(r.classes, 16);
    EXPECT_EQ(r.groups, 18);  // 6 subjects x 3 speeds
    EXPECT_GE(r.perK[0].accuracy(), 0.97) << "k = 1";
    EXPECT_GE(r.perK[8].accuracy(), 0.995) << "k = 9";
    // Every k has to reach the limit of k = 1, so more templates may not make things much worse;
    // the stricter 0.995 is asked of k = 9 alone.
    for (const auto& row : r.perK) EXPECT_GE(row.accuracy(), 0.97) << "k = " << row.k;
}

TEST(Evaluation, GameFiguresAreRecognisedAndScribblesRejected) {
    const PatternSetLoad load = LoadPatternDirectory(kRoot / "assets" / "figures");
    ASSERT_TRUE(load.ok()) << load.error;
    const Recognizer recognizer(load.set);
    SyntheticOptions options;
    options.drawsPerPattern = 100;
    options.scribbles = 300;
    const SyntheticReport r = RunSynthetic(recognizer, options);
    ASSERT_EQ(r.patterns.size(), load.set.size());
    for (const auto& p : r.patterns) {
        // Of 100 draws a figure may miss one. The empty count in the message tells a rejected
        // drawing from one taken for another figure.
        EXPECT_GE(p.correct, 99) << p.id << ": " << p.empty << " empty of " << p.draws;
        EXPECT_GE(p.minScore, recognizer.settings().acceptanceThreshold) << p.id;
    }
    // 270 of 300 means that at most one scribble in ten may be taken for a figure.
    EXPECT_GE(r.scribblesEmpty, 270) << "of " << r.scribbles << " scribbles";
}

TEST(Evaluation, HumanDrawingsOfTheGameFiguresByUnseenSubjects) {
    if (HumanSamples().empty()) {
        GTEST_SKIP() << "no human gesture logs at " << kDataset.string() << "; check not run";
    }
    // Templates come from subjects 2 to 5; subjects 1 and 6 are unseen.
    std::vector<GestureSample> unseen;
    for (const GestureSample& s : HumanSamples()) {
        if (s.subject == 1 || s.subject == 6) unseen.push_back(s);
    }
    const PatternSetLoad load = LoadPatternDirectory(kRoot / "assets" / "figures");
    ASSERT_TRUE(load.ok()) << load.error;
    // Maps class names of the dataset to ids of the game's figures. Only these eight of the 16
    // classes take part.
    const std::map<std::string, std::string> idOfClass = {{"circle", "Water"},
                                                          {"triangle", "Fire"},
                                                          {"caret", "Move"},
                                                          {"pigtail", "Custom_Water"},
                                                          {"left_sq_bracket", "Custom_Box"},
                                                          {"check", "Custom_Door"},
                                                          {"x", "Custom_Trap"},
                                                          {"star", "Enemy_Dragon"}};
    const HumanCheckReport r = RunHumanCheck(Recognizer(load.set), unseen, idOfClass);
    long samples = 0, correct = 0;
    for (const auto& p : r.patterns) {
        samples += p.samples;
        correct += p.correct;
        // Multiplied before dividing, as 85 / 100 alone would be 0 in whole numbers. A figure with
        // 60 drawings needs 60 * 85 / 100 = 51 right.
        EXPECT_GE(p.correct, p.samples * 85 / 100) << p.id;
    }
    // Two subjects, three speeds and eight classes with ten drawings each. The exact count
    // matters: a figure with no samples would pass its own check as 0 >= 0.
    EXPECT_EQ(samples, 480);
    EXPECT_GE(correct, samples * 95 / 100);
}

}  // namespace
}  // namespace engine::gesture
