/*
 * Evaluates a Catmull-Rom curve by distance travelled. rebuild() moves the control points to world
 * space and samples the curve into a table of distance against curve parameter; parameterAt()
 * inverts that table and evaluate() gives the point or derivative. The cache is mutable and
 * refreshed on demand, so public queries must go through rebuild() or samples() before they read
 * it.
 */
#include "engine/path/spline_path.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/core/type_registry.h"

namespace engine {

void SplinePath::describe(TypeBuilder<SplinePath>& t) {
    t.field("points", &SplinePath::points).field("space", &SplinePath::space).field("closed", &SplinePath::closed);
}

namespace {
constexpr int kSamplesPerSegment = 24;
}

glm::vec3 SplinePath::control(int i) const {
    const int n = static_cast<int>(world_.size());
    // The second modulo handles negative indices: with four points, -1 gives 3, the last point.
    if (closed) return world_[static_cast<size_t>(((i % n) + n) % n)];
    // Open ends are extended by reflection, so the curve leaves the end points along their chords.
    if (i < 0) return 2.0f * world_[0] - world_[1];
    if (i >= n) return 2.0f * world_[static_cast<size_t>(n - 1)] - world_[static_cast<size_t>(n - 2)];
    return world_[static_cast<size_t>(i)];
}

// Reads world_ as it stands, without refreshing it, so rebuild() can call it; an open path needs
// at least two points there. The derivative is per unit of u, not per unit of distance, so its
// length varies.
glm::vec3 SplinePath::evaluate(float u, bool derivative) const {
    const int segments = static_cast<int>(closed ? world_.size() : world_.size() - 1);
    // The clamp keeps the final parameter on the last segment: with three segments, u = 3 gives i
    // = 2 and t = 1, the end point.
    int i = std::clamp(static_cast<int>(std::floor(u)), 0, segments - 1);
    const float t = u - static_cast<float>(i);
    const glm::vec3 p0 = control(i - 1), p1 = control(i), p2 = control(i + 1), p3 = control(i + 2);
    const glm::vec3 a = 2.0f * p1;
    const glm::vec3 b = p2 - p0;
    const glm::vec3 c = 2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3;
    const glm::vec3 d = -p0 + 3.0f * p1 - 3.0f * p2 + p3;
    if (derivative) return 0.5f * (b + 2.0f * c * t + 3.0f * d * t * t);
    return 0.5f * (a + b * t + c * t * t + d * t * t * t);
}

void SplinePath::rebuild() const {
    const glm::mat4 m = space == PathSpace::Local ? transform().localToWorld() : glm::mat4(1.0f);
    // A local path is resampled whenever its object's matrix changes; a world path compares
    // against identity, so moving its object costs nothing.
    if (built_ && builtPoints_ == points && builtClosed_ == closed && builtSpace_ == space && builtMatrix_ == m) return;
    built_ = true;
    builtPoints_ = points;
    builtClosed_ = closed;
    builtSpace_ = space;
    builtMatrix_ = m;
    world_.clear();
    for (const auto& p : points) world_.push_back(glm::vec3(m * glm::vec4(p, 1.0f)));
    samples_.clear();
    if (world_.size() < 2) return;
    const int segments = static_cast<int>(closed ? world_.size() : world_.size() - 1);
    float total = 0.0f;
    glm::vec3 prev = evaluate(0.0f, false);
    samples_.push_back({0.0f, 0.0f});
    for (int s = 0; s < segments; ++s) {
        // Starts at 1 because the previous sample already covers the segment's start. Four open
        // points make three segments and 3 * 24 + 1 = 73 samples.
        for (int k = 1; k <= kSamplesPerSegment; ++k) {
            const float u = static_cast<float>(s) + static_cast<float>(k) / kSamplesPerSegment;
            const glm::vec3 p = evaluate(u, false);
            total += glm::length(p - prev);
            prev = p;
            samples_.push_back({total, u});
        }
    }
}

const std::vector<SplinePath::Sample>& SplinePath::samples() const {
    rebuild();
    return samples_;
}

float SplinePath::length() const {
    const auto& s = samples();
    return s.empty() ? 0.0f : s.back().distance;
}

float SplinePath::normalizeDistance(float distance) const {
    const float len = length();
    if (len <= 0.0f) return 0.0f;
    if (closed) {
        // fmod keeps the sign of its input: with length 10, 23 gives 3 and -3 gives -3, which the
        // next line lifts to 7.
        float d = std::fmod(distance, len);
        return d < 0.0f ? d + len : d;
    }
    return std::clamp(distance, 0.0f, len);
}

// Needs a non-empty table, which callers ensure by checking for two points first. Between samples
// at distance 2.0 (u 0.5) and 2.4 (u 0.5417), a distance of 2.1 is a quarter of the way, so u is
// about 0.5104.
float SplinePath::parameterAt(float distance) const {
    const auto& s = samples();
    const float d = normalizeDistance(distance);
    auto it = std::upper_bound(s.begin(), s.end(), d, [](float v, const Sample& x) { return v < x.distance; });
    if (it == s.end()) return s.back().u;
    if (it == s.begin()) return 0.0f;
    const Sample& b = *it;
    const Sample& a = *(it - 1);
    const float span = b.distance - a.distance;
    const float f = span > 0.0f ? (d - a.distance) / span : 0.0f;
    return a.u + (b.u - a.u) * f;
}

glm::vec3 SplinePath::pointAt(float distance) const {
    rebuild();
    if (world_.empty()) return transform().position();
    if (world_.size() == 1) return world_[0];
    return evaluate(parameterAt(distance), false);
}

glm::vec3 SplinePath::tangentAt(float distance) const {
    rebuild();
    if (world_.size() < 2) return transform().forward();
    const float u = parameterAt(distance);
    glm::vec3 d = evaluate(u, true);
    if (glm::dot(d, d) < 1e-12f) {
        // A cusp or doubled point: fall back to the direction between nearby points.
        const float len = length();
        // At the start of the path this compares the points at 0.01 and 0, so the difference
        // becomes one-sided there.
        d = pointAt(std::min(distance + 0.01f, len)) - pointAt(std::max(distance - 0.01f, 0.0f));
        if (glm::dot(d, d) < 1e-12f) return transform().forward();
    }
    return glm::normalize(d);
}

float SplinePath::closestDistance(const glm::vec3& world) const {
    const auto& s = samples();
    if (s.empty()) return 0.0f;
    float best = 0.0f;
    float bestSq = INFINITY;
    for (const Sample& x : s) {
        const glm::vec3 p = evaluate(x.u, false);
        const float dsq = glm::dot(p - world, p - world);
        // Strictly less, so the earlier of two equally near samples wins. The result is always a
        // sample's own distance, with no refinement between samples.
        if (dsq < bestSq) {
            bestSq = dsq;
            best = x.distance;
        }
    }
    return best;
}

}  // namespace engine
