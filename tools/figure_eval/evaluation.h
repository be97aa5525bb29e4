#pragma once
// Accuracy measurements of the game's recognizer beside the reference: the user-dependent
// protocol on the human logs, synthetic drawings of the game's figures, and the game's figures
// drawn by subjects left out of the set's build. Shared by figure_eval and its tests.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/gesture/figure_synth.h"
#include "engine/gesture/gesture_log.h"
#include "engine/gesture/recognizer.h"
#include "figure_set.h"
#include "rejection.h"

namespace figure_eval {

// Called now and then during long runs with the work done so far and the total.
using Progress = std::function<void(long done, long total)>;

// A recognizer in the user-dependent protocol, given new templates for every trial.
class Contender {
public:
    virtual ~Contender() = default;
    [[nodiscard]] virtual std::string name() const = 0;
    // Called once with every figure the trials refer to by index (clouds are made here).
    virtual void Prepare(const std::vector<engine::gesture::Figure>& figures) = 0;
    // Templates of the next calls: classes[c] lists the indices of class c's example figures.
    virtual void Train(const std::vector<std::vector<int>>& classes) = 0;
    // The nearest class of figure `probe`, no rejection; -1 if it has no usable points.
    [[nodiscard]] virtual int Nearest(int probe) = 0;
    // The class the contender's rejection rule accepts, or -1 (the empty result).
    [[nodiscard]] virtual int Recognize(int probe) = 0;
};

// The game's recognizer with these settings, and the reference (rejection: its score below
// `threshold`, or another class within `margin` of it).
[[nodiscard]] std::unique_ptr<Contender> GameContender(const engine::gesture::RecognizerSettings& settings);
[[nodiscard]] std::unique_ptr<Contender> ReferenceContender(float threshold, float margin);

// User-dependent protocol on human samples: for each subject and speed, for k training samples
// per class (chosen at random), one other sample per class is recognised; repeated `trials`
// times. Every contender gets the same trials.
struct UserDependentOptions {
    int maxTraining = 9;  // k runs from 1 to this
    int trials = 100;     // per k, per subject and speed
    std::uint64_t seed = 1;
    Progress progress;
};

struct UserDependentReport {
    struct PerK {
        int k = 0;
        long tests = 0;
        long correct = 0;          // nearest class right, no rejection
        long correctAccepted = 0;  // right and accepted by the contender's rejection rule
        long empty = 0;            // rejected
        [[nodiscard]] double accuracy() const { return tests ? double(correct) / tests : 0.0; }
        [[nodiscard]] double acceptedAccuracy() const { return tests ? double(correctAccepted) / tests : 0.0; }
    };
    struct PerContender {
        std::string name;
        std::vector<PerK> perK;  // index k - 1
        // Mean time of one call on a raw sample's prepared cloud: the nearest class (exact best,
        // no rejection) and the recognition with rejection (cut short by the rejection rule).
        double meanNearestMicroseconds = 0.0;
        double meanRecognizeMicroseconds = 0.0;
    };
    std::vector<PerContender> contenders;
    int groups = 0;   // subject and speed combinations used
    int classes = 0;  // classes per group
};

[[nodiscard]] UserDependentReport RunUserDependent(const std::vector<engine::gesture::GestureSample>& samples,
                                                   const std::vector<Contender*>& contenders,
                                                   const UserDependentOptions& options);

// A recognizer over a figure set with its rejection rule: the id, or "" for the empty result.
struct Verdict {
    std::string id;
    float score = 0.0f;
};
struct SetRecognizer {
    std::string name;
    std::function<Verdict(const engine::gesture::Figure&)> recognize;
};
[[nodiscard]] SetRecognizer GameSetRecognizer(const engine::gesture::PatternSet& set,
                                              const engine::gesture::RecognizerSettings& settings);
// The reference over the same templates (every matched template, turned ones included), with
// acceptance scores per id (`defaultThreshold` for the others) and the margin rule.
[[nodiscard]] SetRecognizer ReferenceSetRecognizer(const engine::gesture::PatternSet& set,
                                                   const std::map<std::string, float>& thresholds,
                                                   float defaultThreshold, float margin);

// Acceptance scores of the reference over a set's templates, learned from the training scribbles
// as the game's set learns its own (rejection.h), so both reject by the same rule.
[[nodiscard]] std::map<std::string, float> LearnReferenceThresholds(const engine::gesture::PatternSet& set,
                                                                    const RejectionOptions& options);

// The figures of a set drawn by the synthesiser, and random scribbles, through each recognizer.
struct SyntheticOptions {
    int drawsPerPattern = 1000;
    int scribbles = 1000;
    std::uint64_t seed = 1;
    engine::gesture::SynthSettings synth{};
    Progress progress;
};

struct SyntheticReport {
    struct PerPattern {
        std::string id;
        long draws = 0;
        long correct = 0;                          // recognised as itself
        long empty = 0;                            // rejected
        std::map<std::string, long> confusedWith;  // other ids answered, with counts
        double meanScore = 0.0;                    // over correct answers
        float minScore = 1.0f;
    };
    struct PerRecognizer {
        std::string name;
        std::vector<PerPattern> patterns;
        long scribbles = 0;
        long scribblesEmpty = 0;
        std::map<std::string, long> scribblesAs;  // ids answered to scribbles
    };
    std::vector<PerRecognizer> recognizers;
};

[[nodiscard]] SyntheticReport RunSynthetic(const engine::gesture::PatternSet& set,
                                           const std::vector<SetRecognizer>& recognizers,
                                           const SyntheticOptions& options);

// Leave one subject out: for each subject, the game's set is built without that subject's
// drawings, and the subject's drawings of the figures' dataset classes are recognised against it;
// random scribbles are drawn against every fold's set too. `recognizers` makes the contenders of
// one fold from its build.
struct LeaveOneOutOptions {
    int scribbles = 1000;
    std::uint64_t seed = 1;
    Progress progress;
};

struct LeaveOneOutReport {
    struct Cell {
        long samples = 0;
        long correct = 0;
        long empty = 0;
        std::map<std::string, long> confusedWith;
    };
    struct PerRecognizer {
        std::string name;
        // figure id -> subject -> counts
        std::map<std::string, std::map<int, Cell>> cells;
        std::map<int, long> scribblesEmpty;  // per subject's fold
    };
    std::vector<std::string> ids;  // figures with human drawings, in the set's order
    std::vector<int> subjects;
    long scribblesPerFold = 0;
    std::vector<PerRecognizer> recognizers;
    std::string error;  // a fold's build failed
};

using FoldRecognizers = std::function<std::vector<SetRecognizer>(const FigureSetBuild& build)>;
[[nodiscard]] LeaveOneOutReport RunLeaveOneSubjectOut(const std::vector<engine::gesture::GestureSample>& samples,
                                                      const FoldRecognizers& recognizers,
                                                      const LeaveOneOutOptions& options);

}  // namespace figure_eval
