#include "figure_set.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

#include "engine/gesture/figure_bounds.h"
#include "engine/gesture/pattern_set.h"

namespace figure_eval {

using engine::gesture::Figure;
using engine::gesture::GestureSample;
using engine::gesture::GestureTemplate;
using engine::gesture::Point;
using engine::gesture::Stroke;

const std::vector<FigureSpec>& GameFigures() {
    // Figures far apart under +-20 degrees of tilt: a rectangle was dropped for tilting into the
    // circle. Human circles are slightly oval, so they are tilted too; the line covers every
    // direction with its own templates, and asks for a closer match since a scribble that
    // happens to be long and thin resembles it.
    const engine::gesture::PatternOptions tilt{{-15.0f, 15.0f}, 0.0f};
    static const std::vector<FigureSpec> figures = {
        {"DefaultAttack", "", "one straight leg, any direction", {{}, 0.84f}},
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
        if (!f.datasetClass.empty()) out[f.datasetClass] = f.id;
    }
    return out;
}

std::set<int> ShippedTemplateSubjects() { return {2, 3, 4, 5}; }

namespace {

Stroke Polyline(std::initializer_list<Point> corners) { return Stroke(corners); }

// Hand-made templates: lines in sixteen directions 11.25 degrees apart (a swipe any way is the
// default attack), the bolt in three proportions plus its mirror image, and the cross also as two
// separate diagonals (the human logs hold single strokes only).
std::vector<Figure> HandMade(const std::string& id) {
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
    if (id == "Lighting") {
        return {{Polyline({{120, 0}, {40, 100}, {140, 100}, {60, 200}})},
                {Polyline({{130, 0}, {50, 110}, {150, 90}, {70, 200}})},
                {Polyline({{110, 0}, {30, 120}, {130, 80}, {50, 200}})},
                {Polyline({{40, 0}, {120, 100}, {20, 100}, {100, 200}})}};
    }
    if (id == "Custom_Trap") return {{Polyline({{0, 0}, {100, 100}}), Polyline({{100, 0}, {0, 100}})}};
    return {};
}

// Sample whose cloud is nearest on average to the other samples of its group: the most typical
// drawing, so one template per subject stands for that subject's habit.
const GestureSample* Medoid(const std::vector<const GestureSample*>& group) {
    std::vector<GestureTemplate> clouds;
    std::vector<const GestureSample*> kept;
    for (const GestureSample* s : group) {
        if (auto t = GestureTemplate::FromStrokes({s->points})) {
            clouds.push_back(std::move(*t));
            kept.push_back(s);
        }
    }
    const GestureSample* best = nullptr;
    double bestSum = std::numeric_limits<double>::infinity();
    for (size_t i = 0; i < clouds.size(); ++i) {
        double sum = 0.0;
        for (size_t j = 0; j < clouds.size(); ++j) {
            if (i != j) sum += engine::gesture::CloudDistance(clouds[i].cloud, clouds[j].cloud);
        }
        if (sum < bestSum) {
            bestSum = sum;
            best = kept[i];
        }
    }
    return best;
}

// Whole pixels, origin at the bounding box's corner: small, readable files.
Stroke Tidy(const Stroke& points) {
    const engine::gesture::Bounds b = engine::gesture::StrokeBounds(points);
    const float minX = static_cast<float>(b.minX), minY = static_cast<float>(b.minY);
    Stroke out;
    for (const Point& p : points) {
        const Point q{std::round(p.x - minX), std::round(p.y - minY)};
        if (out.empty() || !(out.back() == q)) out.push_back(q);
    }
    return out;
}

}  // namespace

FigureSetBuild BuildFigureSet(const std::vector<GestureSample>& samples, const std::set<int>& subjects) {
    FigureSetBuild build;
    // One template per subject, from the medium speed, the most common way to draw.
    const std::vector<std::string> speeds = {"medium"};
    for (const FigureSpec& entry : GameFigures()) {
        std::vector<Figure> figures;
        std::string source = "hand-made: " + entry.look;
        if (!entry.datasetClass.empty()) {
            source = entry.look + ": typical human drawings (the medoid of each group) of class \"" +
                     entry.datasetClass + "\" from the unistroke logs:";
            for (const int subject : subjects) {
                for (const std::string& speed : speeds) {
                    std::vector<const GestureSample*> group;
                    for (const GestureSample& s : samples) {
                        if (s.subject == subject && s.speed == speed && s.className == entry.datasetClass) {
                            group.push_back(&s);
                        }
                    }
                    if (const GestureSample* m = Medoid(group)) {
                        figures.push_back({Tidy(m->points)});
                        source += " s0" + std::to_string(subject) + "/" + speed + "/" + m->name;
                    }
                }
            }
        }
        const std::vector<Figure> hand = HandMade(entry.id);
        if (!hand.empty() && !entry.datasetClass.empty()) source += "; and drawn by hand";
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
        std::ifstream in(folder / name, std::ios::binary);
        std::stringstream have;
        if (in.is_open()) have << in.rdbuf();
        if (!in.is_open() || have.str() != text) differing.push_back(name);
    }
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (entry.path().extension() == ".json" && !files.contains(name)) differing.push_back(name);
    }
    return differing;
}

}  // namespace figure_eval
