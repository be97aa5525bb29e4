// Small, fast slices of the figure_eval measurements, so accuracy cannot silently regress.
// figure_eval runs the full protocols (100 trials per k, 1000 draws per figure, every fold).

#include "evaluation.h"

#include <gtest/gtest.h>

#include "engine/gesture/pattern_set.h"

namespace figure_eval {
namespace {

using namespace engine::gesture;

const std::filesystem::path kRoot = SPELLWALK_SOURCE_DIR;
// The human logs lie outside the source tree, one folder up, so a checkout can lack them.
const std::filesystem::path kDataset = kRoot / ".." / "shared" / "datasets" / "unistroke";

// The logs are read on the first call and the same list serves the later ones. An empty list makes
// the tests that measure human drawings skip instead of fail.
const std::vector<GestureSample>& HumanSamples() {
    static const std::vector<GestureSample> samples = LoadGestureLogFolder(kDataset).samples;
    return samples;
}

TEST(Evaluation, UserDependentAccuracyBesideTheReference) {
    if (HumanSamples().empty()) {
        GTEST_SKIP() << "no human gesture logs at " << kDataset.string() << "; accuracy not measured";
    }
    UserDependentOptions options;
    options.trials = 3;
    const auto game = GameContender({});
    const auto reference = ReferenceContender(0.77f, 0.01f);
    // The order given here fixes the order of r.contenders: the game's recognizer is read at 0 and
    // the reference at 1 below.
    const UserDependentReport r = RunUserDependent(HumanSamples(), {game.get(), reference.get()}, options);
    ASSERT_EQ(r.contenders.size(), 2u);
    EXPECT_EQ(r.classes, 16);
    EXPECT_EQ(r.groups, 18);  // 6 subjects x 3 speeds
    const auto& ours = r.contenders[0].perK;
    const auto& ref = r.contenders[1].perK;
    // Row i holds k = i + 1, so ours[0] is k = 1 and ours[8] is k = 9. This size check must come
    // before the indexing.
    ASSERT_EQ(ours.size(), 9u);
    EXPECT_GE(ours[0].accuracy(), 0.97) << "k = 1";
    EXPECT_GE(ours[8].accuracy(), 0.995) << "k = 9";
    for (const auto& row : ours) EXPECT_GE(row.accuracy(), 0.97) << "k = " << row.k;
    // The same trials for both; fewer errors than the reference with one template per class,
    // and no more with nine (figure_eval's 100 trials per k measure by how much).
    EXPECT_EQ(ref[0].tests, ours[0].tests);
    EXPECT_GE(ref[0].accuracy(), 0.95);
    // Errors are counted as tests minus correct. The strict comparison means something because
    // both ran the same number of tests, checked above; a tie at k = 1 fails.
    EXPECT_LT(ours[0].tests - ours[0].correct, ref[0].tests - ref[0].correct) << "k = 1";
    EXPECT_GE(ours[8].correct, ref[8].correct) << "k = 9";
}

TEST(Evaluation, GameFiguresAreRecognisedAndScribblesRejected) {
    const PatternSetLoad load = LoadPatternDirectory(kRoot / "assets" / "figures");
    ASSERT_TRUE(load.ok()) << load.error();
    SyntheticOptions options;
    options.drawsPerPattern = 100;
    options.scribbles = 300;
    const SyntheticReport r = RunSynthetic(load.set, {GameSetRecognizer(load.set, {})}, options);
    ASSERT_EQ(r.recognizers.size(), 1u);
    const auto& game = r.recognizers[0];
    ASSERT_EQ(game.patterns.size(), load.set.size());
    for (const auto& p : game.patterns) {
        // With 100 draws of a figure, 99 correct leaves room for a single miss. The bound is held
        // figure by figure, so a weak one cannot hide behind the average.
        EXPECT_GE(p.correct, 99) << p.id << ": " << p.empty << " empty of " << p.draws;
    }
    EXPECT_GE(game.scribblesEmpty, 270) << "of " << game.scribbles << " scribbles";
}

TEST(Evaluation, GameFiguresDrawnBySubjectsLeftOutOfTheBuild) {
    if (HumanSamples().empty()) {
        GTEST_SKIP() << "no human gesture logs at " << kDataset.string() << "; not measured";
    }
    LeaveOneOutOptions options;
    options.scribbles = 300;
    // The callback makes the recognizer from the set built for the fold, not from the committed
    // figures, so the subject being tested has no drawing in the templates.
    const LeaveOneOutReport r = RunLeaveOneSubjectOut(
        HumanSamples(), [](const FigureSetBuild& build) { return std::vector{GameSetRecognizer(build.set, {})}; },
        options);
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(r.subjects, (std::vector<int>{1, 2, 3, 4, 5, 6}));
    ASSERT_EQ(r.ids.size(), 8u);  // the figures with a class in the logs
    const auto& game = r.recognizers.at(0);
    for (const std::string& id : r.ids) {
        // Totals run over the subjects, so one subject may fall below 97% if the others make up
        // for it.
        long samples = 0, correct = 0;
        for (const auto& [subject, cell] : game.cells.at(id)) {
            samples += cell.samples;
            correct += cell.correct;
        }
        EXPECT_GE(samples, 180) << id;
        // Integer division rounds the bound down: 180 samples ask for 17460 / 100 = 174 correct,
        // which allows six misses.
        EXPECT_GE(correct, samples * 97 / 100) << id;
    }
    for (const auto& [subject, empty] : game.scribblesEmpty) {
        // Scribbles are held to their bound fold by fold, unlike the drawings: with 300 per fold,
        // 270 must come back empty in each.
        EXPECT_GE(empty, r.scribblesPerFold * 90 / 100) << "fold without subject " << subject;
    }
}

}  // namespace
}  // namespace figure_eval
