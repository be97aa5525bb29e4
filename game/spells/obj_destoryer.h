#pragma once
// Removes its effect object `destoryTime` seconds after each time it is enabled.

#include "engine/core/engine.h"

class objDestoryer : public engine::Component {
public:
    static void describe(engine::TypeBuilder<objDestoryer>& t);

    float destoryTime = 0.0f;  // seconds

    void OnEnable() override;
};
