// Small, fast slices of the figure_eval measurements, so accuracy cannot silently regress.
// figure_eval runs the full protocols (100 trials per k, 1000 draws per figure, every fold).

#include "evaluation.h"

#include <gtest/gtest.h>

#include "engine/gesture/pattern_set.h"

namespace figure_eval {
namespace {

using namespace engine::gesture;

const std::filesystem::path kRoot = SPELLWALK_SOURCE_DIR;
const std::filesystem::path kDataset = kRoot / ".." / "shared" / "datasets" / "unistroke";

const std::vector<GestureSample>& HumanSamples() {
    static const std::vector<GestureSample> samples = LoadGestureLogFolder(kDataset).samples;
    return samples;
}

TEST(Evaluation, UserDependentAccuracyOnHumanLogs) {
    if (HumanSamples().empty()) {
        GTEST_SKIP() << "no human gesture logs at " << kDataset.string() << "; accuracy not measured";
    }
    UserDependentOptions options;
    options.trials = 3;
    const auto game = GameContender({});
    const auto reference = ReferenceContender(0.77f, 0.01f);
    const UserDependentReport r = RunUserDependent(HumanSamples(), {game.get(), reference.get()}, options);
    ASSERT_EQ(r.contenders.size(), 2u);
    EXPECT_EQ(r.classes, 16);
    EXPECT_EQ(r.groups, 18);  // 6 subjects x 3 speeds
    const auto& ours = r.contenders[0].perK;
    ASSERT_EQ(ours.size(), 9u);
    EXPECT_GE(ours[0].accuracy(), 0.97) << "k = 1";
    EXPECT_GE(ours[8].accuracy(), 0.995) << "k = 9";
    for (const auto& row : ours) EXPECT_GE(row.accuracy(), 0.97) << "k = " << row.k;
    // The reference as published: about as accurate, on the same trials.
    const auto& ref = r.contenders[1].perK;
    EXPECT_EQ(ref[0].tests, ours[0].tests);
    EXPECT_GE(ref[0].accuracy(), 0.95);
    EXPECT_GE(ref[8].accuracy(), 0.99);
}

TEST(Evaluation, GameFiguresAreRecognisedAndScribblesRejected) {
    const PatternSetLoad load = LoadPatternDirectory(kRoot / "assets" / "figures");
    ASSERT_TRUE(load.ok()) << load.error;
    SyntheticOptions options;
    options.drawsPerPattern = 100;
    options.scribbles = 300;
    const SyntheticReport r = RunSynthetic(load.set, {GameSetRecognizer(load.set, {})}, options);
    ASSERT_EQ(r.recognizers.size(), 1u);
    const auto& game = r.recognizers[0];
    ASSERT_EQ(game.patterns.size(), load.set.size());
    for (const auto& p : game.patterns) {
        EXPECT_GE(p.correct, 99) << p.id << ": " << p.empty << " empty of " << p.draws;
    }
    EXPECT_GE(game.scribblesEmpty, 270) << "of " << game.scribbles << " scribbles";
}

}  // namespace
}  // namespace figure_eval
