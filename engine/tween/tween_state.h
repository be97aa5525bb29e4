#pragma once
// Internal: the state behind a Tween handle. Owned by the TweenService (or by the sequence that
// holds it); handles keep only a weak pointer.

#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/tween/ease.h"
#include "engine/tween/tween.h"

namespace engine {
class Log;
}

namespace engine::detail {

struct SequenceEntry {
    std::shared_ptr<TweenState> tween;  // null for a callback entry
    std::function<void()> callback;
    float at = 0.0f;     // start within the sequence, seconds
    double last = -1.0;  // last applied position within the entry; -1 before it was reached
    bool fired = false;  // callback entries: ran in the current pass
};

struct TweenState {
    Log* log = nullptr;  // the engine's log; the service and its tweens live inside the engine

    // Target: `read` gives the start value when the tween starts (unless `from` was given), `write`
    // receives each new value, `onValue` its x.
    std::function<glm::vec3()> read;
    std::function<void(const glm::vec3&)> write;
    std::function<void(float)> onValue;
    glm::vec3 from{0.0f};
    glm::vec3 to{0.0f};

    bool linked = false;
    std::weak_ptr<SceneObject> linkObject;
    std::weak_ptr<Component> linkComponent;

    std::function<void()> onUpdate;
    std::function<void()> onComplete;

    float duration = 0.0f;
    float delay = 0.0f;
    Ease ease = Ease::OutQuad;
    int loops = 1;  // -1: forever
    LoopType loopType = LoopType::Restart;
    bool unscaled = false;

    bool playing = true;
    bool started = false;  // start value taken
    bool ended = false;    // completed or killed; the service drops it
    bool inSequence = false;
    double elapsed = 0.0;  // seconds since first played, delay included
    int completedLoops = 0;

    // Sequences.
    bool isSequence = false;
    std::vector<SequenceEntry> entries;
    float lastAppendAt = 0.0f;
    double sequenceLast = 0.0;  // last position within one loop
    int sequenceLoop = -1;      // loop index of the last move
};

}  // namespace engine::detail
