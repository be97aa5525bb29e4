#pragma once
// A cone-twist joint (shoulders, hips, neck): `axis` is the twist axis; the connected body may
// swing within a cone of `swingSpan1` x `swingSpan2` around it and twist by up to `twistSpan`
// (all degrees).

#include "engine/physics/joint.h"

namespace engine {

class ConeTwistJoint final : public Joint {
public:
    static void describe(TypeBuilder<ConeTwistJoint>& t);

    float swingSpan1 = 45.0f;
    float swingSpan2 = 45.0f;
    float twistSpan = 30.0f;
};

}  // namespace engine
