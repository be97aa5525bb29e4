#pragma once
// One jaw of a trap: it snaps shut along its local x in 0.4 s, stays shut 0.15 s and opens again in
// 0.8 s; an enemy that touches it takes 102 damage per contact.

#include "engine/core/engine.h"

class TrapObsticle : public engine::Component {
public:
    static void describe(engine::TypeBuilder<TrapObsticle>& t);

    bool debugCloseObs = false;
    float minClose = 0.0f;  // local x of the closed jaw
    float maxOpen = 0.0f;   // local x of the open jaw

    void CloseTrap();

    void Update() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

private:
    void ResetTrap();
};
