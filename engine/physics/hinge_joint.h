#pragma once
// A hinge: the bodies turn about `axis` through `anchor`; with `useLimits` only between the two
// angles (degrees, 0 = the pose at creation).

#include "engine/physics/joint.h"

namespace engine {

class HingeJoint final : public Joint {
public:
    static void describe(TypeBuilder<HingeJoint>& t);

    bool useLimits = false;
    float lowerLimit = -45.0f;  // degrees
    float upperLimit = 45.0f;   // degrees
};

}  // namespace engine
