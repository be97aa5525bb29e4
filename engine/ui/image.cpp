/*
 * Turns an image's fill settings into triangles. The member function hands its settings and the
 * clamped amount to the free function, which returns early for an empty or a full fill and
 * otherwise cuts a quad or builds a fan about the centre.
 */
#include "engine/ui/image.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/type_registry.h"

namespace engine::ui {

void Image::describe(TypeBuilder<Image>& t) {
    t.inherits<Graphic>()
        .field("sprite", &Image::sprite)
        .field("fillMethod", &Image::fillMethod)
        .field("fillOrigin", &Image::fillOrigin)
        .field("fillClockwise", &Image::fillClockwise)
        .field("fillAmount", &Image::fillAmount_);
}

// Clamped on reading too, because describe() binds the field directly and a value set that way
// does not pass through setFillAmount().
float Image::fillAmount() const { return std::clamp(fillAmount_, 0.0f, 1.0f); }

// NaN needs its own test since std::clamp would return it unchanged.
void Image::setFillAmount(float amount) { fillAmount_ = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f); }

std::vector<glm::vec2> Image::fillTriangles(const ScreenRect& rect) const {
    return ui::fillTriangles(rect, fillMethod, fillOrigin, fillClockwise, fillAmount());
}

namespace {

void addQuad(std::vector<glm::vec2>& out, glm::vec2 lo, glm::vec2 hi) {
    out.insert(out.end(), {lo, {hi.x, lo.y}, hi, lo, hi, {lo.x, hi.y}});
}

// The point where a ray from the centre at `angle` leaves a box of half extents `half`.
glm::vec2 boundaryPoint(glm::vec2 center, glm::vec2 half, float angle) {
    // The ray leaves through whichever side it reaches first, hence the smaller of the two
    // distances. A direction almost parallel to a pair of sides gets infinity for that pair, so
    // the other one decides.
    const glm::vec2 d{std::cos(angle), std::sin(angle)};
    const float tx = std::abs(d.x) > 1e-7f ? half.x / std::abs(d.x) : INFINITY;
    const float ty = std::abs(d.y) > 1e-7f ? half.y / std::abs(d.y) : INFINITY;
    return center + d * std::min(tx, ty);
}

}  // namespace

std::vector<glm::vec2> fillTriangles(const ScreenRect& rect, FillMethod method, int origin, bool clockwise,
                                     float amount) {
    std::vector<glm::vec2> out;
    // Written as a negation so that a NaN amount also gives no triangles.
    if (!(amount > 0.0f) || rect.width <= 0.0f || rect.height <= 0.0f) return out;
    const glm::vec2 lo = rect.min();
    const glm::vec2 hi = rect.max();
    if (amount >= 1.0f) {
        addQuad(out, lo, hi);
        return out;
    }
    switch (method) {
        case FillMethod::Horizontal: {
            // With a width of 200 and an amount of 0.25, w is 50: origin 1 keeps the right 50
            // pixels, any other origin the left 50.
            const float w = rect.width * amount;
            if (origin == 1)
                addQuad(out, {hi.x - w, lo.y}, hi);
            else
                addQuad(out, lo, {lo.x + w, hi.y});
            break;
        }
        case FillMethod::Vertical: {
            const float h = rect.height * amount;
            if (origin == 1)
                addQuad(out, {lo.x, hi.y - h}, hi);
            else
                addQuad(out, lo, {hi.x, lo.y + h});
            break;
        }
        case FillMethod::Radial360: {
            // A fan about the centre from the origin edge's midpoint; the swept angles are split at
            // the corners so each triangle's outer edge lies on one side of the box, exactly.
            constexpr float kTau = 2.0f * std::numbers::pi_v<float>;
            const glm::vec2 center = rect.center();
            const glm::vec2 half{rect.width * 0.5f, rect.height * 0.5f};
            // Maps origins 0, 1, 2, 3 to 270, 0, 90 and 180 degrees, with angles counted
            // counter-clockwise from the right.
            const float start = kTau * 0.25f * static_cast<float>((std::clamp(origin, 0, 3) + 3) % 4);
            const float sign = clockwise ? -1.0f : 1.0f;
            const float sweep = kTau * amount;
            std::vector<float> steps{0.0f, sweep};
            for (const glm::vec2 corner : {glm::vec2{1, 1}, glm::vec2{-1, 1}, glm::vec2{-1, -1}, glm::vec2{1, -1}}) {
                // Scaled by the half extents so that the angle points at the real corner of a box
                // that is not square.
                const float a = std::atan2(corner.y * half.y, corner.x * half.x);
                // How far the sweep travels before it meets this corner. For a square, origin 0,
                // clockwise, amount 0.5: the lower-left corner gives 45 degrees and the upper-left
                // 135, both inside the 180 swept; the others give 225 and 315 and are dropped. The
                // result is three triangles.
                float u = std::fmod((a - start) * sign, kTau);
                // fmod keeps the sign of its first argument, so negative angles are brought into
                // one turn.
                if (u < 0.0f) u += kTau;
                if (u > 0.0f && u < sweep) steps.push_back(u);
            }
            // Corners were added in a fixed order after the sweep's end; neighbouring steps must
            // be adjacent for the fan.
            std::sort(steps.begin(), steps.end());
            for (size_t i = 0; i + 1 < steps.size(); ++i) {
                out.push_back(center);
                out.push_back(boundaryPoint(center, half, start + sign * steps[i]));
                out.push_back(boundaryPoint(center, half, start + sign * steps[i + 1]));
            }
            break;
        }
    }
    return out;
}

}  // namespace engine::ui
