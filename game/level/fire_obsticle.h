#pragma once
// A wall of fire that gives way to its figure, or to a water projectile that touches it when its
// figure is "Custom_Water": its flames stop, the figure sign goes, and the wall is removed 20 s
// later.

#include "game/level/custom_obsticle.h"

class FireObsticle : public CustomObsticleBase {
public:
    static void describe(engine::TypeBuilder<FireObsticle>& t);

    engine::Ref<engine::SceneObject> partternImage;  // the visible figure sign

    void SpellCompleted(std::string gestureID) override;
    void OnCollisionEnter(const engine::Collision& collision) override;

protected:
    [[nodiscard]] const char* kindName() const override { return "FireWall"; }
};
