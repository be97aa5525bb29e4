#pragma once
// Accuracy measurements of the recognizer: shared by the figure_eval tool and the accuracy tests.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/gesture/figure_synth.h"
#include "engine/gesture/gesture_log.h"
#include "engine/gesture/recognizer.h"

namespace engine::gesture {

// Called now and then during long runs with the work done so far and the total.
using Progress = std::function<void(long done, long total)>;

// User-dependent protocol on human samples: for each subject and speed, for k training samples
// per class (chosen at random), one other sample per class is recognised; repeated `trials` times.
struct UserDependentOptions {
    int maxTraining = 9;  // k runs from 1 to this
    int trials = 100;     // per k, per subject and speed
    std::uint64_t seed = 1;
    // Settings of the recognizer for the "with rejection" figures: a test sample that comes back
    // empty counts as wrong there.
    RecognizerSettings settings{};
    Progress progress;
};

struct UserDependentReport {
    struct PerK {
        int k = 0;
        long tests = 0;
        long correct = 0;          // best class right, no rejection
        long correctAccepted = 0;  // right and accepted by `settings`
        long empty = 0;            // came back empty under `settings`
        [[nodiscard]] double accuracy() const { return tests ? double(correct) / tests : 0.0; }
        [[nodiscard]] double acceptedAccuracy() const { return tests ? double(correctAccepted) / tests : 0.0; }
    };
    std::vector<PerK> perK;  // index k - 1
    int groups = 0;          // subject and speed combinations used
    int classes = 0;         // classes per group
    // Mean time of one call on a raw sample, cloud building included: Classify (exact best and
    // runner-up, no rejection) and Recognize (the game's call, cut short by its rejection rule).
    double meanClassifyMicroseconds = 0.0;
    double meanRecognizeMicroseconds = 0.0;
};

[[nodiscard]] UserDependentReport RunUserDependent(const std::vector<GestureSample>& samples,
                                                   const UserDependentOptions& options);

// The game's own figures drawn by the synthesiser, and random scribbles.
struct SyntheticOptions {
    int drawsPerPattern = 1000;
    int scribbles = 1000;
    std::uint64_t seed = 1;
    SynthSettings synth{};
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
    std::vector<PerPattern> patterns;
    long scribbles = 0;
    long scribblesEmpty = 0;
    std::map<std::string, long> scribblesAs;  // ids answered to scribbles
};

[[nodiscard]] SyntheticReport RunSynthetic(const Recognizer& recognizer, const SyntheticOptions& options);

// Human samples of dataset classes that stand for game figures, recognised against the game's
// set with its rejection rule. `idOfClass` maps a dataset class name to a pattern id.
struct HumanCheckReport {
    struct PerPattern {
        std::string id;
        std::string className;
        long samples = 0;
        long correct = 0;
        long empty = 0;
    };
    std::vector<PerPattern> patterns;
};
[[nodiscard]] HumanCheckReport RunHumanCheck(const Recognizer& recognizer, const std::vector<GestureSample>& samples,
                                             const std::map<std::string, std::string>& idOfClass);

}  // namespace engine::gesture
