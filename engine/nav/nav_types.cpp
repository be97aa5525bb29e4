/*
 * Adds the two navigation components to the type registry under their string names, with the
 * fields and argument-free operations that can be reached by name.
 */
#include "engine/nav/nav_types.h"

#include "engine/core/type_registry.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_surface.h"

namespace engine {

void registerNavTypes(TypeRegistry& r) {
    // The operation is called "Build" but bound to Bake, the wrapper that drops Build()'s bool.
    // NavSurface::describe holds the same list.
    r.add<NavSurface>("NavSurface")
        .field("agentRadius", &NavSurface::agentRadius)
        .field("agentHeight", &NavSurface::agentHeight)
        .field("maxSlope", &NavSurface::maxSlope)
        .field("stepHeight", &NavSurface::stepHeight)
        .field("cellSize", &NavSurface::cellSize)
        .field("cellHeight", &NavSurface::cellHeight)
        .op("Build", &NavSurface::Bake);
    // Stop, Resume and ResetPath are registered as operations, while isStopped is also open as a
    // plain field.
    r.add<NavAgent>("NavAgent")
        .field("speed", &NavAgent::speed)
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

}  // namespace engine
