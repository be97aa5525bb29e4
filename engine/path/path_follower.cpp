/*
 * Advances a distance along a SplinePath each frame and lets place() turn it into a position and
 * facing. The setters, Start and Update share place(), which does nothing while no path is bound.
 */
#include "engine/path/path_follower.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/type_registry.h"
#include "engine/path/spline_path.h"

namespace engine {

void PathFollower::describe(TypeBuilder<PathFollower>& t) {
    t.field("follow", &PathFollower::follow)
        .field("speed", &PathFollower::speed)
        .field("path", &PathFollower::path)
        .field("distance", &PathFollower::distance)
        .field("rotate", &PathFollower::rotate)
        .field("atEnd", &PathFollower::atEnd);
}

void PathFollower::SetPath(SplinePath& p) {
    path = p.ref<SplinePath>();
    place();
}

void PathFollower::SetDistance(float d) {
    distance = d;
    place();
}

void PathFollower::Start() { place(); }

void PathFollower::place() {
    SplinePath* p = path.get();
    if (!p) return;
    // Written back to the field, so a distance beyond the path is stored clamped or wrapped.
    distance = p->normalizeDistance(distance);
    Transform& t = transform();
    t.setPosition(p->pointAt(distance));
    if (!rotate) return;
    glm::vec3 dir = p->tangentAt(distance);
    if (speed < 0.0f) dir = -dir;
    // Within about 2.6 degrees of vertical the object keeps its rotation, as a direction parallel
    // to up leaves the facing undefined.
    if (std::abs(glm::dot(dir, glm::vec3(0, 1, 0))) < 0.999f) t.LookAt(t.position() + dir);
}

void PathFollower::Update() {
    if (!follow) return;
    SplinePath* p = path.get();
    if (!p) return;
    const float len = p->length();
    float d = distance + speed * engine().deltaTime();
    bool ended = false;
    if (!p->closed && (d > len || d < 0.0f)) {
        if (atEnd == PathEnd::Loop && len > 0.0f) {
            // With length 10, 10.5 becomes 0.5 and, going backwards, -0.5 becomes 9.5, so the
            // overshoot is kept.
            d = std::fmod(d, len);
            if (d < 0.0f) d += len;
        } else {
            d = d > len ? len : 0.0f;
            ended = true;
        }
    }
    distance = d;
    place();
    if (ended) {
        // Turned off before the event is raised, so a handler may set it again to carry on.
        follow = false;
        reachedEnd.raise();
    }
}

}  // namespace engine
