#include "engine/render/mesh_data.h"

#include <cmath>
#include <numbers>

namespace engine::render {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

void quad(std::vector<MeshVertex>& out, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 n) {
    out.insert(out.end(), {{a, n}, {b, n}, {c, n}, {a, n}, {c, n}, {d, n}});
}

void box(std::vector<MeshVertex>& out) {
    // Each face: its normal and two in-plane axes u, v with u x v = normal.
    const glm::vec3 normals[] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const glm::vec3 n : normals) {
        const glm::vec3 u = std::abs(n.y) > 0.5f ? glm::vec3(1, 0, 0) : glm::cross(glm::vec3(0, 1, 0), n);
        const glm::vec3 v = glm::cross(n, u);
        const glm::vec3 c = n * 0.5f;
        const glm::vec3 hu = u * 0.5f, hv = v * 0.5f;
        quad(out, c - hu - hv, c + hu - hv, c + hu + hv, c - hu + hv, n);
    }
}

// A sphere of radius 0.5 whose upper half is raised by `stretch` and lower half lowered by it
// (0 for a sphere, 0.5 for a capsule of height 2).
void roundBody(std::vector<MeshVertex>& out, float stretch) {
    constexpr int kSlices = 24, kStacks = 16;
    const auto at = [&](int stack, int slice) {
        const float phi = kPi * static_cast<float>(stack) / kStacks;  // 0 at the top
        const float theta = 2.0f * kPi * static_cast<float>(slice) / kSlices;
        const glm::vec3 n{std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta)};
        glm::vec3 p = n * 0.5f;
        p.y += stack <= kStacks / 2 ? stretch : -stretch;
        return MeshVertex{p, n};
    };
    for (int s = 0; s < kStacks; ++s) {
        for (int l = 0; l < kSlices; ++l) {
            const MeshVertex a = at(s, l), b = at(s + 1, l), c = at(s + 1, l + 1), d = at(s, l + 1);
            out.insert(out.end(), {a, d, c, a, c, b});
        }
        if (stretch > 0.0f && s + 1 == kStacks / 2) {
            // The straight middle band between the two halves.
            for (int l = 0; l < kSlices; ++l) {
                MeshVertex a = at(s + 1, l), d = at(s + 1, l + 1);
                MeshVertex b = a, c = d;
                b.position.y -= 2.0f * stretch;
                c.position.y -= 2.0f * stretch;
                out.insert(out.end(), {a, d, c, a, c, b});
            }
        }
    }
}

void cylinder(std::vector<MeshVertex>& out) {
    constexpr int kSlices = 24;
    for (int l = 0; l < kSlices; ++l) {
        const float t0 = 2.0f * kPi * static_cast<float>(l) / kSlices;
        const float t1 = 2.0f * kPi * static_cast<float>(l + 1) / kSlices;
        const glm::vec3 n0{std::cos(t0), 0, std::sin(t0)}, n1{std::cos(t1), 0, std::sin(t1)};
        const glm::vec3 p0 = n0 * 0.5f, p1 = n1 * 0.5f;
        const glm::vec3 up{0, 1, 0};
        out.insert(out.end(),
                   {{p0 + up, n0}, {p1 + up, n1}, {p1 - up, n1}, {p0 + up, n0}, {p1 - up, n1}, {p0 - up, n0}});
        out.insert(out.end(), {{up, up}, {p1 + up, up}, {p0 + up, up}});
        out.insert(out.end(), {{-up, -up}, {p0 - up, -up}, {p1 - up, -up}});
    }
}

}  // namespace

std::vector<MeshVertex> buildMesh(MeshKind kind) {
    std::vector<MeshVertex> out;
    switch (kind) {
        case MeshKind::Box:
            box(out);
            break;
        case MeshKind::Sphere:
            roundBody(out, 0.0f);
            break;
        case MeshKind::Capsule:
            roundBody(out, 0.5f);
            break;
        case MeshKind::Cylinder:
            cylinder(out);
            break;
        case MeshKind::Plane:
            quad(out, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5}, {-5, 0, -5}, {0, 1, 0});
            break;
    }
    return out;
}

}  // namespace engine::render
