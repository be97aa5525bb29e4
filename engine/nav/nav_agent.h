#pragma once
// A navigation agent walks its object over a built walkable area towards a destination, steering
// round corners, accelerating up to `speed`, turning towards where it goes, and stopping once
// within `stoppingDistance` of the destination (it keeps the path; a new SetDestination replans).
// Movement runs in Update on game time, so it stands still at time scale 0. Disabling or removing
// the agent drops its path.

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>

#include "engine/core/component.h"

namespace engine {

namespace detail {
struct AgentState;
}

class NavAgent final : public Component {
public:
    static void describe(TypeBuilder<NavAgent>& t);

    NavAgent();
    ~NavAgent() override;

    float speed = 3.5f;             // units/s
    float acceleration = 8.0f;      // units/s^2
    float angularSpeed = 120.0f;    // degrees/s
    float stoppingDistance = 0.0f;  // units from the destination at which it stops
    float radius = 0.5f;
    float height = 2.0f;
    float baseOffset = 0.0f;  // the object's height above the walkable surface
    bool updateRotation = true;
    bool isStopped = false;  // true halts the agent on its path; false resumes it

    // Plans a walk to the walkable point nearest `target`. An agent off every walkable area logs an
    // error, has no path and stays put (false).
    bool SetDestination(const glm::vec3& target);
    void ResetPath();
    void Stop() { isStopped = true; }
    void Resume() { isStopped = false; }

    [[nodiscard]] bool hasPath() const { return hasPath_; }
    [[nodiscard]] glm::vec3 destination() const { return destination_; }
    // Distance left along the path (0 without one).
    [[nodiscard]] float remainingDistance() const;
    [[nodiscard]] glm::vec3 velocity() const { return velocity_; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    bool plan(const glm::vec3& target, bool logOffArea);
    std::unique_ptr<detail::AgentState> state_;
    glm::vec3 destination_{0.0f};
    glm::vec3 velocity_{0.0f};
    bool hasPath_ = false;
    bool registered_ = false;
    bool reportedMissingService_ = false;
};

}  // namespace engine
