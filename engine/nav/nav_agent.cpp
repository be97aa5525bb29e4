/*
 * Plans a path over one walkable area and moves the object along it frame by frame.
 * SetDestination() validates the target and plan() builds a Detour corridor, which holds the
 * agent's position on the surface and the polygons ahead. Update() reads the next corner from it,
 * adjusts the velocity, moves the corridor and copies the resulting position to the transform. The
 * corridor is tied to an area's id and generation; when these no longer resolve, Update() plans
 * again to the stored destination.
 */
#include "engine/nav/nav_agent.h"

#include <DetourCommon.h>
#include <DetourPathCorridor.h>

#include <cmath>
#include <glm/gtx/quaternion.hpp>

#include "engine/core/engine.h"
#include "engine/core/type_registry.h"
#include "engine/nav/detail/navigation_impl.h"

namespace engine {

void NavAgent::describe(TypeBuilder<NavAgent>& t) {
    t.field("speed", &NavAgent::speed)
        .field("acceleration", &NavAgent::acceleration)
        .field("angularSpeed", &NavAgent::angularSpeed)
        .field("stoppingDistance", &NavAgent::stoppingDistance)
        .field("radius", &NavAgent::radius)
        .field("height", &NavAgent::height)
        .field("baseOffset", &NavAgent::baseOffset)
        .field("updateRotation", &NavAgent::updateRotation)
        .field("isStopped", &NavAgent::isStopped)
        .op("Stop", &NavAgent::Stop)
        .op("Resume", &NavAgent::Resume)
        .op("ResetPath", &NavAgent::ResetPath);
}

namespace detail {
// Defined here so that the header needs no Detour types. The polygon references in the corridor
// mean something only in the mesh named by `area` and `generation`.
struct AgentState {
    dtPathCorridor corridor;
    uint32_t area = kNoArea;
    uint64_t generation = 0;
};
}  // namespace detail

namespace {
// Limits a path to 256 polygons. A longer one is cut short, and plan() then aims for the end of
// the part it has.
constexpr int kMaxPath = 256;
constexpr int kMaxCorners = 32;
// How far off the surface (half extents) an agent may stand and still count as on it.
const glm::vec3 kOnAreaExtents{1.0f, 2.0f, 1.0f};
// How far from the surface a destination may lie; beyond, the agent walks to the nearest point.
const glm::vec3 kTargetExtents{20.0f, 20.0f, 20.0f};

bool finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Null when no service is installed. The caller's flag limits the error to one per agent, since
// Update() may ask each frame.
detail::NavigationImpl* navOf(const Component& c, bool& reported) {
    Navigation* n = c.engine().service<Navigation>();
    if (!n) {
        if (!reported)
            c.LogError("Navigation: no navigation service is installed; agent '" + c.object().path() +
                       "' does nothing");
        reported = true;
        return nullptr;
    }
    return &detail::NavigationAccess::impl(*n);
}
}  // namespace

NavAgent::NavAgent() = default;
// Must be defined where AgentState is complete, because the unique_ptr member deletes it.
NavAgent::~NavAgent() = default;

void NavAgent::OnEnable() {
    if (detail::NavigationImpl* nav = navOf(*this, reportedMissingService_)) {
        ++nav->agents;
        // Remembers that this agent was counted, so OnDisable() takes off only what OnEnable()
        // added, even if the service was installed in between.
        registered_ = true;
    }
}

void NavAgent::OnDisable() {
    ResetPath();
    if (!registered_) return;
    registered_ = false;
    if (Navigation* n = engine().service<Navigation>()) --detail::NavigationAccess::impl(*n).agents;
}

void NavAgent::ResetPath() {
    state_.reset();
    hasPath_ = false;
    velocity_ = glm::vec3(0.0f);
}

bool NavAgent::SetDestination(const glm::vec3& target) {
    if (!finite(target)) {
        LogError("Navigation: agent '" + object().path() + "' was given a non-finite destination");
        return false;
    }
    if (!isActiveAndEnabled()) return false;
    return plan(target, true);
}

// Replaces the current path on success. Once the service is found, any failure drops the old path
// as well, so the agent does not continue to an outdated goal.
bool NavAgent::plan(const glm::vec3& target, bool logOffArea) {
    detail::NavigationImpl* nav = navOf(*this, reportedMissingService_);
    if (!nav) return false;
    // The surface lies `baseOffset` below the object: at y 1.5 with an offset of 0.5 the search is
    // centred on 1.0.
    const glm::vec3 feet = transform().position() - glm::vec3(0, baseOffset, 0);
    detail::NavLocation start, end;
    if (!nav->locate(feet, kOnAreaExtents, start)) {
        if (logOffArea) LogError("Navigation: agent '" + object().path() + "' is not on a walkable area; it stays put");
        ResetPath();
        return false;
    }
    // Limited to the starting area, since each area is its own mesh and a path cannot cross
    // between them.
    if (!nav->locate(target, kTargetExtents, end, start.area)) {
        LogError("Navigation: destination of agent '" + object().path() +
                 "' is far from its walkable area; it stays put");
        ResetPath();
        return false;
    }
    detail::NavArea* area = nav->area(start.area, start.generation);
    dtPolyRef path[kMaxPath];
    int n = 0;
    area->query->findPath(start.poly, end.poly, &start.point.x, &end.point.x, &nav->filter(), path, &n, kMaxPath);
    // The status of findPath() is not consulted; an empty path is what counts as failure.
    if (n == 0) {
        ResetPath();
        return false;
    }
    glm::vec3 goal = end.point;
    // When the target polygon was not reached, the goal moves to the point of the last reached
    // polygon nearest to it, so the corridor's target lies on its own path.
    if (path[n - 1] != end.poly)
        area->query->closestPointOnPoly(path[n - 1], &end.point.x, &goal.x, nullptr);  // partial
    auto s = std::make_unique<detail::AgentState>();
    // init() allocates the path buffer and has to come before the other two calls; reset() then
    // sets the position, and setCorridor() the goal and path.
    s->corridor.init(kMaxPath);
    s->corridor.reset(start.poly, &start.point.x);
    s->corridor.setCorridor(&goal.x, path, n);
    s->area = start.area;
    s->generation = start.generation;
    state_ = std::move(s);
    // The goal on the surface is stored, not the requested target, so destination() and any later
    // replanning use the adjusted point.
    destination_ = goal;
    hasPath_ = true;
    return true;
}

float NavAgent::remainingDistance() const {
    if (!hasPath_ || !state_) return 0.0f;
    Navigation* n = engine().service<Navigation>();
    if (!n) return 0.0f;
    // Null once the area has been rebuilt or withdrawn, in which case the distance reads 0 until
    // Update() has planned again.
    detail::NavArea* area = detail::NavigationAccess::impl(*n).area(state_->area, state_->generation);
    if (!area) return 0.0f;
    float corners[kMaxCorners * 3];
    unsigned char flags[kMaxCorners];
    dtPolyRef polys[kMaxCorners];
    // Corners are the turning points of the straightened path, ending at the goal when it fits.
    // Summing from the current position follows the bends: 3 units to a corner and 4 beyond it
    // make 7, even if the goal is 5 away in a straight line.
    const int nc = state_->corridor.findCorners(corners, flags, polys, kMaxCorners, area->query.get(),
                                                &detail::NavigationAccess::impl(*n).filter());
    glm::vec3 at(state_->corridor.getPos()[0], state_->corridor.getPos()[1], state_->corridor.getPos()[2]);
    float d = 0.0f;
    for (int i = 0; i < nc; ++i) {
        const glm::vec3 c(corners[i * 3], corners[i * 3 + 1], corners[i * 3 + 2]);
        d += glm::distance(at, c);
        at = c;
    }
    return d;
}

void NavAgent::Update() {
    if (!hasPath_ || !state_) return;
    const float dt = engine().deltaTime();
    // The path is kept while stopped, but speed is lost at once, so Resume() accelerates from
    // rest.
    if (isStopped) {
        velocity_ = glm::vec3(0.0f);
        return;
    }
    // With no time passing, velocity and position are left as they are.
    if (dt <= 0.0f) return;
    detail::NavigationImpl* nav = navOf(*this, reportedMissingService_);
    if (!nav) return;
    detail::NavArea* area = nav->area(state_->area, state_->generation);
    if (!area) {
        // The area was rebuilt or withdrawn under the agent: plan again on what is there now.
        if (!plan(destination_, true)) return;
        area = nav->area(state_->area, state_->generation);
    }
    // Taken only after a possible replan, because plan() replaces `state_` and would leave an
    // earlier reference dangling.
    dtPathCorridor& corridor = state_->corridor;
    const float remaining = remainingDistance();
    const float toStop = remaining - stoppingDistance;
    // Close enough counts as arrived. The path stays, so hasPath() remains true.
    if (toStop <= 1e-3f) {
        velocity_ = glm::vec3(0.0f);
        return;
    }
    float corners[kMaxCorners * 3];
    unsigned char flags[kMaxCorners];
    dtPolyRef polys[kMaxCorners];
    const int nc = corridor.findCorners(corners, flags, polys, kMaxCorners, area->query.get(), &nav->filter());
    if (nc == 0) {
        velocity_ = glm::vec3(0.0f);
        return;
    }
    const glm::vec3 pos(corridor.getPos()[0], corridor.getPos()[1], corridor.getPos()[2]);
    const glm::vec3 next(corners[0], corners[1], corners[2]);
    glm::vec3 dir = next - pos;
    // Steering is horizontal; height comes from the corridor when it moves over the surface.
    dir.y = 0.0f;
    const float len = glm::length(dir);
    if (len > 1e-5f) dir /= len;
    // Brake so as to come to rest at the stopping distance.
    const float brake = std::sqrt(2.0f * std::max(acceleration, 1e-3f) * toStop);
    // The speed from which `acceleration` can still stop in the distance left is sqrt(2 * a * d).
    // With 8 units/s^2, 0.5 units left allow about 2.83 units/s, and braking from 3.5 starts about
    // 0.77 units before the stop.
    const glm::vec3 desired = dir * std::min(std::max(speed, 0.0f), brake);
    glm::vec3 dv = desired - velocity_;
    const float maxDv = std::max(acceleration, 0.0f) * dt;
    // Limits the change of velocity, so turns as well as starts take time: at 8 units/s^2 and a
    // 0.02 s frame it is at most 0.16 units/s. The length exceeds a limit of at least 0 here, so
    // normalising never divides by zero.
    if (glm::length(dv) > maxDv) dv = glm::normalize(dv) * maxDv;
    velocity_ += dv;
    glm::vec3 step = velocity_ * dt;
    // Keeps a long frame from overshooting: 3.5 units/s over 0.5 s would be 1.75 units, but with 1
    // unit left the step is 1.
    if (glm::length(step) > toStop) step = glm::normalize(step) * toStop;
    const glm::vec3 wanted = pos + step;
    // The corridor slides the move along the mesh and stops it at edges, so the position is read
    // back below instead of using `wanted`.
    corridor.movePosition(&wanted.x, area->query.get(), &nav->filter());
    const glm::vec3 now(corridor.getPos()[0], corridor.getPos()[1], corridor.getPos()[2]);
    transform().setPosition(now + glm::vec3(0, baseOffset, 0));

    // At almost no horizontal speed the direction is meaningless, so the last rotation is kept.
    if (updateRotation && glm::length(glm::vec2(velocity_.x, velocity_.z)) > 1e-3f) {
        const glm::vec3 facing = glm::normalize(glm::vec3(velocity_.x, 0.0f, velocity_.z));
        const glm::quat want = glm::quatLookAtLH(facing, glm::vec3(0, 1, 0));
        const glm::quat have = transform().rotation();
        const float angle = glm::degrees(glm::angle(glm::normalize(glm::inverse(have) * want)));
        const float maxTurn = std::max(angularSpeed, 0.0f) * dt;
        // Turns by a fraction of the remaining angle: at 120 degrees/s and 0.02 s the limit is 2.4
        // degrees, so a 90 degree turn advances by 2.4 / 90. Tiny angles snap to the goal, which
        // avoids dividing by almost zero.
        transform().setRotation(angle <= maxTurn || angle < 1e-3f ? want : glm::slerp(have, want, maxTurn / angle));
    }
}

}  // namespace engine
