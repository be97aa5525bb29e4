#pragma once
// Moves its object along a SplinePath at `speed` world units per second of game time while
// `follow` is on (in its Update; a disabled follower does not move), and turns it to face the
// direction of travel. On an open path the end stops it: the distance clamps to the end (or to 0
// going backwards), `follow` turns off and `reachedEnd` is raised once; with `atEnd` Loop it starts
// over instead. A closed path goes round for ever.

#include <array>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/field_codec.h"
#include "engine/core/handle.h"

namespace engine {

class SplinePath;

enum class PathEnd {
    Stop,  // clamp at the end and turn `follow` off
    Loop,  // jump back to the start and go on
};

template <>
struct EnumNames<PathEnd> {
    static constexpr bool defined = true;
    static constexpr std::array<std::string_view, 2> names{"Stop", "Loop"};
};

class PathFollower : public Component {
public:
    static void describe(TypeBuilder<PathFollower>& t);

    bool follow = false;
    float speed = 5.0f;  // world units per second; negative goes backwards
    Ref<SplinePath> path;
    float distance = 0.0f;  // travelled along `path`
    bool rotate = true;     // face the direction of travel
    PathEnd atEnd = PathEnd::Stop;

    Event<> reachedEnd;

    // Binds to `path` and puts the object at the current distance on it.
    void SetPath(SplinePath& path);
    // Moves to `distance` along the bound path now.
    void SetDistance(float distance);

    void Start() override;
    void Update() override;

private:
    void place();
};

}  // namespace engine
