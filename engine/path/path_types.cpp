/*
 * Adds the path components to the type registry under their string names, with the fields that can
 * be set by name.
 */
#include "engine/path/path_types.h"

#include "engine/core/type_registry.h"
#include "engine/path/path_follower.h"
#include "engine/path/spline_path.h"

namespace engine {

void registerPathTypes(TypeRegistry& registry) {
    // The cached curve data is not listed, because rebuild() derives it from these three fields
    // and the object's transform.
    registry.add<SplinePath>("SplinePath")
        .field("points", &SplinePath::points)
        .field("space", &SplinePath::space)
        .field("closed", &SplinePath::closed);
    registry.add<PathFollower>("PathFollower")
        .field("follow", &PathFollower::follow)
        .field("speed", &PathFollower::speed)
        .field("path", &PathFollower::path)
        .field("distance", &PathFollower::distance)
        .field("rotate", &PathFollower::rotate)
        .field("atEnd", &PathFollower::atEnd);
}

}  // namespace engine
