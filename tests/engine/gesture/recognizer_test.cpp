/*
 * Checks the recognizer and the distance search beneath it with figures built or synthesised in
 * code. A test puts a few shapes into a pattern set, gives the set to a recognizer and compares
 * the answer with the figure it passed in. Recognize gives the decision, while Classify gives the
 * nearest and second nearest pattern behind it, accepted or not. Helpers redraw one shape with
 * other points, strokes or directions, so a changed answer points to that one difference. The
 * search is held to an exhaustive reference, and the last tests check the lower bounds that let it
 * skip templates.
 */
#include "engine/gesture/recognizer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <string>

#include "engine/gesture/cloud_distance.h"
#include "engine/gesture/figure_synth.h"
#include "engine/gesture/pattern_set.h"

namespace engine::gesture {
namespace {

// A small set of far-apart shapes, built in code so these tests need no files.
Figure Polyline(std::initializer_list<Point> corners) { return {Stroke(corners)}; }
// Y grows downwards, so (50, 0) is the top corner. A stroke is an open run of points, so a closed
// shape has to repeat its first corner; without that the triangle would lose its left side.
const Figure kTriangle = Polyline({{50, 0}, {100, 90}, {0, 90}, {50, 0}});
const Figure kCaret = Polyline({{0, 90}, {50, 0}, {100, 90}});
const Figure kSquare = Polyline({{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}});
const Figure kLine = Polyline({{0, 0}, {200, 0}});

// 65 points about (100, 100) with radius 50. The loop includes i = 64, a full turn, so the last
// point falls back on the first and closes the ring.
Figure Circle() {
    Stroke s;
    for (int i = 0; i <= 64; ++i) {
        const double a = i * 2 * 3.14159265358979 / 64;
        s.push_back({static_cast<float>(100 + 50 * std::cos(a)), static_cast<float>(100 + 50 * std::sin(a))});
    }
    return {s};
}

PatternSet ShapeSet() {
    PatternSet set;
    set.Add(MakePattern("Triangle", {kTriangle}));
    set.Add(MakePattern("Caret", {kCaret}));
    set.Add(MakePattern("Square", {kSquare}));
    set.Add(MakePattern("Line", {kLine}));
    set.Add(MakePattern("Circle", {Circle()}));
    return set;
}

TEST(Recognizer, RecognisesATemplateAsItselfWithAPerfectScore) {
    const Recognizer recognizer(ShapeSet());
    const RecognitionResult r = recognizer.Recognize(kTriangle);
    ASSERT_FALSE(r.isEmpty());
    EXPECT_EQ(r.id(), "Triangle");
    EXPECT_NEAR(r.score(), 1.0f, 1e-4f);
}

// Scales about the origin, then shifts: with scale 2 and dx 5, x = 10 becomes 25. A negative scale
// negates both axes, which is a half turn and not a mirror image.
Figure Transform(const Figure& f, float scale, float dx, float dy) {
    Figure out = f;
    for (Stroke& s : out) {
        for (Point& p : s) p = {p.x * scale + dx, p.y * scale + dy};
    }
    return out;
}

Figure Reversed(const Figure& f) {
    Figure out = f;
    for (Stroke& s : out) std::reverse(s.begin(), s.end());
    std::reverse(out.begin(), out.end());
    return out;
}

// Cuts every stroke into pieces of `points` points, listed last piece first: another stroke
// count and order for the same drawing.
Figure Split(const Figure& f, size_t points) {
    Figure out;
    for (const Stroke& s : f) {
        // The step is one less than the piece length, so neighbouring pieces share a point and no
        // segment is lost. It also means that points must be at least 2, or i would not advance.
        // With 41 points and pieces of 11, the pieces start at 0, 10, 20 and 30.
        for (size_t i = 0; i < s.size(); i += points - 1) {
            out.emplace_back(s.begin() + i, s.begin() + std::min(s.size(), i + points));
            // When a piece ends on the stroke's last point, the loop starts once more there and
            // makes a piece of one point, at 40 in the 41-point example. It adds no line, so it is
            // dropped.
            if (out.back().size() < 2) out.pop_back();
        }
    }
    std::reverse(out.begin(), out.end());
    return out;
}

Figure Densified(const Figure& f, int perSegment) {
    Figure out;
    for (const Stroke& s : f) {
        Stroke dense;
        for (size_t i = 0; i + 1 < s.size(); ++i) {
            // k stops short of perSegment, so a segment's end is left to the next segment's start
            // and corners are not doubled. The stroke's last point has no next segment and is
            // added after the loop: four segments at 10 each give 41 points.
            for (int k = 0; k < perSegment; ++k) {
                const float t = static_cast<float>(k) / perSegment;
                dense.push_back({s[i].x + t * (s[i + 1].x - s[i].x), s[i].y + t * (s[i + 1].y - s[i].y)});
            }
        }
        dense.push_back(s.back());
        out.push_back(dense);
    }
    return out;
}

TEST(Recognizer, IgnoresPositionScaleDirectionStrokeOrderAndCount) {
    const Recognizer recognizer(ShapeSet());
    struct Case {
        const char* what;
        Figure figure;
        float minScore;
    };
    // Another order of strokes moves the resampled points along the path by up to half their
    // spacing (1/62 of the path), and cutting a stroke at a corner loses the turn there (the
    // ends of a stroke count as straight on): that costs some score but never the answer.
    const Figure square = Densified(kSquare, 10);
    // The densified square has its corners at points 0, 10, 20, 30 and 40. Pieces of 11 points are
    // therefore its four sides, and pieces of 3 give 20 strokes. The last case has 801 points.
    const std::vector<Case> cases = {
        {"moved far away", Transform(square, 1.0f, 5000.0f, -3000.0f), 0.99f},
        {"tiny", Transform(square, 0.001f, 0.0f, 0.0f), 0.99f},
        {"huge", Transform(square, 1e6f, 0.0f, 0.0f), 0.99f},
        {"reversed", Reversed(square), 0.95f},
        {"four strokes, last first", Split(square, 11), 0.75f},
        {"many short strokes", Split(square, 3), 0.75f},
        {"sampled 20 times denser", Densified(kSquare, 200), 0.97f},
    };
    for (const Case& c : cases) {
        const RecognitionResult r = recognizer.Recognize(c.figure);
        ASSERT_FALSE(r.isEmpty()) << c.what;
        EXPECT_EQ(r.id(), "Square") << c.what;
        EXPECT_GT(r.score(), c.minScore) << c.what;
    }
}

TEST(Recognizer, IsNotRotationInvariant) {
    // A caret is a triangle's top; upside down it is no caret (the game's Move and a "v" differ).
    const Recognizer recognizer(ShapeSet());
    // Scaling by -1 turns the caret by 180 degrees: its tip stays at y = 0, now below the two ends
    // at y = -90. The test leaves open which other answer is given, the empty one included.
    const Figure upsideDown = Transform(kCaret, -1.0f, 0.0f, 0.0f);
    EXPECT_NE(recognizer.Recognize(upsideDown).id(), "Caret");
}

TEST(Recognizer, GivesADefinedAnswerForAnyInput) {
    const Recognizer recognizer(ShapeSet());
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    Stroke longStroke;
    for (int i = 0; i < 10000; ++i) {
        const double a = i * 2 * 3.14159265358979 / 9999;
        longStroke.push_back({static_cast<float>(std::cos(a)), static_cast<float>(std::sin(a))});
    }
    Figure withBadPoints = Densified(kTriangle, 5);
    // The bad points go in among good ones: the NaN after the first three, and the infinity after
    // three more, as index 7 already counts the NaN. The stroke added last has no usable point at
    // all.
    withBadPoints[0].insert(withBadPoints[0].begin() + 3, {nan, 1.0f});
    withBadPoints[0].insert(withBadPoints[0].begin() + 7, {inf, -inf});
    withBadPoints.push_back({{nan, nan}});

    struct Case {
        const char* what;
        Figure figure;
        const char* expected;  // "" for the empty result, nullptr for "any defined answer"
    };
    // Input without two distinct finite points has no extent to scale by, so it has to come out
    // empty. The 1e30 figures are finite, but the squares of their coordinates overflow a float;
    // between the two largest points even the plain difference, 6e38, is out of range. Where no
    // shape is the obvious answer, the score's range is the whole check.
    const std::vector<Case> cases = {
        {"no strokes", {}, ""},
        {"empty strokes", {{}, {}}, ""},
        {"one point", {{{3, 4}}}, ""},
        {"identical points", {{{3, 4}, {3, 4}, {3, 4}}, {{3, 4}}}, ""},
        {"only NaN and infinity", {{{nan, 1}, {inf, 2}, {1, -inf}}}, ""},
        {"NaN and infinity among good points", withBadPoints, "Triangle"},
        {"coordinates of 1e30", Transform(Densified(kTriangle, 5), 1e30f, 1e30f, -1e30f), "Triangle"},
        {"largest floats", {{{-3e38f, -3e38f}, {3e38f, 3e38f}}}, nullptr},
        {"one point far from the rest", {{{0, 0}, {1, 1}, {1e30f, 0}}}, nullptr},
        {"10000-point stroke", {longStroke}, "Circle"},
    };
    for (const Case& c : cases) {
        const RecognitionResult r = recognizer.Recognize(c.figure);
        EXPECT_FALSE(std::isnan(r.score())) << c.what;
        EXPECT_GE(r.score(), 0.0f) << c.what;
        EXPECT_LE(r.score(), 1.0f) << c.what;
        if (c.expected == nullptr) continue;
        if (*c.expected == '\0') {
            EXPECT_EQ(r, RecognitionResult::Empty()) << c.what;
        } else {
            EXPECT_EQ(r.id(), c.expected) << c.what;
        }
        // Classify reports the nearest pattern before the acceptance rules, so its score has to be
        // a number even where Recognize gave the empty result.
        const Classification k = recognizer.Classify(c.figure);
        EXPECT_FALSE(std::isnan(k.bestScore)) << c.what;
    }
}

TEST(Recognizer, TheEmptyResultIsOneValue) {
    const RecognitionResult& empty = RecognitionResult::Empty();
    EXPECT_EQ(&empty, &RecognitionResult::Empty());
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_EQ(empty.pattern(), nullptr);
    EXPECT_EQ(empty.id(), "");
    EXPECT_EQ(empty.score(), 0.0f);

    const Recognizer recognizer(ShapeSet());
    const RecognitionResult none = recognizer.Recognize(Figure{});
    EXPECT_EQ(none, empty);
    const RecognitionResult match = recognizer.Recognize(kTriangle);
    EXPECT_NE(match, empty);
    // Nothing to match against: empty too.
    EXPECT_EQ(Recognizer(PatternSet{}).Recognize(kTriangle), empty);
}

TEST(Recognizer, AcceptanceThresholdAndMarginTurnWeakOrAmbiguousMatchesEmpty) {
    Recognizer recognizer(ShapeSet(), {.acceptanceThreshold = 0.0f, .minimumMargin = 0.0f});
    // Half a square: nearest to the square, but a poor match.
    const Figure half = Polyline({{0, 0}, {100, 0}, {100, 100}});
    const Classification c = recognizer.Classify(half);
    ASSERT_NE(c.best, nullptr);
    ASSERT_NE(c.runnerUp, nullptr);
    EXPECT_GT(c.bestScore, c.runnerUpScore);
    EXPECT_EQ(recognizer.Recognize(half).id(), c.best->id());
    EXPECT_NEAR(recognizer.Recognize(half).score(), c.bestScore, 1e-6f);

    // Each limit in turn is set 0.01 past the measured value, then both 0.01 short of it. With
    // scores of 0.80 and 0.70, say, a threshold of 0.81 rejects, a margin of 0.11 rejects, and
    // 0.79 with 0.09 accepts.
    recognizer.setSettings({.acceptanceThreshold = c.bestScore + 0.01f, .minimumMargin = 0.0f});
    EXPECT_EQ(recognizer.Recognize(half), RecognitionResult::Empty());
    recognizer.setSettings({.acceptanceThreshold = 0.0f, .minimumMargin = c.bestScore - c.runnerUpScore + 0.01f});
    EXPECT_EQ(recognizer.Recognize(half), RecognitionResult::Empty());
    recognizer.setSettings(
        {.acceptanceThreshold = c.bestScore - 0.01f, .minimumMargin = c.bestScore - c.runnerUpScore - 0.01f});
    EXPECT_EQ(recognizer.Recognize(half).id(), c.best->id());
}

TEST(Recognizer, APatternsThresholdReplacesTheRecognizersOwn) {
    const Figure zigzag = Polyline({{0, 0}, {50, 100}, {100, 0}, {150, 100}});
    const Figure sloppy = Polyline({{0, 0}, {55, 95}, {100, 10}, {150, 100}});
    // Measured first, since one case below derives its threshold from this score. Classify is used
    // because it reports the nearest score even when that would be rejected.
    const float sloppyScore = [&] {
        PatternSet set = ShapeSet();
        set.Add(MakePattern("ZigZag", {zigzag}));
        return Recognizer(set).Classify(sloppy).bestScore;
    }();
    // The cases depend on this range: the sloppy drawing has to clear 0.5 and miss 0.99, and its
    // score plus 0.01 has to stay below 1 so that the exact zigzag can still pass.
    ASSERT_GT(sloppyScore, 0.8f);
    ASSERT_LT(sloppyScore, 0.99f);
    struct Case {
        const char* what;
        std::optional<float> threshold;
        float recognizers;
        bool sloppyAccepted;
    };
    const Case cases[] = {
        {"stricter than the recognizer's", 0.99f, 0.5f, false},
        {"looser than the recognizer's", 0.5f, 0.99f, true},
        {"none: the recognizer's", std::nullopt, sloppyScore + 0.01f, false},
    };
    for (const Case& c : cases) {
        PatternSet set = ShapeSet();
        set.Add(MakePattern("ZigZag", {zigzag}, {.rotations = {}, .threshold = c.threshold}));
        const Recognizer recognizer(set, {.acceptanceThreshold = c.recognizers, .minimumMargin = 0.0f});
        EXPECT_EQ(recognizer.Recognize(zigzag).id(), "ZigZag") << c.what;
        EXPECT_EQ(recognizer.Recognize(sloppy).id(), c.sloppyAccepted ? "ZigZag" : "") << c.what;
        // The other patterns keep the recognizer's threshold.
        EXPECT_EQ(recognizer.acceptanceScore(*set.Find("Caret")), c.recognizers) << c.what;
        EXPECT_EQ(recognizer.acceptanceScore(*set.Find("ZigZag")), c.threshold.value_or(c.recognizers)) << c.what;
    }
}

TEST(Recognizer, RotationsMatchTiltedDrawings) {
    const Figure tilted = RotateFigure(Densified(kSquare, 10), 15.0f);
    PatternSet upright;
    upright.Add(MakePattern("Square", {kSquare}));
    upright.Add(MakePattern("Circle", {Circle()}));
    PatternSet withTilt;
    // Both signs are listed, so one template lines up with the drawing whichever way RotateFigure
    // turns it.
    withTilt.Add(MakePattern("Square", {kSquare}, {.rotations = {-15.0f, 15.0f}, .threshold = std::nullopt}));
    withTilt.Add(MakePattern("Circle", {Circle()}));
    const float plain = Recognizer(upright).Classify(tilted).bestScore;
    const RecognitionResult r = Recognizer(withTilt).Recognize(tilted);
    EXPECT_EQ(r.id(), "Square");
    EXPECT_GT(r.score(), 0.97f);
    EXPECT_GT(r.score(), plain + 0.05f);
}

TEST(Recognizer, ScoreMappingIsMonotoneAndInverted) {
    EXPECT_EQ(ScoreOfDistance(0.0f), 1.0f);
    EXPECT_EQ(ScoreOfDistance(std::numeric_limits<float>::infinity()), 0.0f);
    EXPECT_EQ(ScoreOfDistance(std::numeric_limits<float>::quiet_NaN()), 0.0f);
    float previous = 1.0f;
    // Distances grow by half each time: 0.5, 0.75, 1.125 and on to about 146. Equal neighbours are
    // allowed, as far distances may round to the same score.
    for (float d = 0.5f; d < 200.0f; d *= 1.5f) {
        EXPECT_LE(ScoreOfDistance(d), previous);
        previous = ScoreOfDistance(d);
    }
    for (const float s : {0.1f, 0.5f, 0.77f, 0.95f}) {
        EXPECT_NEAR(ScoreOfDistance(DistanceOfScore(s)), s, 1e-5f);
    }
    // Scores do not go below 0, so a score of -0.1 is met at any distance and the matching limit
    // is infinite.
    EXPECT_EQ(DistanceOfScore(-0.1f), std::numeric_limits<float>::infinity());
}

// What the bounded search must find: every template of every pattern matched in full.
struct FullSearch {
    std::string best, runnerUp;
    float bestDistance = std::numeric_limits<float>::infinity();
    float runnerUpDistance = std::numeric_limits<float>::infinity();
};

// Takes the smallest distance over a pattern's templates, then the two smallest of those. Without
// the first step, two templates of one pattern could fill both places, and the margin would
// compare a pattern with itself.
FullSearch MatchEveryTemplate(const PatternSet& set, const PointCloud& cloud) {
    std::map<std::string, float> nearest;
    for (const PatternHandle& p : set.patterns()) {
        float& d = nearest.try_emplace(p->id(), std::numeric_limits<float>::infinity()).first->second;
        for (const GestureTemplate& t : p->matchTemplates()) d = std::min(d, CloudDistance(cloud, t.cloud));
    }
    FullSearch out;
    for (const auto& [id, d] : nearest) {
        // A new best pushes the old one down to runner-up. For distances 5, 3 and 4 in turn, 3
        // moves 5 to second place and 4 then replaces it. The comparisons are strict, so on a tie
        // the id that sorts first stays ahead.
        if (d < out.bestDistance) {
            out.runnerUp = out.best;
            out.runnerUpDistance = out.bestDistance;
            out.best = id;
            out.bestDistance = d;
        } else if (d < out.runnerUpDistance) {
            out.runnerUp = id;
            out.runnerUpDistance = d;
        }
    }
    return out;
}

TEST(Recognizer, TheBoundedSearchDecidesAsMatchingEveryTemplateInFull) {
    // Several drawn templates per pattern, turned both ways, and one pattern with a threshold of
    // its own: a set where most templates are ruled out by their tables or cut short.
    PatternSet set;
    // One counter runs through both loops: the templates use seeds 1 to 20 and the pattern inputs
    // start at 521, so no input repeats a template's seed.
    std::uint64_t seed = 1;
    const PatternSet shapes = ShapeSet();
    for (const PatternHandle& p : shapes.patterns()) {
        std::vector<Figure> drawn = {p->templates().front().strokes};
        for (int i = 0; i < 4; ++i) drawn.push_back(ToFigure(SynthesizeFigure(*p, seed++)));
        PatternOptions options{.rotations = {-15.0f, 15.0f}, .threshold = std::nullopt};
        // This differs from the recognizer's threshold in all four settings below, so a search
        // that used the common value for this pattern could be caught.
        if (p->id() == "Line") options.threshold = 0.9f;
        set.Add(MakePattern(p->id(), drawn, options));
    }
    std::vector<PointCloud> inputs;
    for (const PatternHandle& p : set.patterns()) {
        for (int i = 0; i < 12; ++i)
            inputs.push_back(*PointCloud::FromFigure(ToFigure(SynthesizeFigure(*p, 500 + seed++))));
    }
    for (int i = 0; i < 40; ++i) inputs.push_back(*PointCloud::FromFigure(ToFigure(SynthesizeScribble(900 + i))));

    const RecognizerSettings settings[] = {
        {.acceptanceThreshold = 0.72f, .minimumMargin = 0.01f},  // the game's
        {.acceptanceThreshold = 0.0f, .minimumMargin = 0.0f},    // always the nearest
        {.acceptanceThreshold = 0.85f, .minimumMargin = 0.08f},  // strict, wide margin
        {.acceptanceThreshold = 0.5f, .minimumMargin = 0.3f},    // loose, very wide margin
    };
    for (const RecognizerSettings& st : settings) {
        const Recognizer recognizer(set, st);
        long accepted = 0, rejected = 0;
        for (size_t n = 0; n < inputs.size(); ++n) {
            SCOPED_TRACE("threshold " + std::to_string(st.acceptanceThreshold) + " margin " +
                         std::to_string(st.minimumMargin) + " input " + std::to_string(n));
            const FullSearch full = MatchEveryTemplate(set, inputs[n]);
            const Classification c = recognizer.Classify(inputs[n]);
            ASSERT_NE(c.best, nullptr);
            EXPECT_EQ(c.best->id(), full.best);
            // Compared for exact equality: skipping templates or cutting them short must leave the
            // winner's distance as it is, not merely close.
            EXPECT_EQ(c.bestScore, ScoreOfDistance(full.bestDistance));
            ASSERT_NE(c.runnerUp, nullptr);
            EXPECT_EQ(c.runnerUp->id(), full.runnerUp);
            EXPECT_EQ(c.runnerUpScore, ScoreOfDistance(full.runnerUpDistance));

            const float score = ScoreOfDistance(full.bestDistance);
            // The decision worked out from the full search. A score equal to the threshold passes,
            // and a margin of 0 turns the second rule off. With the first settings, 0.80 against
            // 0.795 is rejected, as 0.005 is less than 0.01.
            const bool accept =
                score >= recognizer.acceptanceScore(*set.Find(full.best)) &&
                !(st.minimumMargin > 0.0f && score - ScoreOfDistance(full.runnerUpDistance) < st.minimumMargin);
            const RecognitionResult r = recognizer.Recognize(inputs[n]);
            EXPECT_EQ(r.id(), accept ? full.best : "");
            EXPECT_EQ(r.score(), accept ? score : 0.0f);
            (accept ? accepted : rejected) += 1;
        }
        // Each setting decides both ways on these inputs, so both paths are compared.
        EXPECT_GT(accepted, 0);
        EXPECT_GT(rejected, 0);
    }
}

TEST(CloudDistance, EarlyAbandoningNeverChangesTheAnswer) {
    // With any limit above the exact distance the answer is exact; below it, at least the limit.
    for (std::uint64_t seed = 1; seed <= 30; ++seed) {
        const auto a = PointCloud::FromFigure(ToFigure(SynthesizeScribble(seed)));
        const auto b = PointCloud::FromFigure(ToFigure(SynthesizeScribble(seed + 100)));
        ASSERT_TRUE(a && b);
        const float exact = CloudDistance(*a, *b);
        // For an exact distance of 10, the limit 10.1 must give 10, while the limit 5 may give any
        // value from 5 up: enough to know that the template is out of reach, but not how far away
        // it is.
        EXPECT_FLOAT_EQ(CloudDistance(*a, *b, exact * 1.01f), exact);
        EXPECT_GE(CloudDistance(*a, *b, exact * 0.5f), exact * 0.5f);
        EXPECT_FLOAT_EQ(CloudDistance(*a, *a), 0.0f);

        // The look-up table's bound, which rules templates out unseen, never exceeds it; nor do
        // the per-point floors from it, which stop a matching sooner, change an exact answer.
        const DistanceField field(*b);
        const FieldCells cells = CellsOf(*a);
        EXPECT_LE(DistanceLowerBound(field, cells), exact);
        // A cloud looked up in its own table must give exactly 0, or a perfect match could be
        // ruled out.
        EXPECT_EQ(DistanceLowerBound(DistanceField(*a), CellsOf(*a)), 0.0f);
        float floors[kCloudSize];
        for (int i = 0; i < kCloudSize; ++i) floors[i] = field.Code(cells[i]) * DistanceField::kFloorPerCode;
        EXPECT_FLOAT_EQ(CloudDistance(*a, *b, exact * 1.01f, floors), exact);
        EXPECT_GE(CloudDistance(*a, *b, exact * 0.9f, floors), exact * 0.9f);
    }
}

TEST(DistanceLowerBound, IsTheSumOfTheTableCodesInBatchesToo) {
    // Reference: each candidate point's code in the template's table, summed. The batched form,
    // tables side by side, gives the same bounds, padding lanes included.
    const auto candidate = PointCloud::FromFigure(ToFigure(SynthesizeScribble(7)));
    ASSERT_TRUE(candidate);
    const FieldCells cells = CellsOf(*candidate);
    constexpr int kTemplates = 19;  // one full batch and a partial one
    std::vector<DistanceField> fields;
    for (int t = 0; t < kTemplates; ++t) {
        fields.emplace_back(*PointCloud::FromFigure(ToFigure(SynthesizeScribble(50 + t))));
    }
    constexpr int kStride = 2 * kBoundBatch;
    std::vector<std::uint8_t> side(kCloudSize * kStride, 0);
    std::array<const std::uint8_t*, kCloudSize> rows;
    for (int i = 0; i < kCloudSize; ++i) {
        // Codes lie by point, then by template: template 18 of point 2 is at 2 * kStride + 18. The
        // rows point into side, so it must not be resized before the bounds are computed.
        for (int t = 0; t < kTemplates; ++t) side[i * kStride + t] = fields[t].Code(cells[i]);
        rows[i] = side.data() + i * kStride;
    }
    float batched[kTemplates];
    DistanceLowerBounds(rows, kTemplates, batched);
    for (int t = 0; t < kTemplates; ++t) {
        double sum = 0.0;
        for (int i = 0; i < kCloudSize; ++i) sum += fields[t].Code(cells[i]);
        const double reference = sum * DistanceField::kStep;
        // The bound may lie slightly below the reference but not above it, since one rounded up
        // could exceed the true distance and rule out the right template. The single and batched
        // forms must agree exactly, so either can be used without changing a decision.
        EXPECT_NEAR(batched[t], reference, reference * 2e-4) << "template " << t;
        EXPECT_LE(batched[t], reference) << "template " << t;
        EXPECT_EQ(batched[t], DistanceLowerBound(fields[t], cells)) << "template " << t;
    }
}

}  // namespace
}  // namespace engine::gesture
