#pragma once
// Rejection learned instead of one fixed score: each figure's acceptance score is set from
// drawings that must not be recognised (random scribbles of the synthesiser) and drawings that
// must (the synthesiser's drawings of the figure's own templates, tilted, stretched and shaky).
// Every figure may accept the same small share of the scribbles; a figure that scribbles often
// come near (a line) thus gets a strict threshold and one they seldom reach (a circle) a lenient
// one, so players' figures are refused as little as the budget allows. Where that would refuse
// more of the figure's own drawings than `keepOwn` allows, the figure is made lenient enough to
// keep them. Human drawings play no part: the thresholds of a set built without a subject owe
// that subject nothing.

#include <map>
#include <string>
#include <vector>

#include "engine/gesture/gesture_pattern.h"
#include "engine/gesture/point_cloud.h"

namespace figure_eval {

// Negatives for learning, drawn with seeds the evaluations never use.
[[nodiscard]] const std::vector<engine::gesture::Figure>& TrainingScribbles();
// Positives for learning: `count` drawings of the pattern, with seeds the evaluations never use.
[[nodiscard]] std::vector<engine::gesture::Figure> TrainingDrawings(const engine::gesture::GesturePattern& pattern,
                                                                    int count);

// How a recognizer without rejection answered one drawing.
struct Match {
    std::string id;               // the nearest figure; "" when the drawing has no usable points
    float score = 0.0f;           // its score
    float runnerUpScore = -1.0f;  // the nearest other figure's score, -1 when there is none
};

struct RejectionOptions {
    // Share of the negatives that all figures together may accept; each figure gets an equal
    // part of it.
    double budget = 0.04;
    // No figure is accepted below this score, however rarely negatives come near it.
    float lowest = 0.6f;
    // The margin rule of the recognizer: a drawing within it of its runner-up is rejected anyway.
    float margin = 0.01f;
    // Share of a figure's own drawings (those recognised as it) that its threshold must keep.
    double keepOwn = 0.995;
    // Own drawings made per figure.
    int drawings = 500;
};

// Acceptance score per figure id (a multiple of 1/1000): the lowest score at which the figure
// accepts no more than its share of the negatives, lowered where needed to keep `keepOwn` of its
// own drawings (`positives[id]`), never below `lowest`.
[[nodiscard]] std::map<std::string, float> LearnThresholds(const std::vector<std::string>& ids,
                                                           const std::vector<Match>& negatives,
                                                           const std::map<std::string, std::vector<Match>>& positives,
                                                           const RejectionOptions& options);

}  // namespace figure_eval
