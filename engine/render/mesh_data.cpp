#include "engine/render/mesh_data.h"

#include <cmath>
#include <numbers>

namespace engine::render {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr int kSlices = 24, kStacks = 16;

uint16_t vertex(MeshData& m, glm::vec3 p, glm::vec3 n) {
    m.vertices.push_back({p, n});
    return static_cast<uint16_t>(m.vertices.size() - 1);
}

void triangle(MeshData& m, uint16_t a, uint16_t b, uint16_t c) { m.indices.insert(m.indices.end(), {a, b, c}); }

void quad(MeshData& m, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 n) {
    const uint16_t ia = vertex(m, a, n), ib = vertex(m, b, n), ic = vertex(m, c, n), id = vertex(m, d, n);
    triangle(m, ia, ib, ic);
    triangle(m, ia, ic, id);
}

void box(MeshData& m) {
    // Each face: its normal and two in-plane axes u, v with u x v = normal.
    const glm::vec3 normals[] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const glm::vec3 n : normals) {
        const glm::vec3 u = std::abs(n.y) > 0.5f ? glm::vec3(1, 0, 0) : glm::cross(glm::vec3(0, 1, 0), n);
        const glm::vec3 v = glm::cross(n, u);
        const glm::vec3 c = n * 0.5f;
        const glm::vec3 hu = u * 0.5f, hv = v * 0.5f;
        quad(m, c - hu - hv, c + hu - hv, c + hu + hv, c - hu + hv, n);
    }
}

// A sphere of radius 0.5 whose upper half is raised by `stretch` and lower half lowered by it
// (0 for a sphere, 0.5 for a capsule of height 2), as a grid of kStacks x kSlices. A capsule's
// equator row is there twice, once for each half, and the straight band joins the two.
void roundBody(MeshData& m, float stretch) {
    std::vector<int> rowStart;  // the first vertex of each ring, top to bottom
    const auto ring = [&](int stack, float dy) {
        rowStart.push_back(static_cast<int>(m.vertices.size()));
        const float phi = kPi * static_cast<float>(stack) / kStacks;  // 0 at the top
        for (int slice = 0; slice <= kSlices; ++slice) {              // the seam's vertex twice
            const float theta = 2.0f * kPi * static_cast<float>(slice) / kSlices;
            const glm::vec3 n{std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta)};
            vertex(m, n * 0.5f + glm::vec3(0, dy, 0), n);
        }
    };
    for (int s = 0; s <= kStacks; ++s) {
        ring(s, s <= kStacks / 2 ? stretch : -stretch);
        if (stretch > 0.0f && s == kStacks / 2) ring(s, -stretch);
    }
    const auto at = [&](int row, int slice) { return static_cast<uint16_t>(rowStart[row] + slice); };
    for (size_t r = 0; r + 1 < rowStart.size(); ++r) {
        const int row = static_cast<int>(r);
        const bool top = row == 0, bottom = row + 2 == static_cast<int>(rowStart.size());
        for (int l = 0; l < kSlices; ++l) {
            const uint16_t a = at(row, l), b = at(row + 1, l), c = at(row + 1, l + 1), d = at(row, l + 1);
            // The rings at the poles are single points: one triangle a cell there.
            if (!top) triangle(m, a, d, c);
            if (!bottom) triangle(m, a, c, b);
        }
    }
}

void cylinder(MeshData& m) {
    const glm::vec3 up{0, 1, 0};
    const auto rim = [&](int slice) {
        const float t = 2.0f * kPi * static_cast<float>(slice) / kSlices;
        return glm::vec3{std::cos(t), 0, std::sin(t)};
    };
    const uint16_t side = static_cast<uint16_t>(m.vertices.size());
    for (int l = 0; l <= kSlices; ++l) {  // top and bottom of the side, the seam twice
        vertex(m, rim(l) * 0.5f + up, rim(l));
        vertex(m, rim(l) * 0.5f - up, rim(l));
    }
    for (int l = 0; l < kSlices; ++l) {
        const auto t0 = static_cast<uint16_t>(side + 2 * l), b0 = static_cast<uint16_t>(t0 + 1);
        const auto t1 = static_cast<uint16_t>(t0 + 2), b1 = static_cast<uint16_t>(t0 + 3);
        triangle(m, t0, t1, b1);
        triangle(m, t0, b1, b0);
    }
    for (const float y : {1.0f, -1.0f}) {  // the caps: a centre and a ring of their own normal
        const glm::vec3 n = up * y;
        const uint16_t centre = vertex(m, n, n);
        const uint16_t first = static_cast<uint16_t>(m.vertices.size());
        for (int l = 0; l < kSlices; ++l) vertex(m, rim(l) * 0.5f + n, n);
        for (int l = 0; l < kSlices; ++l) {
            const auto p0 = static_cast<uint16_t>(first + l);
            const auto p1 = static_cast<uint16_t>(first + (l + 1) % kSlices);
            if (y > 0)
                triangle(m, centre, p1, p0);
            else
                triangle(m, centre, p0, p1);
        }
    }
}

}  // namespace

MeshData buildMesh(MeshKind kind) {
    MeshData m;
    switch (kind) {
        case MeshKind::Box:
            box(m);
            break;
        case MeshKind::Sphere:
            roundBody(m, 0.0f);
            break;
        case MeshKind::Capsule:
            roundBody(m, 0.5f);
            break;
        case MeshKind::Cylinder:
            cylinder(m);
            break;
        case MeshKind::Plane:
            quad(m, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5}, {-5, 0, -5}, {0, 1, 0});
            break;
    }
    return m;
}

}  // namespace engine::render
