#pragma once
// A navigation surface: Build() ("bake") turns the solid static colliders on its object and its
// descendants (boxes exactly; spheres and capsules by their boxes) into a walkable area for agents
// of the given size, synchronously. Colliders of dynamic bodies and triggers are left out. The
// area stays as built until the next Build(); disabling or removing the surface withdraws it.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/component.h"

namespace engine {

class NavSurface final : public Component {
public:
    static void describe(TypeBuilder<NavSurface>& t);

    NavSurface();
    ~NavSurface() override;

    float agentRadius = 0.5f;  // world units kept clear of walls and edges
    float agentHeight = 2.0f;  // clearance needed under overhangs
    float maxSlope = 45.0f;    // degrees
    float stepHeight = 0.4f;   // highest ledge an agent steps up
    float cellSize = 0.2f;     // horizontal voxel size: finer follows edges better, builds slower
    float cellHeight = 0.1f;   // vertical voxel size

    // Builds the walkable area now; false (with a logged error) when nothing walkable was found.
    bool Build();
    void Bake() { (void)Build(); }  // Build() for callers by name, which take no result
    [[nodiscard]] bool isBuilt() const { return !data_.empty(); }
    [[nodiscard]] int polygonCount() const { return polygons_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<unsigned char> data_;  // the built area, as Detour tile data
    int polygons_ = 0;
    uint32_t area_ = UINT32_MAX;  // id in the navigation service while published
    bool reportedMissingService_ = false;
    void publish();
    void withdraw();
};

}  // namespace engine
