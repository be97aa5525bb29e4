#pragma once
// A named figure of the game: its id and the example drawings it is recognised by.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/gesture/distance_field.h"
#include "engine/gesture/point_cloud.h"

namespace engine::gesture {

// One example drawing of a pattern: the strokes as authored (kept for previews and for the
// synthesiser), their normalised cloud and the look-up table that rules it out quickly.
struct GestureTemplate {
    Figure strokes;
    PointCloud cloud;
    DistanceField field;

    // Empty when the strokes have no usable extent (see PointCloud::FromFigure).
    [[nodiscard]] static std::optional<GestureTemplate> FromStrokes(Figure strokes);
};

// Matching options of a pattern, beyond its templates.
struct PatternOptions {
    // Extra orientations in degrees, clockwise on screen: each template is also matched turned.
    std::vector<float> rotations;
    // Acceptance score of this pattern, in place of the recognizer's acceptance threshold: a
    // figure set learns one per figure from drawings that must not match (a figure that random
    // strokes come near often, such as a line, gets a stricter one). Empty: the recognizer's.
    std::optional<float> threshold;
};

// Immutable once made; shared by the recognizer, its results and pattern previews.
//
// Point-cloud matching is not rotation invariant, and players tilt figures by 10-20 degrees.
// A pattern may therefore list extra `rotations` (degrees, clockwise on screen): each template is
// also matched turned by each angle. Rejected alternatives: normalising the orientation (no stable
// orientation exists for circles, stars or crosses) and rotation search per match (the same cost
// as the extra templates, paid on every template).
class GesturePattern {
public:
    // `templates` must not be empty.
    GesturePattern(std::string id, std::vector<GestureTemplate> templates, PatternOptions options = {});

    [[nodiscard]] const std::string& id() const { return id_; }
    // As authored: what previews draw and the synthesiser traces.
    [[nodiscard]] const std::vector<GestureTemplate>& templates() const { return templates_; }
    [[nodiscard]] const PatternOptions& options() const { return options_; }
    // What the recognizer matches: the templates, then each template turned by each rotation.
    [[nodiscard]] const std::vector<GestureTemplate>& matchTemplates() const { return matched_; }

private:
    std::string id_;
    std::vector<GestureTemplate> templates_;
    PatternOptions options_;
    std::vector<GestureTemplate> matched_;
};

using PatternHandle = std::shared_ptr<const GesturePattern>;

// Convenience: a pattern from raw figures; null when `figures` is empty or any is unusable.
[[nodiscard]] PatternHandle MakePattern(std::string id, const std::vector<Figure>& figures,
                                        PatternOptions options = {});

// The figure turned by `degrees` (clockwise on screen, y down) about its centroid.
[[nodiscard]] Figure RotateFigure(const Figure& figure, float degrees);

}  // namespace engine::gesture
