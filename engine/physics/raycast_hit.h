#pragma once
// The nearest hit of a ray cast. Pointers are valid for the rest of the frame.

#include <glm/glm.hpp>

namespace engine {

class Collider;
class RigidBody;
class SceneObject;

struct RaycastHit {
    Collider* collider = nullptr;
    SceneObject* object = nullptr;   // the hit collider's scene object
    RigidBody* rigidbody = nullptr;  // the body the collider belongs to, or nullptr
    glm::vec3 point{0.0f};           // world space
    glm::vec3 normal{0.0f};          // unit surface normal at the point
    float distance = 0.0f;           // from the ray's origin, world units
};

}  // namespace engine
