/*
 * Turns the colliders under an object into navigation data and keeps the resulting area in the
 * navigation service while the component is enabled. Build() takes the old area out, gathers
 * twelve triangles per accepted collider, passes them to buildNavData and publishes the result.
 * data_ holds the built area and area_ its registration, and they change separately: disabling
 * resets only area_, so enabling again publishes data_ without a new build.
 */
#include "engine/nav/nav_surface.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/type_registry.h"
#include "engine/nav/detail/navigation_impl.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"

namespace engine {

void NavSurface::describe(TypeBuilder<NavSurface>& t) {
    // registerNavTypes lists the same names, so a field added or renamed here needs the same
    // change there for the two to agree.
    t.field("agentRadius", &NavSurface::agentRadius)
        .field("agentHeight", &NavSurface::agentHeight)
        .field("maxSlope", &NavSurface::maxSlope)
        .field("stepHeight", &NavSurface::stepHeight)
        .field("cellSize", &NavSurface::cellSize)
        .field("cellHeight", &NavSurface::cellHeight)
        .op("Build", &NavSurface::Bake);
}

namespace {

// Corner indices (bit 0: +x, bit 1: +y, bit 2: +z) of the six faces, each a cycle of four.
constexpr int kFaces[6][4] = {{0, 2, 6, 4}, {1, 3, 7, 5}, {0, 1, 5, 4}, {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 5, 7, 6}};

glm::vec3 halfExtents(const ColliderShape& s) {
    switch (s.kind) {
        case ColliderShapeKind::Box:
            return glm::abs(s.size) * 0.5f;
        case ColliderShapeKind::Sphere:
            return glm::vec3(std::abs(s.radius));
        case ColliderShapeKind::Capsule: {
            glm::vec3 h(std::abs(s.radius));
            const int ax = s.axis == Axis::X ? 0 : s.axis == Axis::Y ? 1 : 2;
            // The caps are part of the height: radius 0.5 and height 2 give 1.0 along the axis,
            // while height 0.6 gives 0.3 and the radius of 0.5 wins.
            h[ax] = std::max(h[ax], std::abs(s.height) * 0.5f);
            return h;
        }
    }
    return glm::vec3(0.0f);
}

// Twelve outward-facing triangles of a collider's box in world space. Winding is fixed by each
// face's outward direction, so mirrored (negatively scaled) objects come out right too.
void addBox(const Collider& c, std::vector<float>& verts, std::vector<int>& tris) {
    const ColliderShape s = c.shape();
    const glm::vec3 h = halfExtents(s);
    const glm::mat4 m = c.transform().localToWorld();
    // Read before the corners are added, because the triangle indices count from this box's first
    // vertex: 0 for the first box, 8 for the second.
    const int base = int(verts.size() / 3);
    glm::vec3 w[8];
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 local = s.center + glm::vec3(i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z);
        w[i] = glm::vec3(m * glm::vec4(local, 1.0f));
        verts.insert(verts.end(), {w[i].x, w[i].y, w[i].z});
    }
    const glm::vec3 centre = glm::vec3(m * glm::vec4(s.center, 1.0f));
    for (const auto& f : kFaces) {
        for (const auto& t : {std::array<int, 3>{f[0], f[1], f[2]}, std::array<int, 3>{f[0], f[2], f[3]}}) {
            const glm::vec3 n = glm::cross(w[t[1]] - w[t[0]], w[t[2]] - w[t[0]]);
            const glm::vec3 outward = (w[t[0]] + w[t[1]] + w[t[2]]) / 3.0f - centre;
            // On an unrotated, unscaled box, corners 0, 2, 6 give a normal along +x though that
            // face looks towards -x. The dot product is negative, so the triangle is stored as 0,
            // 6, 2.
            if (glm::dot(n, outward) >= 0.0f)
                tris.insert(tris.end(), {base + t[0], base + t[1], base + t[2]});
            else
                tris.insert(tris.end(), {base + t[0], base + t[2], base + t[1]});
        }
    }
}

}  // namespace

NavSurface::NavSurface() = default;
NavSurface::~NavSurface() = default;

bool NavSurface::Build() {
    // Withdrawn first, so a build that fails further down leaves no stale area in the service.
    withdraw();
    data_.clear();
    polygons_ = 0;
    std::vector<float> verts;
    std::vector<int> tris;
    for (const Collider* c : object().GetComponentsInChildren<Collider>()) {
        if (!c->enabled() || c->isTrigger) continue;
        if (const RigidBody* b = c->attachedRigidbody(); b && !b->isKinematic) continue;  // moves: not floor
        addBox(*c, verts, tris);
    }
    // A single non-finite coordinate fails the whole build before any of the mesh reaches
    // buildNavData.
    for (float v : verts) {
        if (!std::isfinite(v)) {
            LogError("Navigation: surface '" + object().path() + "' has colliders at non-finite positions");
            return false;
        }
    }
    std::string error;
    const detail::NavBuildSettings settings{agentRadius, agentHeight, maxSlope, stepHeight, cellSize, cellHeight};
    if (!detail::buildNavData(verts, tris, settings, data_, polygons_, error)) {
        LogError("Navigation: surface '" + object().path() + "' built no walkable area: " + error);
        data_.clear();
        return false;
    }
    // A surface built while disabled only keeps its data; OnEnable publishes it later.
    if (isActiveAndEnabled()) publish();
    return true;
}

void NavSurface::publish() {
    if (area_ != UINT32_MAX || data_.empty()) return;
    Navigation* nav = engine().service<Navigation>();
    if (!nav) {
        if (!reportedMissingService_)
            LogError("Navigation: no navigation service is installed; surface '" + object().path() +
                     "' is not walkable");
        reportedMissingService_ = true;
        return;
    }
    std::string error;
    area_ = detail::NavigationAccess::impl(*nav).publish(data_, error);
    if (area_ == UINT32_MAX) LogError("Navigation: surface '" + object().path() + "' could not be published: " + error);
}

void NavSurface::withdraw() {
    if (area_ == UINT32_MAX) return;
    if (Navigation* nav = engine().service<Navigation>()) detail::NavigationAccess::impl(*nav).withdraw(area_);
    // Reset even when the service is already gone, or a later publish() would take the surface as
    // registered and return early.
    area_ = UINT32_MAX;
}

void NavSurface::OnEnable() { publish(); }
void NavSurface::OnDisable() { withdraw(); }

}  // namespace engine
