#pragma once
// What a component receives in OnCollisionEnter: the other collider of a contact that began in
// the last physics step, with the first contact point. Pointers are valid during the call (and
// for the rest of the frame); hold a Ref to keep anything longer.

#include <glm/glm.hpp>

namespace engine {

class Collider;
class RigidBody;
class SceneObject;

struct ContactPoint {
    glm::vec3 point{0.0f};    // world space, between the two surfaces
    glm::vec3 normal{0.0f};   // unit, from the other collider towards the receiver
    float separation = 0.0f;  // negative while the surfaces overlap
};

struct Collision {
    Collider* collider = nullptr;      // the other collider
    SceneObject* object = nullptr;     // the other collider's scene object
    RigidBody* rigidbody = nullptr;    // the other collider's body, or nullptr for a static collider
    ContactPoint contact;              // the first contact point
    glm::vec3 relativeVelocity{0.0f};  // the other's velocity minus the receiver's, units/s
};

}  // namespace engine
