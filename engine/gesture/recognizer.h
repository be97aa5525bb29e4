#pragma once
// Recognises a drawn figure as one of a set of patterns (point-cloud matching).
//
//   Recognizer recognizer(LoadPatternDirectory("assets/figures").set);
//   RecognitionResult r = recognizer.Recognize(figure);
//   if (r == RecognitionResult::Empty()) ...   // nothing matched
//   else use r.id(), r.score()
//
// Matching ignores position, size, stroke direction, stroke order and stroke count. It does not
// ignore rotation: a line and a vertical line differ unless both are templates of one pattern.
// The nearest template is found by CloudDistance (cloud_distance.h); each template's look-up
// table (distance_field.h) rules most templates out before any distance is computed.

#include <string>
#include <vector>

#include "engine/gesture/gesture_pattern.h"
#include "engine/gesture/pattern_set.h"

namespace engine::gesture {

// Score of a match, in [0, 1]: 1 - d / (kCloudSize * kZeroScoreDistance), clamped at 0, where d
// is the cloud distance: the mean distance per point between paired points of the normalised
// clouds, in units of the figure's larger side, against kZeroScoreDistance. A score of 0.9 means
// paired points lie about 5% of the figure size apart; half the figure size or more scores 0.
inline constexpr float kZeroScoreDistance = 0.5f;
[[nodiscard]] float ScoreOfDistance(float cloudDistance);
// Smallest cloud distance whose score is below `score`; infinity for a score <= 0.
[[nodiscard]] float DistanceOfScore(float score);

struct RecognizerSettings {
    // A best match scoring below this is reported as the empty result, unless its pattern has a
    // threshold of its own (PatternOptions::threshold).
    float acceptanceThreshold = 0.72f;
    // The best match is also rejected when another pattern scores within this margin of it: an
    // ambiguous figure is more likely a scribble than either pattern. 0 turns the rule off.
    float minimumMargin = 0.01f;
};

class RecognitionResult {
public:
    // The one empty result ("nothing matched"). Every empty result compares equal to it, and no
    // match does: `result == RecognitionResult::Empty()` is the test.
    [[nodiscard]] static const RecognitionResult& Empty();
    // A match; `pattern` must not be null.
    [[nodiscard]] static RecognitionResult Match(PatternHandle pattern, float score);

    [[nodiscard]] bool isEmpty() const { return pattern_ == nullptr; }
    // The matched pattern; null for the empty result. Shared, so a result may be kept.
    [[nodiscard]] const PatternHandle& pattern() const { return pattern_; }
    // The matched pattern's id; "" for the empty result.
    [[nodiscard]] const std::string& id() const;
    // In [0, 1], 1 a perfect match; 0 for the empty result.
    [[nodiscard]] float score() const { return score_; }

    friend bool operator==(const RecognitionResult&, const RecognitionResult&) = default;

private:
    RecognitionResult() = default;
    PatternHandle pattern_;
    float score_ = 0.0f;
};

// The best and runner-up patterns of a figure, without any rejection.
struct Classification {
    PatternHandle best;  // null when the figure has no usable points or the set is empty
    float bestScore = 0.0f;
    PatternHandle runnerUp;  // best pattern with another id; null if there is none
    float runnerUpScore = 0.0f;
};

class Recognizer {
public:
    explicit Recognizer(PatternSet patterns, RecognizerSettings settings = {});

    // The best pattern if it passes the acceptance rule (its pattern's threshold, and no other
    // pattern within the margin), else the empty result. Any input gives a defined answer:
    // non-finite coordinates are dropped, and a figure without extent (no points, one point,
    // identical points) is the empty result.
    [[nodiscard]] RecognitionResult Recognize(const Figure& figure) const;
    [[nodiscard]] RecognitionResult Recognize(const PointCloud& cloud) const;
    // Best and runner-up with their scores, whatever the settings.
    [[nodiscard]] Classification Classify(const Figure& figure) const;
    [[nodiscard]] Classification Classify(const PointCloud& cloud) const;

    [[nodiscard]] const PatternSet& patterns() const { return patterns_; }
    [[nodiscard]] const RecognizerSettings& settings() const { return settings_; }
    void setSettings(const RecognizerSettings& settings);
    // The score at which `pattern` (a pattern of this set) is accepted.
    [[nodiscard]] float acceptanceScore(const GesturePattern& pattern) const;

private:
    struct Entry {
        const GestureTemplate* tmpl;  // owned by a pattern of patterns_, which outlives the entry
        int pattern;                  // first index in patterns_ with this template's id
    };
    struct Search {
        int best = -1;  // pattern index, -1 for none
        float bestDistance;
        int runnerUp = -1;
        float runnerUpDistance;
    };
    // The nearest pattern and runner-up, exact as far as the answer can depend on them: templates
    // farther than `widest` from the candidate cannot be accepted, and a runner-up only matters
    // within `margin` of the best score and nearer than `vetoCap`.
    [[nodiscard]] Search Find(const PointCloud& cloud, float widest, float vetoCap, float margin) const;

    PatternSet patterns_;
    RecognizerSettings settings_;
    float lowestAcceptance_ = 0.0f;  // the lowest acceptance score of any pattern
    std::vector<Entry> entries_;
    // Every entry's look-up table side by side: byte k of row c is entry k's code for cell c.
    // Rows are padded to a multiple of kBoundBatch.
    std::vector<std::uint8_t> codes_;
    size_t stride_ = 0;
};

}  // namespace engine::gesture
