/*
 * Lets fuzz targets share one recognizer and one set of checks, so their inputs are judged alike.
 */
#pragma once
// The recognizer's promises on any figure, against the committed figures: a defined answer,
// scores within [0, 1], and Recognize agreeing with Classify.

#include "engine/gesture/pattern_set.h"
#include "engine/gesture/recognizer.h"
#include "fuzz_check.h"

namespace fuzz {

inline const engine::gesture::Recognizer& committedRecognizer() {
    // A function-local static, so the pattern directory is read on the first call and not again
    // for later inputs.
    static const engine::gesture::Recognizer recognizer(
        engine::gesture::LoadPatternDirectory(SPELLWALK_SOURCE_DIR "/assets/figures").set);
    return recognizer;
}

inline void checkRecognition(const engine::gesture::Figure& figure) {
    const auto& recognizer = committedRecognizer();
    const auto result = recognizer.Recognize(figure);
    const auto classes = recognizer.Classify(figure);
    // A NaN score fails these comparisons too, so it is caught without a test of its own.
    FUZZ_CHECK(result.score() >= 0.0f && result.score() <= 1.0f, "a score is within [0, 1]");
    FUZZ_CHECK(classes.bestScore >= 0.0f && classes.bestScore <= 1.0f, "the best score is within [0, 1]");
    FUZZ_CHECK(classes.runnerUpScore >= 0.0f && classes.runnerUpScore <= classes.bestScore,
               "the runner-up scores within [0, best]");
    // An empty result makes no claim about Classify, which may still report a best pattern.
    if (!result.isEmpty()) {
        FUZZ_CHECK(classes.best && result.id() == classes.best->id(), "a match is the best pattern");
        FUZZ_CHECK(result.score() == classes.bestScore, "a match has the best score");
    }
}

}  // namespace fuzz
