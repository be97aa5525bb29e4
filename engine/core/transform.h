#pragma once
// The transform of a scene object: local position, rotation and scale relative to its parent,
// and its ordered children. World values are computed on demand from the parent chain; the world
// matrix is kept with the local values and the parent's matrix it was made from, and made again
// only once one of them differs, so a still hierarchy costs a comparison a level.

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string_view>
#include <vector>

#include "engine/core/lifecycle.h"

namespace engine {

class SceneObject;

class Transform {
public:
    explicit Transform(SceneObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    [[nodiscard]] SceneObject& object() const { return owner_; }

    glm::vec3 localPosition{0.0f};
    glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale{1.0f};

    // World space.
    [[nodiscard]] glm::vec3 position() const;
    void setPosition(const glm::vec3& world);
    [[nodiscard]] glm::quat rotation() const;
    void setRotation(const glm::quat& world);
    [[nodiscard]] glm::vec3 lossyScale() const;
    [[nodiscard]] glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
    [[nodiscard]] glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
    [[nodiscard]] glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }
    // Euler angles in degrees (applied z, then x, then y).
    [[nodiscard]] glm::vec3 localEulerAngles() const;
    void setLocalEulerAngles(const glm::vec3& degrees);
    [[nodiscard]] glm::vec3 eulerAngles() const;
    void setEulerAngles(const glm::vec3& degrees);

    [[nodiscard]] glm::mat4 localMatrix() const;
    [[nodiscard]] glm::mat4 localToWorld() const;
    [[nodiscard]] glm::mat4 worldToLocal() const { return glm::inverse(localToWorld()); }
    [[nodiscard]] glm::vec3 TransformPoint(const glm::vec3& p) const;
    [[nodiscard]] glm::vec3 InverseTransformPoint(const glm::vec3& p) const;
    [[nodiscard]] glm::vec3 TransformDirection(const glm::vec3& d) const { return rotation() * d; }

    void Translate(const glm::vec3& worldOffset) { setPosition(position() + worldOffset); }
    void Rotate(const glm::vec3& eulerDegrees);  // about local axes
    void LookAt(const glm::vec3& worldTarget, const glm::vec3& worldUp = {0, 1, 0});

    // Hierarchy.
    [[nodiscard]] Transform* parent() const { return parent_; }
    [[nodiscard]] const std::vector<Transform*>& children() const { return children_; }
    [[nodiscard]] int childCount() const { return static_cast<int>(children_.size()); }
    [[nodiscard]] Transform* GetChild(int index) const;
    // A descendant by relative path of names ("Hands/Wand"), or nullptr.
    [[nodiscard]] Transform* Find(std::string_view path) const;
    [[nodiscard]] int siblingIndex() const;
    [[nodiscard]] Transform& root();
    [[nodiscard]] bool isChildOf(const Transform& ancestor) const;

    // Euler helpers shared by the loader and the runner.
    static glm::quat fromEuler(const glm::vec3& degrees);
    static glm::vec3 toEuler(const glm::quat& q);

    // Moves this transform under `parent` (or makes it parentless), last among the children; local
    // values stay. The world's to call: it keeps the roots and the activation right.
    void relink(WorldKey, Transform* parent);

private:
    // The world matrix and what it was made from; `version` is unique across all transforms, so a
    // child tells a parent's new matrix from the one it used.
    struct WorldCache {
        uint64_t version = 0;  // 0: none yet
        const Transform* parent = nullptr;
        uint64_t parentVersion = 0;
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 scale{1.0f};
        glm::mat4 world{1.0f};
    };
    const WorldCache& world() const;

    SceneObject& owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    mutable WorldCache cache_;
};

}  // namespace engine
