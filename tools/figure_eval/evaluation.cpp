/*
 * Measures how well gesture recognizers tell figures apart and how well they reject what is no
 * figure. The game's recognizer and a reference one are wrapped behind the same interfaces, so
 * both get the same drawings and are counted alike. One experiment trains on a few samples of a
 * person and tests on another sample of that person, one uses synthetic drawings and scribbles,
 * and one tests on a person left out of the training. A contender works by sample index and needs
 * Prepare, then Train, before it is probed. A rejection is -1 for a contender and an empty id for
 * a set recognizer.
 */
#include "evaluation.h"

#include <algorithm>
#include <chrono>
#include <numeric>
#include <optional>
#include <set>
#include <tuple>

#include "reference_q.h"

namespace figure_eval {

using engine::gesture::Classification;
using engine::gesture::Figure;
using engine::gesture::GestureSample;
using engine::gesture::GestureTemplate;
using engine::gesture::PatternSet;
using engine::gesture::RecognitionResult;
using engine::gesture::Recognizer;
using engine::gesture::RecognizerSettings;
using engine::gesture::SeededRandom;
using engine::gesture::SynthesizeFigure;
using engine::gesture::SynthesizeScribble;
using engine::gesture::ToFigure;

namespace {

// FNV-1a: a string hash that is the same on every standard library, unlike std::hash.
std::uint64_t StableHash(const std::string& text) {
    std::uint64_t h = 1469598103934665603ull;
    for (const char c : text) {
        // The cast matters where char is signed: a byte above 127 would otherwise extend its sign
        // into the upper bits and give another hash there.
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ull;
    }
    return h;
}

// Prepare turns every sample into a template once, and Train and the probes then refer to samples
// by their index. Class numbers travel through the recognizer as decimal pattern ids.
class GameContenderImpl final : public Contender {
public:
    explicit GameContenderImpl(const RecognizerSettings& settings) : settings_(settings) {}
    std::string name() const override { return "game"; }
    void Prepare(const std::vector<Figure>& figures) override {
        prepared_.clear();
        // A figure that gives no template still takes a place as an empty optional, so indexes
        // keep matching the caller's list. Probing such a figure answers -1.
        for (const Figure& f : figures) prepared_.push_back(GestureTemplate::FromStrokes(f));
    }
    void Train(const std::vector<std::vector<int>>& classes) override {
        PatternSet set;
        for (size_t c = 0; c < classes.size(); ++c) {
            std::vector<GestureTemplate> templates;
            for (const int i : classes[c]) templates.push_back(*prepared_[i]);
            // The id is the class's position in the training list, "2" for the third class, and
            // the probes turn it back with std::stoi.
            set.Add(std::make_shared<const engine::gesture::GesturePattern>(std::to_string(c), std::move(templates)));
        }
        // Replaces the recognizer of the previous trial, so nothing learned there carries over.
        // The probes dereference it, so Train has to run first.
        recognizer_.emplace(std::move(set), settings_);
    }
    int Nearest(int probe) override {
        if (!prepared_[probe]) return -1;
        const Classification c = recognizer_->Classify(prepared_[probe]->cloud);
        return c.best ? std::stoi(c.best->id()) : -1;
    }
    int Recognize(int probe) override {
        if (!prepared_[probe]) return -1;
        const RecognitionResult r = recognizer_->Recognize(prepared_[probe]->cloud);
        // The empty check comes before the conversion because std::stoi throws on text without a
        // number.
        return r.isEmpty() ? -1 : std::stoi(r.id());
    }

private:
    RecognizerSettings settings_;
    std::vector<std::optional<GestureTemplate>> prepared_;
    std::optional<Recognizer> recognizer_;
};

// Applies the acceptance rules itself: the reference only gives distances, which are turned into
// scores and held against one threshold and one margin for every class.
class ReferenceContenderImpl final : public Contender {
public:
    ReferenceContenderImpl(float threshold, float margin) : threshold_(threshold), margin_(margin) {}
    std::string name() const override { return "reference"; }
    void Prepare(const std::vector<Figure>& figures) override {
        prepared_.clear();
        for (const Figure& f : figures) prepared_.push_back(ReferenceQ::Prepare(f));
    }
    void Train(const std::vector<std::vector<int>>& classes) override {
        q_.Clear();
        for (size_t c = 0; c < classes.size(); ++c) {
            for (const int i : classes[c]) {
                // Passes the address of an element of prepared_, which stays in place until the
                // next Prepare. After that, Train has to run again before probing. A sample
                // without a cloud is left out.
                if (prepared_[i]) q_.Add(static_cast<int>(c), &*prepared_[i]);
            }
        }
    }
    // Neither threshold nor margin applies here: this is the closest class however far away it is.
    int Nearest(int probe) override { return prepared_[probe] ? q_.Classify(*prepared_[probe], false).best : -1; }
    int Recognize(int probe) override {
        if (!prepared_[probe]) return -1;
        // The second argument follows the same condition as the margin test below, the only place
        // that reads the runner-up.
        const ReferenceQ::Answer a = q_.Classify(*prepared_[probe], margin_ > 0.0f);
        const float score = ReferenceQ::Score(a.bestDistance);
        if (a.best < 0 || score < threshold_) return -1;
        // A best answer too close to the second is rejected as ambiguous. With a margin of 0.05,
        // scores of 0.85 and 0.82 give -1, while 0.85 and 0.79 pass. A margin of zero, or no
        // runner-up, skips the test.
        if (margin_ > 0.0f && a.runnerUp >= 0 && score - ReferenceQ::Score(a.runnerUpDistance) < margin_) return -1;
        return a.best;
    }

private:
    float threshold_;
    float margin_;
    std::vector<std::optional<ReferenceQ::Cloud>> prepared_;
    ReferenceQ q_;
};

}  // namespace

std::unique_ptr<Contender> GameContender(const RecognizerSettings& settings) {
    return std::make_unique<GameContenderImpl>(settings);
}

std::unique_ptr<Contender> ReferenceContender(float threshold, float margin) {
    return std::make_unique<ReferenceContenderImpl>(threshold, margin);
}

// For each k up to maxTraining, trains on k random samples of each class and tests on one more
// from the same subject and speed, repeated for the set number of trials.
UserDependentReport RunUserDependent(const std::vector<GestureSample>& samples,
                                     const std::vector<Contender*>& contenders, const UserDependentOptions& options) {
    // Group by subject and speed, then by class.
    std::map<std::tuple<int, std::string>, std::map<std::string, std::vector<int>>> groups;
    std::vector<Figure> figures;
    for (const GestureSample& s : samples) {
        // The size before the push is the index the figure is about to get, so the first sample is
        // 0. Contenders use the same index after Prepare.
        groups[{s.subject, s.speed}][s.className].push_back(static_cast<int>(figures.size()));
        figures.push_back({s.points});
    }
    UserDependentReport report;
    for (Contender* c : contenders) {
        // Prepared once, outside the clocks, so the reported times cover matching and not the
        // building of templates.
        c->Prepare(figures);
        auto& row = report.contenders.emplace_back();
        row.name = c->name();
        // A negative maxTraining would turn into a huge size in resize. Results for k are kept at
        // k - 1.
        row.perK.resize(std::max(0, options.maxTraining));
        for (int k = 1; k <= options.maxTraining; ++k) row.perK[k - 1].k = k;
    }
    // Counts trials over all groups, for example 3 groups, 5 sizes and 10 trials make 150. Groups
    // skipped below are included, so the count done may end short of it, and the last progress
    // call closes the gap.
    const long total = static_cast<long>(groups.size()) * options.maxTraining * options.trials;
    long done = 0;
    // One generator runs through all groups in map order, so the same samples and seed repeat the
    // same draws. Changing one group's samples can change the draws of the groups after it.
    SeededRandom rng(options.seed);
    std::vector<double> nearestSeconds(contenders.size(), 0.0), recognizeSeconds(contenders.size(), 0.0);
    long timed = 0;
    using Clock = std::chrono::steady_clock;
    const auto since = [](Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); };

    for (const auto& [key, classes] : groups) {
        // Only classes with enough samples for the largest k plus one test sample take part.
        std::vector<const std::vector<int>*> usable;
        for (const auto& [name, list] : classes) {
            // With maxTraining 5 a class needs 6 samples. The same classes then take part at every
            // k, which keeps the results for different k comparable.
            if (static_cast<int>(list.size()) > options.maxTraining) usable.push_back(&list);
        }
        // With a single class there is nothing to confuse it with, so the group would say nothing
        // about accuracy.
        if (usable.size() < 2) continue;
        ++report.groups;
        report.classes = std::max(report.classes, static_cast<int>(usable.size()));

        for (int k = 1; k <= options.maxTraining; ++k) {
            for (int trial = 0; trial < options.trials; ++trial) {
                std::vector<std::vector<int>> training(usable.size());
                std::vector<int> tests;
                for (size_t c = 0; c < usable.size(); ++c) {
                    // A copy, because the shuffle must not reorder the group's own list, from
                    // which every trial starts.
                    std::vector<int> order = *usable[c];
                    // Partial shuffle: the first k are training, the next one is the test.
                    for (int i = 0; i <= k; ++i) {
                        // The partner comes from position i onwards, so places already filled stay
                        // put. With 6 samples and k = 2, three swaps choose among 6, 5 and 4
                        // samples: places 0 and 1 train and place 2 is the test, never a training
                        // sample too.
                        const int j = i + rng.Below(static_cast<int>(order.size()) - i);
                        std::swap(order[i], order[j]);
                    }
                    training[c].assign(order.begin(), order.begin() + k);
                    // One test per class, pushed in class order, so the position in tests is also
                    // the right answer.
                    tests.push_back(order[k]);
                }
                for (size_t n = 0; n < contenders.size(); ++n) {
                    Contender& contender = *contenders[n];
                    auto& row = report.contenders[n].perK[k - 1];
                    // Every contender gets the same training and tests, drawn before this loop, so
                    // differences come from the contenders and not from the draw.
                    contender.Train(training);
                    for (size_t c = 0; c < tests.size(); ++c) {
                        auto start = Clock::now();
                        const int nearest = contender.Nearest(tests[c]);
                        nearestSeconds[n] += since(start);
                        start = Clock::now();
                        const int accepted = contender.Recognize(tests[c]);
                        recognizeSeconds[n] += since(start);
                        ++row.tests;
                        // Judges the nearest class, while the counts below judge the thresholded
                        // answer. A wrong acceptance has no counter of its own: 100 tests with 10
                        // empty and 85 correctly accepted leave 5.
                        if (nearest == static_cast<int>(c)) ++row.correct;
                        if (accepted < 0) {
                            ++row.empty;
                        } else if (accepted == static_cast<int>(c)) {
                            ++row.correctAccepted;
                        }
                    }
                }
                // Added once a trial and not once a contender, because each contender has its own
                // time sums to divide by it.
                timed += static_cast<long>(tests.size());
                ++done;
                if (options.progress && done % 50 == 0) options.progress(done, total);
            }
        }
    }
    if (options.progress) options.progress(total, total);
    for (size_t n = 0; n < contenders.size(); ++n) {
        // Seconds to microseconds per test: 0.03 s over 600 tests is 50. If no group took part
        // there is nothing to divide by, and the mean is 0.
        report.contenders[n].meanNearestMicroseconds = timed ? nearestSeconds[n] * 1e6 / timed : 0.0;
        report.contenders[n].meanRecognizeMicroseconds = timed ? recognizeSeconds[n] * 1e6 / timed : 0.0;
    }
    return report;
}

SetRecognizer GameSetRecognizer(const PatternSet& set, const RecognizerSettings& settings) {
    // Held by a shared pointer so that copies of the closure use one recognizer instead of each
    // copying the whole set.
    auto recognizer = std::make_shared<const Recognizer>(set, settings);
    return {"game", [recognizer](const Figure& figure) {
                const RecognitionResult r = recognizer->Recognize(figure);
                return Verdict{r.id(), r.score()};
            }};
}

SetRecognizer ReferenceSetRecognizer(const PatternSet& set, const std::map<std::string, float>& thresholds,
                                     float defaultThreshold, float margin) {
    // A label is the position of a pattern in both ids and thresholds. The matcher is given
    // addresses of elements of clouds, so all of it lives in one shared object that stays put when
    // the closure is copied.
    struct State {
        std::vector<ReferenceQ::Cloud> clouds;
        std::vector<std::string> ids;
        std::vector<float> thresholds;
        ReferenceQ q;
    };
    auto state = std::make_shared<State>();
    // Gathered here first so that the number of clouds is known before any address is taken.
    std::vector<std::pair<int, ReferenceQ::Cloud>> labelled;
    for (const auto& pattern : set.patterns()) {
        const auto it = thresholds.find(pattern->id());
        const int label = static_cast<int>(state->ids.size());
        state->ids.push_back(pattern->id());
        // Every pattern gets an entry, even if none of its templates gives a cloud, which keeps
        // labels and positions in step.
        state->thresholds.push_back(it == thresholds.end() ? defaultThreshold : it->second);
        for (const GestureTemplate& t : pattern->matchTemplates()) {
            if (auto cloud = ReferenceQ::Prepare(t.strokes)) labelled.push_back({label, *cloud});
        }
    }
    // Without the reserve, a growing vector would move its elements and the addresses already
    // handed to the matcher would go stale.
    state->clouds.reserve(labelled.size());
    for (auto& [label, cloud] : labelled) {
        state->clouds.push_back(cloud);
        state->q.Add(label, &state->clouds.back());
    }
    return {"reference", [state, margin](const Figure& figure) {
                const auto cloud = ReferenceQ::Prepare(figure);
                if (!cloud) return Verdict{};
                const ReferenceQ::Answer a = state->q.Classify(*cloud, margin > 0.0f);
                // Has to come before the threshold lookup, which uses the label as an index.
                if (a.best < 0) return Verdict{};
                const float score = ReferenceQ::Score(a.bestDistance);
                // The threshold is that of the best pattern, not a common one. A score equal to it
                // is accepted.
                if (score < state->thresholds[a.best]) return Verdict{};
                if (margin > 0.0f && a.runnerUp >= 0 && score - ReferenceQ::Score(a.runnerUpDistance) < margin) {
                    return Verdict{};
                }
                return Verdict{state->ids[a.best], score};
            }};
}

// Matches scribbles and drawings against the whole set without any threshold, and leaves it to
// LearnThresholds to derive one per pattern from those scores.
std::map<std::string, float> LearnReferenceThresholds(const PatternSet& set, const RejectionOptions& options) {
    std::vector<ReferenceQ::Cloud> clouds;
    std::vector<int> labels;
    std::vector<std::string> ids;
    for (const auto& pattern : set.patterns()) {
        for (const GestureTemplate& t : pattern->matchTemplates()) {
            if (auto cloud = ReferenceQ::Prepare(t.strokes)) {
                clouds.push_back(*cloud);
                // The id is pushed only after the pattern's templates, so the size here is this
                // pattern's own index, 0 for the first.
                labels.push_back(static_cast<int>(ids.size()));
            }
        }
        ids.push_back(pattern->id());
    }
    ReferenceQ q;
    // Addresses are taken only now that clouds has stopped growing.
    for (size_t i = 0; i < clouds.size(); ++i) q.Add(labels[i], &clouds[i]);
    // Always asks for the runner-up and reports its score, or -1 when there is none. A figure
    // without a cloud gives a default Match and still counts as one example.
    const auto match = [&](const Figure& f) {
        const auto cloud = ReferenceQ::Prepare(f);
        if (!cloud) return Match{};
        const ReferenceQ::Answer a = q.Classify(*cloud, true);
        return Match{a.best >= 0 ? ids[a.best] : "", ReferenceQ::Score(a.bestDistance),
                     a.runnerUp >= 0 ? ReferenceQ::Score(a.runnerUpDistance) : -1.0f};
    };
    std::vector<Match> negatives;
    // Scribbles should match nothing, so their scores show what a threshold has to keep out. The
    // drawings below are filed under the pattern they were made from and show what it has to let
    // in.
    for (const Figure& f : TrainingScribbles()) negatives.push_back(match(f));
    std::map<std::string, std::vector<Match>> positives;
    for (const auto& pattern : set.patterns()) {
        for (const Figure& f : TrainingDrawings(*pattern, options.drawings))
            positives[pattern->id()].push_back(match(f));
    }
    return LearnThresholds(ids, negatives, positives, options);
}

// Every recognizer sees the same drawings, and its rows stand in the order of the set's patterns.
// A drawing ends up as empty, correct or confused with another id.
SyntheticReport RunSynthetic(const PatternSet& set, const std::vector<SetRecognizer>& recognizers,
                             const SyntheticOptions& options) {
    SyntheticReport report;
    for (const SetRecognizer& r : recognizers) report.recognizers.push_back({r.name, {}, 0, 0, {}});
    const auto& patterns = set.patterns();
    const long total = static_cast<long>(patterns.size()) * options.drawsPerPattern + options.scribbles;
    long done = 0;
    // Called once a drawing, whatever the number of recognizers, to match how total is counted.
    const auto tick = [&] {
        ++done;
        if (options.progress && done % 500 == 0) options.progress(done, total);
    };
    for (auto& r : report.recognizers) r.patterns.resize(patterns.size());
    for (size_t p = 0; p < patterns.size(); ++p) {
        const std::string& id = patterns[p]->id();
        std::vector<double> scoreSums(recognizers.size(), 0.0);
        for (int i = 0; i < options.drawsPerPattern; ++i) {
            // Seeds are spread per pattern so adding a figure leaves the others' draws unchanged.
            const std::uint64_t seed = options.seed * 1000003u + StableHash(id) + i;
            const Figure drawn = ToFigure(SynthesizeFigure(*patterns[p], seed, options.synth));
            for (size_t n = 0; n < recognizers.size(); ++n) {
                auto& row = report.recognizers[n].patterns[p];
                row.id = id;
                const Verdict v = recognizers[n].recognize(drawn);
                ++row.draws;
                if (v.id.empty()) {
                    ++row.empty;
                } else if (v.id == id) {
                    ++row.correct;
                    // Only correct answers add to the sum and the minimum, so a confident mistake
                    // does not raise the scores shown for the pattern.
                    scoreSums[n] += v.score;
                    row.minScore = std::min(row.minScore, v.score);
                } else {
                    ++row.confusedWith[v.id];
                }
            }
            tick();
        }
        for (size_t n = 0; n < recognizers.size(); ++n) {
            auto& row = report.recognizers[n].patterns[p];
            // Divides by the correct answers and not by the draws: scores of 0.9, 0.8 and 0.7 give
            // 0.8 even if other draws were rejected. No correct answer gives 0.
            row.meanScore = row.correct ? scoreSums[n] / row.correct : 0.0;
        }
    }
    for (int i = 0; i < options.scribbles; ++i) {
        // The seed depends only on the option and the scribble's number, so changing the set
        // leaves the scribbles as they are.
        const Figure drawn = ToFigure(SynthesizeScribble(options.seed * 7919u + i, options.synth));
        for (size_t n = 0; n < recognizers.size(); ++n) {
            auto& row = report.recognizers[n];
            const Verdict v = recognizers[n].recognize(drawn);
            ++row.scribbles;
            if (v.id.empty()) {
                // For a scribble the empty answer is the right one, and the ids below are false
                // acceptances.
                ++row.scribblesEmpty;
            } else {
                ++row.scribblesAs[v.id];
            }
        }
        tick();
    }
    if (options.progress) options.progress(total, total);
    return report;
}

// Runs one fold per subject: builds a figure set from everybody else, makes recognizers from it
// and tests them on that subject's samples, so nobody is tested on their own drawings.
LeaveOneOutReport RunLeaveOneSubjectOut(const std::vector<GestureSample>& samples, const FoldRecognizers& recognizers,
                                        const LeaveOneOutOptions& options) {
    LeaveOneOutReport report;
    const std::map<std::string, std::string> idOfClass = IdOfDatasetClass();
    // The set removes duplicates and sorts, so folds run in ascending subject order and the report
    // lists them likewise.
    std::set<int> subjects;
    for (const GestureSample& s : samples) subjects.insert(s.subject);
    report.subjects.assign(subjects.begin(), subjects.end());
    for (const FigureSpec& f : GameFigures()) {
        // A figure without a dataset class has no recorded samples to test with, so it is not
        // listed.
        if (!f.datasetClass.empty()) report.ids.push_back(f.id);
    }
    std::vector<Figure> scribbles;
    for (int i = 0; i < options.scribbles; ++i) {
        // Drawn once and used in every fold, so differences in false acceptances between folds
        // come from the training.
        scribbles.push_back(ToFigure(SynthesizeScribble(options.seed * 7919u + i)));
    }
    report.scribblesPerFold = options.scribbles;
    long done = 0;
    const long total = static_cast<long>(subjects.size());
    for (const int subject : subjects) {
        std::set<int> others = subjects;
        others.erase(subject);
        const FigureSetBuild build = BuildFigureSet(samples, others);
        // One failed fold ends the run. The report then carries the reason along with the results
        // of the folds already finished.
        if (!build.ok()) {
            report.error = "fold without subject " + std::to_string(subject) + ": " + build.error;
            return report;
        }
        const std::vector<SetRecognizer> contenders = recognizers(build);
        // Rows are set up from the first fold and later found by position, so the callback has to
        // return the same recognizers in the same order every time.
        if (report.recognizers.empty()) {
            for (const SetRecognizer& r : contenders) report.recognizers.push_back({r.name, {}, {}});
        }
        for (size_t n = 0; n < contenders.size(); ++n) {
            auto& row = report.recognizers[n];
            for (const GestureSample& s : samples) {
                const auto id = idOfClass.find(s.className);
                // Skips samples of the subjects trained on, and classes that stand for no game
                // figure.
                if (s.subject != subject || id == idOfClass.end()) continue;
                // The cell is made on the first sample, so a missing one means that the subject
                // drew no such figure, not that all were missed.
                LeaveOneOutReport::Cell& cell = row.cells[id->second][subject];
                const Verdict v = contenders[n].recognize(Figure{s.points});
                ++cell.samples;
                if (v.id.empty()) {
                    ++cell.empty;
                } else if (v.id == id->second) {
                    ++cell.correct;
                } else {
                    ++cell.confusedWith[v.id];
                }
            }
            long empty = 0;
            // Counts rejected scribbles, so a higher number is better here, unlike the empty count
            // of a cell.
            for (const Figure& f : scribbles) empty += contenders[n].recognize(f).id.empty() ? 1 : 0;
            row.scribblesEmpty[subject] = empty;
        }
        if (options.progress) options.progress(++done, total);
    }
    return report;
}

}  // namespace figure_eval
