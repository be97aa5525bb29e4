#include "engine/render/mesh_data.h"

#include <gtest/gtest.h>

#include <map>
#include <tuple>

namespace engine::render {
namespace {

// A position rounded to a grid, so that the seam's and the poles' repeated vertices meet.
using Key = std::tuple<int, int, int>;
Key key(glm::vec3 p) {
    return {static_cast<int>(std::lround(p.x * 1e4f)), static_cast<int>(std::lround(p.y * 1e4f)),
            static_cast<int>(std::lround(p.z * 1e4f))};
}

// Each built-in solid is closed and faces outwards: every edge, as positions, is crossed once in
// each direction, and each triangle turns counter-clockwise about its vertices' normals. Round
// bodies share their vertices; no triangle is degenerate.
TEST(MeshData, SolidsAreClosedIndexedAndFaceOutwards) {
    struct Case {
        MeshKind kind;
        size_t triangles, vertices;
    };
    const Case cases[] = {
        {MeshKind::Box, 12, 24},
        {MeshKind::Sphere, 24 * 16 * 2 - 2 * 24, 25 * 17},
        {MeshKind::Capsule, 24 * 17 * 2 - 2 * 24, 25 * 18},
        {MeshKind::Cylinder, 24 * 4, 2 * 25 + 2 * 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        const MeshData m = buildMesh(c.kind);
        EXPECT_EQ(m.triangles(), c.triangles);
        EXPECT_EQ(m.vertices.size(), c.vertices);
        std::map<std::pair<Key, Key>, int> edges;
        for (size_t t = 0; t < m.triangles(); ++t) {
            const MeshVertex* v[3];
            for (int i = 0; i < 3; ++i) {
                ASSERT_LT(m.indices[3 * t + i], m.vertices.size());
                v[i] = &m.vertices[m.indices[3 * t + i]];
            }
            const glm::vec3 face = glm::cross(v[1]->position - v[0]->position, v[2]->position - v[0]->position);
            ASSERT_GT(glm::length(face), 1e-6f) << "triangle " << t << " is degenerate";
            for (int i = 0; i < 3; ++i) {
                EXPECT_GT(glm::dot(face, v[i]->normal), 0.0f) << "triangle " << t << " faces inwards";
                EXPECT_NEAR(glm::length(v[i]->normal), 1.0f, 1e-5f);
                ++edges[{key(v[i]->position), key(v[(i + 1) % 3]->position)}];
            }
        }
        for (const auto& [edge, n] : edges) {
            EXPECT_EQ(n, 1);
            const auto back = edges.find({edge.second, edge.first});
            ASSERT_NE(back, edges.end()) << "an open edge";
            EXPECT_EQ(back->second, 1);
        }
    }
}

TEST(MeshData, RoundBodiesKeepTheirSize) {
    for (const MeshKind kind : {MeshKind::Sphere, MeshKind::Capsule, MeshKind::Cylinder}) {
        glm::vec3 lo(1e9f), hi(-1e9f);
        for (const MeshVertex& v : buildMesh(kind).vertices) {
            lo = glm::min(lo, v.position);
            hi = glm::max(hi, v.position);
        }
        const float height = kind == MeshKind::Sphere ? 1.0f : 2.0f;
        EXPECT_NEAR(hi.x - lo.x, 1.0f, 1e-5f);
        EXPECT_NEAR(hi.y - lo.y, height, 1e-5f);
        EXPECT_NEAR(hi.z - lo.z, 1.0f, 1e-2f);  // 24 slices: the z extent falls just short
    }
}

}  // namespace
}  // namespace engine::render
