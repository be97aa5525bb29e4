#pragma once
// How physics components reach their world: the engine's PhysicsWorld, or one logged error per
// component when none is installed.

#include <string>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/physics/physics_world.h"

namespace engine::detail {

inline PhysicsWorld* worldFor(const Component& c, bool& reported) {
    PhysicsWorld* w = c.engine().service<PhysicsWorld>();
    if (!w && !reported) {
        reported = true;
        c.engine().log().error("Physics: no physics world is installed; " + c.typeName() + " on '" + c.object().path() +
                               "' does nothing");
    }
    return w;
}

}  // namespace engine::detail
