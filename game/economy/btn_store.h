#pragma once
// The press animation of a store button: a click swells the button's parent a little and back
// (0.1 s each way); clicks during the animation start no second one (the button's other listeners
// still run).

#include "engine/core/engine.h"

class btnStore : public engine::Component {
public:
    static void describe(engine::TypeBuilder<btnStore>& t);

    static constexpr float kSeconds = 0.1f;

    void Start() override;

private:
    void OnClick();
    bool clicking = false;  // a press animation is running
};
