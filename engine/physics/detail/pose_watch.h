#pragma once
// What a transform sync last saw of an object's place: the local values of its transform and of
// each ancestor's, up to the root. While they hold, the object's world pose and scale hold too, so
// a sync passes the object by without deriving either (an idle level moves almost nothing).

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "engine/core/transform.h"

namespace engine::detail {

class PoseWatch {
public:
    // True when `t` and its ancestors hold the values last taken (never before the first take).
    [[nodiscard]] bool unchanged(const Transform& t) const {
        size_t i = 0;
        for (const Transform* p = &t; p; p = p->parent(), ++i) {
            if (i == chain_.size()) return false;
            const Local& l = chain_[i];
            if (l.transform != p || l.position != p->localPosition || l.rotation != p->localRotation ||
                l.scale != p->localScale)
                return false;
        }
        return i == chain_.size() && !chain_.empty();
    }
    // True when the last take saw `t` under the same ancestors, whatever their values now.
    [[nodiscard]] bool sameLineage(const Transform& t) const {
        size_t i = 0;
        for (const Transform* p = &t; p; p = p->parent(), ++i)
            if (i == chain_.size() || chain_[i].transform != p) return false;
        return i == chain_.size();
    }
    [[nodiscard]] bool taken() const { return !chain_.empty(); }
    void take(const Transform& t) {
        chain_.clear();
        for (const Transform* p = &t; p; p = p->parent())
            chain_.push_back({p, p->localPosition, p->localRotation, p->localScale});
    }
    void forget() { chain_.clear(); }

private:
    struct Local {
        const Transform* transform;
        glm::vec3 position;
        glm::quat rotation;
        glm::vec3 scale;
    };
    std::vector<Local> chain_;  // the object first
};

}  // namespace engine::detail
