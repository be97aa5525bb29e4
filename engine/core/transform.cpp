/*
 * Turns the local position, rotation and scale that callers write directly into world values by
 * walking up the parent chain. Points go through the matrix cached by world(), while rotation()
 * and lossyScale() multiply up the chain on each call; the world setters convert back into the
 * parent's space and store local values. The local fields are public and set no dirty flag, so
 * world() finds changes by comparing. Parent and child links are raw pointers that relink()
 * changes on both sides together.
 */
#include "engine/core/transform.h"

#include <algorithm>
#include <atomic>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/matrix_decompose.hpp>

#include "engine/core/scene_object.h"

namespace engine {

glm::quat Transform::fromEuler(const glm::vec3& d) {
    const glm::vec3 r = glm::radians(d);
    // z first, then x, then y: a yaw-pitch-roll order that keeps "y" as the heading.
    return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
           glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

// Angles come back in [0, 360), so -10 degrees about x reads as 350. Several triples can describe
// one rotation, so the result need not be the triple that was given to fromEuler.
glm::vec3 Transform::toEuler(const glm::quat& q) {
    // Inverse of fromEuler (R = Ry * Rx * Rz).
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    const float sx = -m[2][1];
    // Rounding can push the sine slightly past 1, where asin would give NaN.
    const float x = std::asin(std::clamp(sx, -1.0f, 1.0f));
    float y, z;
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Near x = 90 or 270 degrees cos(x) vanishes and y and z turn about the same axis, so z is
        // fixed at 0 and y takes the whole turn: (90, 30, 10) reads back as (90, 20, 0).
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    glm::vec3 deg = glm::degrees(glm::vec3(x, y, z));
    for (int i = 0; i < 3; ++i) {
        if (deg[i] < 0) deg[i] += 360.0f;
        // A tiny negative angle plus 360 can round to exactly 360 in float; this brings it back to
        // 0.
        if (deg[i] >= 360.0f) deg[i] -= 360.0f;
    }
    return deg;
}

glm::mat4 Transform::localMatrix() const {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition);
    m *= glm::mat4_cast(localRotation);
    return glm::scale(m, localScale);
}

const Transform::WorldCache& Transform::world() const {
    static std::atomic<uint64_t> versions{0};
    // The parent is refreshed first, so a change anywhere above gives it a new version, which then
    // fails the comparison below and rebuilds this matrix too.
    const WorldCache* up = parent_ ? &parent_->world() : nullptr;
    const uint64_t upVersion = up ? up->version : 0;
    WorldCache& c = cache_;
    if (c.version != 0 && c.parent == parent_ && c.parentVersion == upVersion && c.position == localPosition &&
        c.rotation == localRotation && c.scale == localScale)
        return c;
    c.world = up ? up->world * localMatrix() : localMatrix();
    c.parent = parent_;
    c.parentVersion = upVersion;
    c.position = localPosition;
    c.rotation = localRotation;
    c.scale = localScale;
    c.version = versions.fetch_add(1, std::memory_order_relaxed) + 1;
    return c;
}

glm::mat4 Transform::localToWorld() const { return world().world; }

glm::vec3 Transform::position() const {
    return parent_ ? glm::vec3(parent_->world().world * glm::vec4(localPosition, 1.0f)) : localPosition;
}

void Transform::setPosition(const glm::vec3& world) {
    localPosition = parent_ ? glm::vec3(parent_->worldToLocal() * glm::vec4(world, 1.0f)) : world;
}

glm::quat Transform::rotation() const { return parent_ ? parent_->rotation() * localRotation : localRotation; }

void Transform::setRotation(const glm::quat& world) {
    localRotation = parent_ ? glm::inverse(parent_->rotation()) * world : world;
}

// A product per axis that ignores rotation between the levels, so it is approximate under a
// rotated child of a non-uniformly scaled parent.
glm::vec3 Transform::lossyScale() const { return parent_ ? parent_->lossyScale() * localScale : localScale; }

glm::vec3 Transform::localEulerAngles() const { return toEuler(localRotation); }
void Transform::setLocalEulerAngles(const glm::vec3& d) { localRotation = fromEuler(d); }
glm::vec3 Transform::eulerAngles() const { return toEuler(rotation()); }
void Transform::setEulerAngles(const glm::vec3& d) { setRotation(fromEuler(d)); }

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const { return glm::vec3(localToWorld() * glm::vec4(p, 1.0f)); }

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
    return glm::vec3(worldToLocal() * glm::vec4(p, 1.0f));
}

void Transform::Rotate(const glm::vec3& eulerDegrees) { localRotation = localRotation * fromEuler(eulerDegrees); }

void Transform::LookAt(const glm::vec3& target, const glm::vec3& worldUp) {
    const glm::vec3 dir = target - position();
    // A target closer than 1e-6 gives no direction, so the rotation stays as it is.
    if (glm::dot(dir, dir) < 1e-12f) return;
    const glm::vec3 f = glm::normalize(dir);
    glm::vec3 up = worldUp;
    // An up vector almost parallel to the view direction spans no plane with it; looking straight
    // up or down uses z instead.
    if (std::abs(glm::dot(f, glm::normalize(up))) > 0.9999f) up = glm::vec3(0, 0, 1);
    // quatLookAt looks down -z; our forward is +z.
    setRotation(glm::quatLookAtLH(f, up));
}

void Transform::relink(WorldKey, Transform* parent) {
    if (parent_) std::erase(parent_->children_, this);
    parent_ = parent;
    if (parent) parent->children_.push_back(this);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

// Takes one name per step: "Hands/Wand" looks for "Hands" here, then "Wand" below it. The first
// child of a name wins without trying later namesakes, empty parts are skipped, and an empty path
// gives this transform.
Transform* Transform::Find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (name.empty()) continue;
        const Transform* next = nullptr;
        for (const Transform* c : at->children_) {
            if (c->owner_.name() == name) {
                next = c;
                break;
            }
        }
        if (!next) return nullptr;
        at = next;
    }
    return const_cast<Transform*>(at);
}

int Transform::siblingIndex() const {
    if (!parent_) return 0;
    const auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

// True for the transform itself as well, which World::setParent relies on to refuse an object as
// its own parent.
bool Transform::isChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

}  // namespace engine
