/*
 * Turns the project's "sprites" object into checked picture descriptions, and paints one
 * description into an RGBA image on the CPU. Reading passes each entry through readPicture, which
 * either fills a SpritePicture or gives a reason that is logged. Painting visits each pixel
 * centre, lets the painter for the shape return a Texel of shade and alpha, and multiplies that by
 * the picture's colour. The painters do not check their input: they divide by values such as the
 * frame's width and outer minus inner, so the ranges enforced while reading are what keep them
 * defined. Nothing is shared between calls, so equal descriptions give equal pixels.
 */
#include "engine/render/sprite_picture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <numbers>
#include <optional>
#include <string_view>

#include "engine/core/log.h"

namespace engine::render {

namespace {

using Shape = SpritePicture::Shape;

constexpr std::array<std::pair<std::string_view, Shape>, 6> kShapes{{{"disc", Shape::Disc},
                                                                     {"frame", Shape::Frame},
                                                                     {"glow", Shape::Glow},
                                                                     {"switch", Shape::Switch},
                                                                     {"rounded", Shape::Rounded},
                                                                     {"hand", Shape::Hand}}};

// Reverse lookup in the table that readPicture searches by name, so both directions agree. A new
// shape needs its row here, or messages would name it as empty text.
std::string_view shapeName(Shape s) {
    for (const auto& [name, shape] : kShapes)
        if (shape == s) return name;
    return "";
}

// The shape that reads a key, or nullopt for a key no shape reads ("shape", "size" and "color"
// every one).
std::optional<Shape> shapeOfKey(std::string_view key) {
    if (key == "width" || key == "blotches") return Shape::Frame;
    if (key == "inner" || key == "outer" || key == "rays") return Shape::Glow;
    if (key == "knob") return Shape::Switch;
    if (key == "radius") return Shape::Rounded;
    return std::nullopt;
}

// The type test comes first because get<double> throws on a string or an array. Both ends of the
// range are allowed.
bool numberIn(const nlohmann::json& v, double lo, double hi) {
    return v.is_number() && v.get<double>() >= lo && v.get<double>() <= hi;
}

// A value written 2.0 is stored as floating point and is refused here. The comparison runs in 64
// bits, so a huge number fails the range before anyone narrows it to int.
bool wholeIn(const nlohmann::json& v, int lo, int hi) {
    return v.is_number_integer() && v.get<int64_t>() >= lo && v.get<int64_t>() <= hi;
}

// One picture, or why it is not one.
std::optional<SpritePicture> readPicture(const nlohmann::json& j, std::string& problem) {
    if (!j.is_object()) {
        problem = "expected an object";
        return std::nullopt;
    }
    SpritePicture p;
    const auto shape = j.find("shape");
    // A "shape" that is not a string equals no name in the table, so it ends in the same message
    // as a missing or misspelt one.
    const auto known = shape == j.end() ? kShapes.end()
                                        : std::find_if(kShapes.begin(), kShapes.end(),
                                                       [&](const auto& s) { return *shape == s.first; });
    if (known == kShapes.end()) {
        problem = "\"shape\" must be one of \"disc\", \"frame\", \"glow\", \"switch\", \"rounded\", \"hand\"";
        return std::nullopt;
    }
    // The shape is settled before the loop because other keys are judged against it, and "color"
    // or "inner" can be visited before "shape".
    p.shape = known->second;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        const auto& v = it.value();
        if (key == "shape") continue;
        if (key == "size") {
            if (!v.is_array() || v.size() != 2 || !wholeIn(v[0], 1, 1024) || !wholeIn(v[1], 1, 1024)) {
                problem = "\"size\" must be [width, height] in whole pixels from 1 to 1024";
                return std::nullopt;
            }
            p.size = {v[0].get<int>(), v[1].get<int>()};
            continue;
        }
        if (key == "color") {
            bool ok = v.is_array() && v.size() == 4;
            // The loop condition tests ok first, so v[i] is not touched unless v is an array of
            // exactly four.
            for (size_t i = 0; ok && i < 4; ++i) ok = numberIn(v[i], 0.0, 1.0);
            if (!ok) {
                problem = "\"color\" must be [r, g, b, a] of numbers from 0 to 1";
                return std::nullopt;
            }
            for (int i = 0; i < 4; ++i) p.color[i] = v[i].get<float>();
            continue;
        }
        const auto owner = shapeOfKey(key);
        if (!owner) {
            problem = "unknown key \"" + key + "\"";
            return std::nullopt;
        }
        // A known key on the wrong shape gets its own message: "knob" on a "disc" is reported as a
        // key of a "switch", where "knobs" would be an unknown key.
        if (*owner != p.shape) {
            problem = "\"" + key + "\" is a key of a \"" + std::string(shapeName(*owner)) + "\", not of a \"" +
                      std::string(shapeName(p.shape)) + "\"";
            return std::nullopt;
        }
        // Each key's range, the message when it is out of it, and where it goes.
        bool ok = true;
        std::string range;
        if (key == "width") {
            ok = numberIn(v, 0.01, 0.4);
            range = "a number from 0.01 to 0.4";
            if (ok) p.width = v.get<float>();
        } else if (key == "blotches") {
            ok = wholeIn(v, 0, 32);
            range = "a whole number from 0 to 32";
            if (ok) p.blotches = v.get<int>();
        } else if (key == "inner" || key == "outer") {
            ok = numberIn(v, 0.0, 2.0);
            range = "a number from 0 to 2";
            if (ok) (key == "inner" ? p.inner : p.outer) = v.get<float>();
        } else if (key == "rays") {
            ok = wholeIn(v, 0, 64);
            range = "a whole number from 0 to 64";
            if (ok) p.rays = v.get<int>();
        } else if (key == "knob") {
            ok = v == "left" || v == "right";
            range = "\"left\" or \"right\"";
            if (ok) p.knobRight = v == "right";
        } else if (key == "radius") {
            ok = numberIn(v, 0.0, 0.5);
            range = "a number from 0 to 0.5";
            if (ok) p.radius = v.get<float>();
        }
        if (!ok) {
            problem = "\"" + key + "\" must be " + range;
            return std::nullopt;
        }
    }
    // Checked after the loop because either key may come first, and a default may be one of the
    // pair: "outer": 0.2 alone fails against the default inner of 0.3. Equal values are refused
    // too, since smoothstep would divide by zero in glow.
    if (p.shape == Shape::Glow && !(p.inner < p.outer)) {
        problem = "\"inner\" must be below \"outer\"";
        return std::nullopt;
    }
    return p;
}

// Painting: every shape is a grey shade and a coverage at a pixel's centre, from signed distances in
// pixels (negative inside), so edges are smooth at any size.
struct Texel {
    float shade = 1.0f;
    float alpha = 0.0f;
};

constexpr float kOutlineShade = 0.55f;

// Turns a signed distance into a one pixel wide ramp: 0.5 inside gives 1, the edge itself 0.5, and
// 0.5 outside gives 0. Distances must therefore be in pixels when they arrive here.
float coverage(float distance) { return std::clamp(0.5f - distance, 0.0f, 1.0f); }

// Eases from 0 at lo to 1 at hi, flat at both ends. With lo above hi it falls instead of rising,
// which frame relies on for its blotches; lo and hi must differ.
float smoothstep(float lo, float hi, float x) {
    const float t = std::clamp((x - lo) / (hi - lo), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// Measures to a box shrunk by the radius, then takes the radius off again, which rounds the
// corners. The length term counts outside the shrunk box and the min term inside it: for half
// extents of 10 and radius 2, the centre gives -8 - 2 = -10.
float roundBox(glm::vec2 q, glm::vec2 centre, glm::vec2 half, float radius) {
    const glm::vec2 d = glm::abs(q - centre) - half + radius;
    return glm::length(glm::max(d, 0.0f)) + std::min(std::max(d.x, d.y), 0.0f) - radius;
}

float disc(glm::vec2 q, glm::vec2 centre, float radius) { return glm::length(q - centre) - radius; }

float capsule(glm::vec2 q, glm::vec2 a, glm::vec2 b, float radius) {
    const glm::vec2 ab = b - a;
    // Position of the nearest point along the segment, clamped so that beyond an end the distance
    // is to that end, giving round caps. The two ends must differ, or this divides by zero.
    const float t = std::clamp(glm::dot(q - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
    return glm::length(q - a - ab * t) - radius;
}

// A silhouette with a darker band inside its edge.
Texel outlined(float distance, float outline) {
    // Depth is the negated distance. With an outline of 3 pixels the shade stays 0.55 down to a
    // depth of 2.5, passes 0.775 at 3 and reaches 1 at 3.5, so the inner border of the band is as
    // smooth as the outer edge.
    return {kOutlineShade + (1.0f - kOutlineShade) * smoothstep(outline - 0.5f, outline + 0.5f, -distance),
            coverage(distance)};
}

// The same spots on every paint of a picture: a small linear congruential sequence.
struct Spots {
    uint32_t state = 12345u;
    float next() {
        // Unsigned arithmetic wraps modulo 2^32, which the sequence depends on.
        state = state * 1664525u + 1013904223u;
        // Drops the low 8 bits, the least random ones of such a sequence. The 24 left fit a float
        // exactly, so the result is at least 0 and stays below 1.
        return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
    }
};

struct Blotch {
    glm::vec2 centre;
    float radius;
};

// Places the blotches in picture pixels. Each one takes three draws in a fixed order, so raising
// the count keeps the earlier blotches where they were, while reordering the draws would move
// them.
std::vector<Blotch> blotchesOf(const SpritePicture& p) {
    // Each inside the soft band of one side, so the middle stays clear.
    const glm::vec2 size(p.size);
    // In pixels, from the smaller side: 256 by 144 with width 0.3 gives 43.2, so centres lie less
    // than 25.9 from their side and radii run from about 13 to 25.9.
    const float band = p.width * std::min(size.x, size.y);
    std::vector<Blotch> out;
    Spots r;
    for (int i = 0; i < p.blotches; ++i) {
        // Deals the blotches round the picture as top, right, bottom, left; six of them put a
        // second one on the top and the right.
        const int side = i % 4;
        const float along = 0.1f + 0.8f * r.next();
        const float in = band * 0.6f * r.next();
        const float radius = band * (0.3f + 0.3f * r.next());
        glm::vec2 c;
        if (side == 0) c = {along * size.x, in};
        if (side == 1) c = {size.x - in, along * size.y};
        if (side == 2) c = {along * size.x, size.y - in};
        if (side == 3) c = {in, along * size.y};
        out.push_back({c, radius});
    }
    return out;
}

Texel frame(const SpritePicture& p, glm::vec2 q, const std::vector<Blotch>& blotches) {
    const glm::vec2 uv = q / glm::vec2(p.size);
    // The angle jumps by a full turn at the left of the picture. The ripples below use whole
    // multiples of it, 7 and 17, so they meet there without a step.
    const float angle = std::atan2(uv.y - 0.5f, uv.x - 0.5f);
    // A ragged inner edge: the band widens and narrows around the picture, never past 1.2 times.
    const float width =
        p.width * (1.0f + 0.12f * std::sin(7.0f * angle + 0.5f) + 0.08f * std::sin(17.0f * angle + 2.1f));
    // 1 at the left or right side, falling to 0 one band width inwards; b does the same for top
    // and bottom. The band never gets thinner than 0.8 times p.width, so the divisor stays above
    // zero.
    const float a = std::clamp(1.0f - std::min(uv.x, 1.0f - uv.x) / width, 0.0f, 1.0f);
    const float b = std::clamp(1.0f - std::min(uv.y, 1.0f - uv.y) / width, 0.0f, 1.0f);
    // Combining both as a length rounds the inner corners: a = 0.6 with b = 0.8 is already fully
    // opaque.
    Texel t{1.0f, smoothstep(0.0f, 1.0f, std::min(1.0f, std::sqrt(a * a + b * b)))};
    for (const Blotch& s : blotches) {
        // The limits are reversed on purpose, so f is 1 within 0.4 of the radius and fades to 0 at
        // the radius.
        const float f = smoothstep(s.radius, s.radius * 0.4f, glm::length(q - s.centre));
        t.shade = std::min(t.shade, 1.0f - 0.6f * f);
        // A blotch adds up to 0.5 but lifts alpha no further than 0.95: 0.7 becomes 0.95. The
        // outer max keeps a pixel that is already above 0.95 from being lowered.
        t.alpha = std::max(t.alpha, std::min(0.95f, t.alpha + 0.5f * f));
    }
    return t;
}

Texel glow(const SpritePicture& p, glm::vec2 q) {
    // Each axis runs from -1 to 1 whatever the aspect, so the clear area is an ellipse in a
    // picture that is not square. Dividing by the square root of 2 below makes r 1 in the corners
    // and about 0.71 at the middle of a side.
    const glm::vec2 d = (q / glm::vec2(p.size) - 0.5f) * 2.0f;
    const float r = glm::length(d) / std::numbers::sqrt2_v<float>;
    float alpha = smoothstep(p.inner, p.outer, r);
    if (p.rays > 0) {
        const float angle = std::atan2(d.y, d.x);
        // The ray count is whole, so the pattern closes after a full turn. The inner sine shifts
        // the phase to space the streaks unevenly, and the cube below narrows the bright parts;
        // alpha is scaled between 0.55 and 1.
        const float streak = 0.5f + 0.5f * std::sin(static_cast<float>(p.rays) * angle + 0.8f * std::sin(3.0f * angle));
        alpha *= 0.55f + 0.45f * streak * streak * streak;
    }
    return {1.0f, alpha};
}

Texel knobbedSwitch(const SpritePicture& p, glm::vec2 q) {
    const glm::vec2 size(p.size);
    // Leaves a pixel of margin on each side so that the soft edge is not cut off. A 128 by 64
    // switch has half extents 63 and 31, a rounding of 31, a gap of 6.4 and a knob of radius 24.6
    // centred at x = 96 on the right or 32 on the left.
    const glm::vec2 half = size * 0.5f - 1.0f;
    const float round = std::min(half.x, half.y);
    const float body = roundBox(q, size * 0.5f, half, round);
    const float gap = std::max(2.0f, size.y * 0.1f);
    const float knobX = p.knobRight ? size.x - 1.0f - round : 1.0f + round;
    const float knob = disc(q, {knobX, size.y * 0.5f}, round - gap);
    // A dim body, the knob at full light with an outline of its own.
    constexpr float kBody = 0.55f;
    const float knobLight = coverage(knob);
    const Texel rim = outlined(knob, std::max(1.5f, round * 0.12f));
    // The knob changes only the shade, blended in by its own coverage; alpha comes from the body
    // alone.
    return {kBody + (rim.shade - kBody) * knobLight, coverage(body)};
}

Texel rounded(const SpritePicture& p, glm::vec2 q) {
    const glm::vec2 size(p.size);
    // The half pixel margin makes the coverage ramp end exactly at the picture's border.
    const glm::vec2 half = size * 0.5f - 0.5f;
    const float d = roundBox(q, size * 0.5f, half, p.radius * std::min(size.x, size.y));
    return outlined(d, std::max(1.5f, std::min(size.x, size.y) * 0.06f));
}

Texel hand(const SpritePicture& p, glm::vec2 q) {
    // Drawn in a unit square (y down) fitted into the picture; the index finger points up from the
    // top middle, where a picture of its own goes.
    const glm::vec2 size(p.size);
    const float scale = std::min(size.x, size.y);
    // Centres the square on the longer axis: in a 256 by 128 picture, x from 64 to 192 maps to 0
    // to 1.
    const glm::vec2 u = (q - (size - scale) * 0.5f) / scale;
    // Taking the minimum of the distances joins the parts into one silhouette, so the outline
    // follows the outer edge and draws no seams where parts overlap.
    float d = roundBox(u, {0.52f, 0.58f}, {0.28f, 0.3f}, 0.16f);      // palm
    d = std::min(d, capsule(u, {0.5f, 0.4f}, {0.5f, 0.16f}, 0.15f));  // the index finger's root
    d = std::min(d, disc(u, {0.7f, 0.3f}, 0.1f));                     // folded fingers
    d = std::min(d, disc(u, {0.83f, 0.4f}, 0.085f));
    d = std::min(d, capsule(u, {0.3f, 0.72f}, {0.12f, 0.45f}, 0.09f));    // thumb
    d = std::min(d, roundBox(u, {0.52f, 0.92f}, {0.22f, 0.08f}, 0.03f));  // wrist
    // The distance is scaled back to pixels first, because outlined expects its edge ramp in
    // pixels.
    return outlined(d * scale, std::max(1.5f, scale * 0.05f));
}

}  // namespace

SpritePictures readSpritePictures(const nlohmann::json& project, Log& log) {
    SpritePictures pictures;
    const auto it = project.find("sprites");
    // Having no "sprites" is normal and yields an empty map without a log line.
    if (it == project.end()) return pictures;
    if (!it->is_object()) {
        log.error("Render: project \"sprites\" must be an object of named pictures; images draw flat");
        return pictures;
    }
    for (auto entry = it->begin(); entry != it->end(); ++entry) {
        // Only a text is skipped; an object under the name "comment" is read as a picture like the
        // others.
        if (entry.key() == "comment" && entry.value().is_string()) continue;  // a note for designers
        std::string problem;
        if (auto p = readPicture(entry.value(), problem))
            pictures.emplace(entry.key(), *p);
        else
            log.error("Render: sprite \"" + entry.key() + "\": " + problem + "; it is left out");
    }
    return pictures;
}

Image8 paintSprite(const SpritePicture& p) {
    Image8 img{p.size.x, p.size.y, {}};
    img.rgba.resize(static_cast<size_t>(p.size.x) * static_cast<size_t>(p.size.y) * 4);
    // Computed once per picture, since the spots are the same for all its pixels.
    const std::vector<Blotch> blotches = p.shape == Shape::Frame ? blotchesOf(p) : std::vector<Blotch>{};
    const float discRadius = 0.5f * static_cast<float>(std::min(p.size.x, p.size.y));
    auto byte = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    uint8_t* out = img.rgba.data();
    for (int y = 0; y < p.size.y; ++y) {
        for (int x = 0; x < p.size.x; ++x, out += 4) {
            // Samples at pixel centres with y growing downwards, which is the space the painters
            // expect.
            const glm::vec2 q{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
            Texel t;
            switch (p.shape) {
                case Shape::Disc:
                    t = {1.0f, coverage(disc(q, glm::vec2(p.size) * 0.5f, discRadius))};
                    break;
                case Shape::Frame:
                    t = frame(p, q, blotches);
                    break;
                case Shape::Glow:
                    t = glow(p, q);
                    break;
                case Shape::Switch:
                    t = knobbedSwitch(p, q);
                    break;
                case Shape::Rounded:
                    t = rounded(p, q);
                    break;
                case Shape::Hand:
                    t = hand(p, q);
                    break;
            }
            // Shade darkens only the colour channels, and coverage goes only into alpha.
            for (int c = 0; c < 3; ++c) out[c] = byte(t.shade * p.color[c]);
            out[3] = byte(t.alpha * p.color.a);
        }
    }
    return img;
}

}  // namespace engine::render
