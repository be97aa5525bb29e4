/*
 * Measures recognition in three ways and returns counts for each. The user-dependent run trains
 * small recognizers on some of a subject's samples and tests them on others, for each training
 * size. The synthetic run feeds an existing recognizer drawings generated from its own patterns,
 * then scribbles. The human check feeds it recorded samples whose classes are mapped to pattern
 * ids. Randomness comes from the seeds in the options, so the same input draws the same trials,
 * while the timings vary from run to run.
 */
#include "engine/gesture/evaluation.h"

#include <algorithm>
#include <chrono>
#include <numeric>
#include <tuple>

namespace engine::gesture {
namespace {

// FNV-1a: a string hash that is the same on every standard library, unlike std::hash.
std::uint64_t StableHash(const std::string& text) {
    std::uint64_t h = 1469598103934665603ull;
    for (const char c : text) {
        // The cast makes bytes above 127 hash alike whether char is signed or not.
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ull;
    }
    return h;
}

}  // namespace

// For each group and each k, a trial trains a new recognizer on k random samples per class and
// tests it on one further sample of each class. Rows of perK add up over all groups and trials.
UserDependentReport RunUserDependent(const std::vector<GestureSample>& samples, const UserDependentOptions& options) {
    // Group by subject and speed, then by class; clouds are built once per sample.
    struct Prepared {
        // Points into the caller's samples, which outlive the groups.
        const GestureSample* sample;
        GestureTemplate tmpl;
    };
    // Ordered maps fix the order in which groups and classes draw from the single random sequence;
    // another order would change the trials for the same seed.
    std::map<std::tuple<int, std::string>, std::map<std::string, std::vector<Prepared>>> groups;
    for (const GestureSample& s : samples) {
        auto t = GestureTemplate::FromStrokes({s.points});
        // A sample that yields no template is dropped here, so it does not count towards its
        // class's size below.
        if (t) groups[{s.subject, s.speed}][s.className].push_back({&s, std::move(*t)});
    }

    UserDependentReport report;
    report.perK.resize(std::max(0, options.maxTraining));
    for (int k = 1; k <= options.maxTraining; ++k) report.perK[k - 1].k = k;
    // Counts every group, including those skipped below, so done can end short of total. With 10
    // groups, 9 sizes and 100 trials the total is 9000, but one skipped group leaves done at 8100;
    // the last progress call closes the gap.
    const long total = static_cast<long>(groups.size()) * options.maxTraining * options.trials;
    long done = 0;
    SeededRandom rng(options.seed);
    double classifySeconds = 0.0, recognizeSeconds = 0.0;
    long timed = 0;
    using Clock = std::chrono::steady_clock;
    const auto since = [](Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); };

    for (const auto& [key, classes] : groups) {
        // Only classes with enough samples for the largest k plus one test sample take part.
        std::vector<const std::vector<Prepared>*> usable;
        std::vector<std::string> names;
        for (const auto& [name, list] : classes) {
            // The same classes serve every k, which keeps the rows comparable. With maxTraining 9
            // a class needs 10 samples.
            if (static_cast<int>(list.size()) > options.maxTraining) {
                usable.push_back(&list);
                names.push_back(name);
            }
        }
        // With a single class there would be nothing to confuse it with.
        if (usable.size() < 2) continue;
        ++report.groups;
        report.classes = std::max(report.classes, static_cast<int>(usable.size()));

        for (int k = 1; k <= options.maxTraining; ++k) {
            auto& row = report.perK[k - 1];
            for (int trial = 0; trial < options.trials; ++trial) {
                PatternSet set;
                std::vector<const Prepared*> tests;
                for (size_t c = 0; c < usable.size(); ++c) {
                    const auto& list = *usable[c];
                    std::vector<int> order(list.size());
                    std::iota(order.begin(), order.end(), 0);
                    // Partial shuffle: the first k are training, the next one is the test.
                    for (int i = 0; i <= k; ++i) {
                        // Picks from the positions not yet fixed, so no sample is both training
                        // and test. With k = 2 the loop fixes three positions: order[0] and
                        // order[1] train, order[2] is the test.
                        const int j = i + rng.Below(static_cast<int>(order.size()) - i);
                        std::swap(order[i], order[j]);
                    }
                    std::vector<GestureTemplate> training;
                    // Copied, not moved, because later trials draw from the same list.
                    for (int i = 0; i < k; ++i) training.push_back(list[order[i]].tmpl);
                    set.Add(std::make_shared<const GesturePattern>(names[c], std::move(training)));
                    tests.push_back(&list[order[k]]);
                }
                // Built outside the timed sections, so the means cover the calls alone.
                const Recognizer recognizer(std::move(set), options.settings);
                for (size_t c = 0; c < tests.size(); ++c) {
                    // The test goes in as raw points, not as its prepared template, so the timings
                    // include whatever the recognizer does to a new figure.
                    const Figure figure{tests[c]->sample->points};
                    auto start = Clock::now();
                    const Classification answer = recognizer.Classify(figure);
                    classifySeconds += since(start);
                    start = Clock::now();
                    const RecognitionResult accepted = recognizer.Recognize(figure);
                    recognizeSeconds += since(start);
                    ++timed;
                    ++row.tests;
                    // Counts the best match whether or not Recognize accepts it, so correct and
                    // correctAccepted can differ.
                    if (answer.best && answer.best->id() == names[c]) ++row.correct;
                    // Accepted but wrong answers have no counter of their own: they are tests -
                    // empty - correctAccepted.
                    if (accepted.isEmpty()) {
                        ++row.empty;
                    } else if (accepted.id() == names[c]) {
                        ++row.correctAccepted;
                    }
                }
                ++done;
                if (options.progress && done % 50 == 0) options.progress(done, total);
            }
        }
    }
    if (options.progress) options.progress(total, total);
    // Both means are per figure, over all groups and sizes, and stay 0 when no group was usable.
    report.meanClassifyMicroseconds = timed ? classifySeconds * 1e6 / timed : 0.0;
    report.meanRecognizeMicroseconds = timed ? recognizeSeconds * 1e6 / timed : 0.0;
    return report;
}

// Draws each pattern a set number of times from fixed seeds and sorts the answers into correct,
// empty or confused with another id, then does the same with scribbles that belong to no pattern.
SyntheticReport RunSynthetic(const Recognizer& recognizer, const SyntheticOptions& options) {
    SyntheticReport report;
    const auto& patterns = recognizer.patterns().patterns();
    const long total = static_cast<long>(patterns.size()) * options.drawsPerPattern + options.scribbles;
    long done = 0;
    const auto tick = [&] {
        ++done;
        if (options.progress && done % 500 == 0) options.progress(done, total);
    };
    for (size_t p = 0; p < patterns.size(); ++p) {
        SyntheticReport::PerPattern row;
        row.id = patterns[p]->id();
        double scoreSum = 0.0;
        for (int i = 0; i < options.drawsPerPattern; ++i) {
            // Seeds are spread per pattern so adding a figure leaves the others' draws unchanged.
            const std::uint64_t seed = options.seed * 1000003u + StableHash(row.id) + i;
            const auto drawn = ToFigure(SynthesizeFigure(*patterns[p], seed, options.synth));
            const RecognitionResult r = recognizer.Recognize(drawn);
            ++row.draws;
            if (r.isEmpty()) {
                ++row.empty;
            } else if (r.id() == row.id) {
                ++row.correct;
                // Only correct answers enter the score figures. Scores of 0.9 and 0.7 beside one
                // miss give a mean of 0.8; the miss shows only in the counts.
                scoreSum += r.score();
                row.minScore = std::min(row.minScore, r.score());
            } else {
                ++row.confusedWith[r.id()];
            }
            tick();
        }
        row.meanScore = row.correct ? scoreSum / row.correct : 0.0;
        report.patterns.push_back(std::move(row));
    }
    for (int i = 0; i < options.scribbles; ++i) {
        // These seeds do not depend on the patterns, so recognizers with different sets face the
        // same scribbles.
        const auto drawn = ToFigure(SynthesizeScribble(options.seed * 7919u + i, options.synth));
        const RecognitionResult r = recognizer.Recognize(drawn);
        ++report.scribbles;
        // Empty is the right answer here; any id is a false match, kept by name.
        if (r.isEmpty()) {
            ++report.scribblesEmpty;
        } else {
            ++report.scribblesAs[r.id()];
        }
        tick();
    }
    if (options.progress) options.progress(total, total);
    return report;
}

// Each entry of idOfClass gets a row, which stays at zero if no sample has that class. Wrong
// answers are samples - empty - correct.
HumanCheckReport RunHumanCheck(const Recognizer& recognizer, const std::vector<GestureSample>& samples,
                               const std::map<std::string, std::string>& idOfClass) {
    HumanCheckReport report;
    std::map<std::string, size_t> rowOfClass;
    for (const auto& [cls, id] : idOfClass) {
        // Stores an index, not a pointer, because the next push_back may move the rows.
        rowOfClass[cls] = report.patterns.size();
        report.patterns.push_back({id, cls, 0, 0, 0});
    }
    for (const GestureSample& s : samples) {
        const auto it = rowOfClass.find(s.className);
        // Samples of classes outside the map are left out of the counts altogether.
        if (it == rowOfClass.end()) continue;
        auto& row = report.patterns[it->second];
        const RecognitionResult r = recognizer.Recognize(Figure{s.points});
        ++row.samples;
        if (r.isEmpty()) {
            ++row.empty;
        } else if (r.id() == row.id) {
            ++row.correct;
        }
    }
    return report;
}

}  // namespace engine::gesture
