#include "engine/gesture/recognizer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/gesture/cloud_distance.h"

namespace engine::gesture {
namespace {
constexpr float kInf = std::numeric_limits<float>::infinity();
}

constexpr float kZeroScoreSum = kCloudSize * kZeroScoreDistance;

float ScoreOfDistance(float cloudDistance) {
    if (!(cloudDistance >= 0.0f)) return 0.0f;
    return std::clamp(1.0f - cloudDistance / kZeroScoreSum, 0.0f, 1.0f);
}

float DistanceOfScore(float score) {
    if (score < 0.0f) return kInf;
    return kZeroScoreSum * (1.0f - std::min(score, 1.0f));
}

const RecognitionResult& RecognitionResult::Empty() {
    static const RecognitionResult empty;
    return empty;
}

RecognitionResult RecognitionResult::Match(PatternHandle pattern, float score) {
    RecognitionResult r;
    r.pattern_ = std::move(pattern);
    r.score_ = std::clamp(score, 0.0f, 1.0f);
    return r;
}

const std::string& RecognitionResult::id() const {
    static const std::string none;
    return pattern_ ? pattern_->id() : none;
}

Recognizer::Recognizer(PatternSet patterns, RecognizerSettings settings)
    : patterns_(std::move(patterns)), settings_(settings) {
    const auto& all = patterns_.patterns();
    for (int p = 0; p < static_cast<int>(all.size()); ++p) {
        // Patterns sharing an id are one class: report the first of them.
        int cls = p;
        for (int q = 0; q < p; ++q) {
            if (all[q]->id() == all[p]->id()) {
                cls = q;
                break;
            }
        }
        for (const GestureTemplate& t : all[p]->matchTemplates()) entries_.push_back({&t, cls});
    }
    setSettings(settings_);
    stride_ = (entries_.size() + kBoundBatch - 1) / kBoundBatch * kBoundBatch;
    codes_.assign(static_cast<size_t>(kFieldCells) * kFieldCells * stride_, 0);
    for (size_t k = 0; k < entries_.size(); ++k) {
        const DistanceField& field = entries_[k].tmpl->field;
        for (int c = 0; c < kFieldCells * kFieldCells; ++c) codes_[c * stride_ + k] = field.Code(c);
    }
}

void Recognizer::setSettings(const RecognizerSettings& settings) {
    settings_ = settings;
    lowestAcceptance_ = settings_.acceptanceThreshold;
    for (const PatternHandle& p : patterns_.patterns())
        lowestAcceptance_ = std::min(lowestAcceptance_, acceptanceScore(*p));
}

float Recognizer::acceptanceScore(const GesturePattern& pattern) const {
    return pattern.options().threshold.value_or(settings_.acceptanceThreshold);
}

// Finds the nearest class and the nearest other class, abandoning every template match as soon as
// it can no longer change the decision:
//  - a template of the current best class only matters if it beats the best distance;
//  - any other template matters if it would become the best (below the best and below the
//    widest acceptance distance of any pattern: a best beyond that is the empty result whatever
//    it is), or if it would veto the best by coming within `margin` of its score.
// Every template's lower bound comes from its own look-up table first. Templates are then matched
// in order of their bounds (the nearest is usually first, so the limits are tight early), and the
// search ends at the first bound no limit can pass. The order never changes the answer: only exact
// bounds cut a match short. With infinite limits and margin > 1 both answers are exact.
Recognizer::Search Recognizer::Find(const PointCloud& cloud, float acceptAt, float vetoCap, float margin) const {
    // No limit ever exceeds the larger of these, so templates bounded above it are never matched.
    const float widest = std::max(acceptAt, vetoCap);
    const FieldCells cells = CellsOf(cloud);
    struct Candidate {
        float bound;
        std::uint32_t entry;
        bool operator<(const Candidate& o) const { return bound < o.bound || (bound == o.bound && entry < o.entry); }
    };
    std::array<const std::uint8_t*, kCloudSize> rows;
    for (int i = 0; i < kCloudSize; ++i) rows[i] = codes_.data() + cells[i] * stride_;
    std::vector<float> bounds(stride_);
    DistanceLowerBounds(rows, static_cast<int>(entries_.size()), bounds.data());
    std::vector<Candidate> order;
    order.reserve(entries_.size());
    for (size_t k = 0; k < entries_.size(); ++k) {
        if (bounds[k] < widest) order.push_back({bounds[k], static_cast<std::uint32_t>(k)});
    }
    // A heap rather than a sort: the search usually ends after a small part of the templates.
    const auto later = [](const Candidate& a, const Candidate& b) { return b < a; };
    std::make_heap(order.begin(), order.end(), later);

    Search s{-1, kInf, -1, kInf};
    while (!order.empty()) {
        std::pop_heap(order.begin(), order.end(), later);
        const Candidate c = order.back();
        order.pop_back();
        const Entry& e = entries_[c.entry];
        const float veto =
            s.best < 0 || margin <= 0.0f ? kInf : DistanceOfScore(ScoreOfDistance(s.bestDistance) - margin);
        const float beatBest = std::min(s.bestDistance, acceptAt);
        const float vetoLimit = margin > 0.0f ? std::min({s.runnerUpDistance, vetoCap, veto}) : 0.0f;
        const float otherLimit = std::max(beatBest, vetoLimit);
        const float ownLimit = s.best >= 0 ? s.bestDistance : otherLimit;
        // Bounds only grow from here: once no limit is above this one, nothing left can count.
        if (c.bound >= std::max(ownLimit, otherLimit)) break;
        const float limit = e.pattern == s.best ? ownLimit : otherLimit;
        if (c.bound >= limit) continue;
        // Each candidate point's own floor in this template's table lets the matching stop sooner.
        float floors[kCloudSize];
        for (int i = 0; i < kCloudSize; ++i) floors[i] = rows[i][c.entry] * DistanceField::kFloorPerCode;
        const float d = CloudDistance(cloud, e.tmpl->cloud, limit, floors);
        if (!(d < limit)) continue;
        if (e.pattern == s.best) {
            s.bestDistance = d;
        } else if (d < s.bestDistance) {
            s.runnerUp = s.best;
            s.runnerUpDistance = s.bestDistance;
            s.best = e.pattern;
            s.bestDistance = d;
        } else {
            s.runnerUp = e.pattern;
            s.runnerUpDistance = d;
        }
    }
    return s;
}

RecognitionResult Recognizer::Recognize(const Figure& figure) const {
    const auto cloud = PointCloud::FromFigure(figure);
    return cloud ? Recognize(*cloud) : RecognitionResult::Empty();
}

RecognitionResult Recognizer::Recognize(const PointCloud& cloud) const {
    const float margin = settings_.minimumMargin;
    const float widest = DistanceOfScore(lowestAcceptance_);
    const Search s = Find(cloud, widest, margin > 0.0f ? DistanceOfScore(lowestAcceptance_ - margin) : widest, margin);
    if (s.best < 0) return RecognitionResult::Empty();
    const float score = ScoreOfDistance(s.bestDistance);
    const PatternHandle& best = patterns_.patterns()[s.best];
    if (score < acceptanceScore(*best)) return RecognitionResult::Empty();
    if (settings_.minimumMargin > 0.0f && s.runnerUp >= 0 &&
        score - ScoreOfDistance(s.runnerUpDistance) < settings_.minimumMargin) {
        return RecognitionResult::Empty();
    }
    return RecognitionResult::Match(best, score);
}

Classification Recognizer::Classify(const Figure& figure) const {
    const auto cloud = PointCloud::FromFigure(figure);
    return cloud ? Classify(*cloud) : Classification{};
}

Classification Recognizer::Classify(const PointCloud& cloud) const {
    const Search s = Find(cloud, kInf, kInf, 2.0f);
    Classification c;
    if (s.best >= 0) {
        c.best = patterns_.patterns()[s.best];
        c.bestScore = ScoreOfDistance(s.bestDistance);
    }
    if (s.runnerUp >= 0) {
        c.runnerUp = patterns_.patterns()[s.runnerUp];
        c.runnerUpScore = ScoreOfDistance(s.runnerUpDistance);
    }
    return c;
}

}  // namespace engine::gesture
