#pragma once
// Frame time. deltaTime = frame time x time scale; game time advances by deltaTime, so waits,
// scheduled calls, removals, tweens and physics stand still at time scale 0.

#include <cstdint>

namespace engine {

struct Time {
    int64_t frameCount = 0;     // frames stepped so far; the current frame's number
    double time = 0.0;          // game time at the start of this frame, seconds
    float deltaTime = 0.0f;     // game time of this frame
    double unscaledTime = 0.0;  // time ignoring the time scale
    float unscaledDeltaTime = 0.0f;
    float timeScale = 1.0f;
    float fixedDeltaTime = 0.02f;  // physics step
};

}  // namespace engine
