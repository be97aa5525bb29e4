#pragma once
// A door that opens to its figure: it plays its "OpenDoor" animation and lets the shots through.

#include "game/level/custom_obsticle.h"

class DoorObsticle : public CustomObsticleBase {
public:
    static void describe(engine::TypeBuilder<DoorObsticle>& t);

    engine::Ref<engine::SceneObject> DoorMesh;  // the door's model; not read here

    void SpellCompleted(std::string gestureID) override;

protected:
    [[nodiscard]] const char* kindName() const override { return "Door"; }
};
