/*
 * Builds the game's figure set and reads or writes its files. BuildFigureSet walks the figure
 * list, gathers templates for each entry from human drawings, hand-made strokes or both, and turns
 * them into a pattern. Human drawings are first thinned to a few representative ones and moved to
 * whole-pixel coordinates. Acceptance thresholds are learned last, because they depend on how all
 * the patterns compete with each other. The file functions work from a finished build, so writing
 * a folder and checking it compare against the same text.
 */
#include "figure_set.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

#include "engine/gesture/cloud_distance.h"
#include "engine/gesture/figure_bounds.h"
#include "engine/gesture/pattern_set.h"
#include "engine/gesture/recognizer.h"
#include "rejection.h"

namespace figure_eval {

using engine::gesture::Figure;
using engine::gesture::GestureSample;
using engine::gesture::GestureTemplate;
using engine::gesture::Point;
using engine::gesture::Stroke;

const std::vector<FigureSpec>& GameFigures() {
    // Figures far apart under +-20 degrees of tilt: a rectangle was dropped for tilting into the
    // circle. Players tilt figures, so each template is also matched turned 15 degrees either
    // way; the line covers every direction with its own templates instead.
    const engine::gesture::PatternOptions tilt{{-15.0f, 15.0f}, std::nullopt};
    // Built on the first call and kept for the life of the program, so callers may hold the
    // returned reference. The order here becomes the order of the built set.
    static const std::vector<FigureSpec> figures = {
        {"DefaultAttack", "", "one straight leg, any direction", {}},
        {"Lighting", "", "three-leg zig-zag bolt", tilt},
        {"Water", "circle", "circle", tilt},
        {"Fire", "triangle", "triangle", tilt},
        {"Move", "caret", "caret (^)", tilt},
        {"Custom_Water", "pigtail", "pigtail loop", tilt},
        {"Custom_Box", "left_sq_bracket", "left square bracket", tilt},
        {"Custom_Door", "check", "check mark", tilt},
        {"Custom_Trap", "x", "cross", tilt},
        {"Enemy_Dragon", "star", "five-point star", tilt},
    };
    return figures;
}

std::map<std::string, std::string> IdOfDatasetClass() {
    std::map<std::string, std::string> out;
    for (const FigureSpec& f : GameFigures()) {
        // Hand-made figures have an empty class; without this test DefaultAttack and Lighting
        // would both be stored under the key "".
        if (!f.datasetClass.empty()) out[f.datasetClass] = f.id;
    }
    return out;
}

std::set<int> ShippedTemplateSubjects() { return {1, 2, 3, 4, 5, 6}; }

namespace {

// Templates per figure from human drawings. Fewer miss ways of drawing a figure; more cost time
// in every recognition (each is also matched turned both ways).
constexpr int kTemplatesPerFigure = 8;

Stroke Polyline(std::initializer_list<Point> corners) { return Stroke(corners); }

// Hand-made templates: lines in sixteen directions 11.25 degrees apart (a swipe any way is the
// default attack), the bolt in three proportions plus its mirror image, and the cross also as two
// separate diagonals (the human logs hold single strokes only).
std::vector<Figure> HandMade(const std::string& id) {
    // The sixteen lines span half a turn, from 0 to 168.75 degrees; a line at 180 would have the
    // end points of k = 0 in reverse order. Each is centred on (100, 100) with a half length of
    // about 100. For k = 4 the angle is 45 degrees, cosine and sine round to 71, and the line runs
    // from (29, 29) to (171, 171).
    if (id == "DefaultAttack") {
        std::vector<Figure> lines;
        for (int k = 0; k < 16; ++k) {
            const double a = k * 11.25 * 3.14159265358979 / 180.0;
            const float x = static_cast<float>(std::round(100.0 * std::cos(a)));
            const float y = static_cast<float>(std::round(100.0 * std::sin(a)));
            lines.push_back({Polyline({{100 - x, 100 - y}, {100 + x, 100 + y}})});
        }
        return lines;
    }
    // Each inner brace is a separate one-stroke figure, so this gives four templates. The last
    // mirrors the first by x -> 160 - x: 120, 40, 140, 60 becomes 40, 120, 20, 100.
    if (id == "Lighting") {
        return {{Polyline({{120, 0}, {40, 100}, {140, 100}, {60, 200}})},
                {Polyline({{130, 0}, {50, 110}, {150, 90}, {70, 200}})},
                {Polyline({{110, 0}, {30, 120}, {130, 80}, {50, 200}})},
                {Polyline({{40, 0}, {120, 100}, {20, 100}, {100, 200}})}};
    }
    // The braces matter here: both diagonals belong to one figure of two strokes, so this adds a
    // single template, not two.
    if (id == "Custom_Trap") return {{Polyline({{0, 0}, {100, 100}}), Polyline({{100, 0}, {0, 100}})}};
    return {};
}

// k drawings that cover the group: each of the others lies near one of them (greedy choice of the
// one that lowers the total distance most, then alternating assignment and medoid updates).
std::vector<const GestureSample*> KMedoids(const std::vector<const GestureSample*>& group, int k) {
    // clouds and kept run in parallel: index i means the same drawing in both, and in every index
    // below. Drawings that give no template are left out of both. The result points into the
    // caller's samples and owns nothing.
    std::vector<GestureTemplate> clouds;
    std::vector<const GestureSample*> kept;
    for (const GestureSample* s : group) {
        if (auto t = GestureTemplate::FromStrokes({s->points})) {
            clouds.push_back(std::move(*t));
            kept.push_back(s);
        }
    }
    const size_t n = kept.size();
    // With too few drawings to choose from, all the usable ones are returned, so the result can
    // hold fewer than k entries, or none.
    if (n <= static_cast<size_t>(k)) return kept;
    // d[i][j]: drawing i against drawing j as the template.
    std::vector<std::vector<float>> d(n, std::vector<float>(n, 0.0f));
    for (size_t i = 0; i < n; ++i)
        for (size_t j = 0; j < n; ++j)
            if (i != j) d[i][j] = engine::gesture::CloudDistance(clouds[i].cloud, clouds[j].cloud);
    std::vector<size_t> medoids;
    // nearest[i] is the distance from drawing i to its closest medoid so far. Infinity at the
    // start makes the first choice simply the drawing with the smallest total distance from all
    // the others.
    std::vector<float> nearest(n, std::numeric_limits<float>::infinity());
    for (int m = 0; m < k; ++m) {
        size_t best = 0;
        double bestCost = std::numeric_limits<double>::infinity();
        for (size_t j = 0; j < n; ++j) {
            if (std::find(medoids.begin(), medoids.end(), j) != medoids.end()) continue;
            double cost = 0.0;
            // The total distance if j were added: a drawing with nearest 0.4 counts 0.1 when j is
            // at 0.1, but still 0.4 when j is at 0.7. A candidate is therefore rewarded only for
            // drawings that are badly covered so far.
            for (size_t i = 0; i < n; ++i) cost += std::min(nearest[i], d[i][j]);
            if (cost < bestCost) {
                bestCost = cost;
                best = j;
            }
        }
        medoids.push_back(best);
        for (size_t i = 0; i < n; ++i) nearest[i] = std::min(nearest[i], d[i][best]);
    }
    // Refines the greedy choice: assign every drawing to its closest medoid, then move each medoid
    // to the member with the lowest total distance from its group. It stops once no medoid moves,
    // and after 20 rounds at the latest. Strict comparisons settle ties for the earlier index, so
    // the same input gives the same result.
    for (int round = 0; round < 20; ++round) {
        std::vector<std::vector<size_t>> members(medoids.size());
        for (size_t i = 0; i < n; ++i) {
            size_t c = 0;
            for (size_t m = 1; m < medoids.size(); ++m)
                if (d[i][medoids[m]] < d[i][medoids[c]]) c = m;
            members[c].push_back(i);
        }
        bool changed = false;
        for (size_t m = 0; m < medoids.size(); ++m) {
            // Starting from the current medoid keeps it in place when its group has no members.
            size_t best = medoids[m];
            double bestCost = std::numeric_limits<double>::infinity();
            for (const size_t j : members[m]) {
                double cost = 0.0;
                for (const size_t i : members[m]) cost += d[i][j];
                if (cost < bestCost) {
                    bestCost = cost;
                    best = j;
                }
            }
            changed = changed || best != medoids[m];
            medoids[m] = best;
        }
        if (!changed) break;
    }
    // Index order is the order of the input group, so the templates and the source text don't
    // depend on the order in which medoids were picked.
    std::sort(medoids.begin(), medoids.end());
    std::vector<const GestureSample*> out;
    for (const size_t m : medoids) out.push_back(kept[m]);
    return out;
}

// Whole pixels, origin at the bounding box's corner: small, readable files.
Stroke Tidy(const Stroke& points) {
    const engine::gesture::Bounds b = engine::gesture::StrokeBounds(points);
    const float minX = static_cast<float>(b.minX), minY = static_cast<float>(b.minY);
    Stroke out;
    for (const Point& p : points) {
        const Point q{std::round(p.x - minX), std::round(p.y - minY)};
        // Rounding can put neighbouring points on the same pixel, and only such consecutive
        // repeats are dropped. With the corner at (10, 5), the points (10.2, 5), (10.4, 5.1), (12,
        // 7) become (0, 0) and (2, 2). A path that later returns to a pixel keeps that point.
        if (out.empty() || !(out.back() == q)) out.push_back(q);
    }
    return out;
}

// Sets each pattern's threshold from training drawings (rejection.h), as the game's recognizer
// answers them without any rejection.
void LearnRejection(engine::gesture::PatternSet& set) {
    const RejectionOptions options;
    // A zero acceptance threshold lets weak matches through with their scores, which the learning
    // needs to see. The margin is the one the thresholds are learned for.
    const engine::gesture::Recognizer recognizer(set, {.acceptanceThreshold = 0.0f, .minimumMargin = options.margin});
    const auto match = [&](const Figure& f) {
        const engine::gesture::Classification c = recognizer.Classify(f);
        // A missing runner-up is passed on as -1, and a missing best match as an empty id.
        return Match{c.best ? c.best->id() : "", c.bestScore, c.runnerUp ? c.runnerUpScore : -1.0f};
    };
    std::vector<Match> negatives;
    for (const Figure& f : TrainingScribbles()) negatives.push_back(match(f));
    std::vector<std::string> ids;
    std::map<std::string, std::vector<Match>> positives;
    for (const auto& p : set.patterns()) {
        ids.push_back(p->id());
        for (const Figure& f : TrainingDrawings(*p, options.drawings)) positives[p->id()].push_back(match(f));
    }
    const std::map<std::string, float> thresholds = LearnThresholds(ids, negatives, positives, options);
    // The patterns are rebuilt with a copy of their options, since the set holds them as const.
    // Templates and order stay the same, and the old set is replaced only after the loop that
    // reads it.
    engine::gesture::PatternSet learned;
    for (const auto& p : set.patterns()) {
        engine::gesture::PatternOptions o = p->options();
        o.threshold = thresholds.at(p->id());
        learned.Add(std::make_shared<const engine::gesture::GesturePattern>(p->id(), p->templates(), std::move(o)));
    }
    set = std::move(learned);
}

}  // namespace

// On failure the returned build has its error set and holds only the patterns made so far, without
// learned thresholds, so check ok() before using the set.
FigureSetBuild BuildFigureSet(const std::vector<GestureSample>& samples, const std::set<int>& subjects) {
    FigureSetBuild build;
    for (const FigureSpec& entry : GameFigures()) {
        std::vector<Figure> figures;
        std::string source = "hand-made: " + entry.look;
        if (!entry.datasetClass.empty()) {
            // Drawings that cover the ways the subjects draw the figure, at every speed: each of
            // their drawings lies near one of these.
            std::vector<const GestureSample*> group;
            for (const GestureSample& s : samples) {
                if (subjects.contains(s.subject) && s.className == entry.datasetClass) group.push_back(&s);
            }
            source = entry.look + ": " + std::to_string(kTemplatesPerFigure) +
                     " human drawings covering the ways the subjects draw class \"" + entry.datasetClass +
                     "\" of the unistroke logs (k-medoids):";
            for (const GestureSample* m : KMedoids(group, kTemplatesPerFigure)) {
                figures.push_back({Tidy(m->points)});
                source += " s0" + std::to_string(m->subject) + "/" + m->speed + "/" + m->name;
            }
        }
        const std::vector<Figure> hand = HandMade(entry.id);
        if (!hand.empty() && !entry.datasetClass.empty()) source += "; and drawn by hand";
        // Hand-made templates are added to the human ones, not used instead of them: Custom_Trap
        // gets its chosen drawings of class "x" plus the two-stroke cross.
        figures.insert(figures.end(), hand.begin(), hand.end());
        if (figures.empty()) {
            build.error = entry.id + ": no samples of class \"" + entry.datasetClass + "\"";
            return build;
        }
        auto pattern = engine::gesture::MakePattern(entry.id, figures, entry.options);
        if (!pattern) {
            build.error = entry.id + ": a template has no extent";
            return build;
        }
        build.sourceOf[entry.id] = source;
        build.set.Add(std::move(pattern));
    }
    // Must come after the loop: a pattern's threshold depends on which other patterns can win or
    // come second.
    LearnRejection(build.set);
    return build;
}

std::map<std::string, std::string> FigureFiles(const FigureSetBuild& build) {
    std::map<std::string, std::string> files;
    for (const auto& p : build.set.patterns()) {
        const auto source = build.sourceOf.find(p->id());
        files[p->id() + ".json"] =
            engine::gesture::PatternToJson(*p, source == build.sourceOf.end() ? "" : source->second, 0);
    }
    return files;
}

// Stops at the first failure and leaves the files already written in place. Other files in the
// folder are not removed; DifferingFigureFiles reports leftover .json files as extra.
std::string WriteFigureFiles(const FigureSetBuild& build, const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) return folder.string() + ": " + ec.message();
    for (const auto& [name, text] : FigureFiles(build)) {
        const auto file = folder / name;
        std::ofstream out(file, std::ios::binary);
        out << text;
        if (!out) return file.string() + ": cannot be written";
    }
    return "";
}

std::vector<std::string> DifferingFigureFiles(const FigureSetBuild& build, const std::filesystem::path& folder) {
    std::vector<std::string> differing;
    const auto files = FigureFiles(build);
    for (const auto& [name, text] : files) {
        // Binary mode here and in WriteFigureFiles keeps line endings untranslated, so the
        // comparison is byte for byte.
        std::ifstream in(folder / name, std::ios::binary);
        std::stringstream have;
        if (in.is_open()) have << in.rdbuf();
        if (!in.is_open() || have.str() != text) differing.push_back(name);
    }
    std::error_code ec;
    // With the error code, opening a folder that doesn't exist gives an empty listing instead of
    // an exception; the loop above has by then named every file of the build as missing.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (entry.path().extension() == ".json" && !files.contains(name)) differing.push_back(name);
    }
    return differing;
}

}  // namespace figure_eval
