#pragma once
// Gesture-locked obstacles: boxes, a door, a fire wall and a trap that give way only to their own
// figure, the pattern of the first pattern preview among their active descendants. Each sits as a
// direct child of its platform's `PatternSpecifice` container, on the layer "PatternObsticles".

#include <string>
#include <string_view>

#include "engine/core/engine.h"
#include "game/level/platform_manager.h"

// The contract the shooter calls on a gesture-locked obstacle it hit.
class ICustomObsticle {
public:
    virtual ~ICustomObsticle() = default;
    // The obstacle's kind name ("Boxes", "Door", "FireWall", "Trap").
    [[nodiscard]] virtual const std::string& ObsticleName() const = 0;
    virtual void ObsticleName(std::string name) = 0;
    // Offers a recognised pattern id; the obstacle opens when it is its own figure.
    virtual void SpellCompleted(std::string gestureID) = 0;
};

// What the four obstacles share: the kind name and the platform, both set when first activated,
// and the figure test.
class CustomObsticleBase : public engine::Component, public ICustomObsticle {
public:
    [[nodiscard]] const std::string& ObsticleName() const override { return obsticleName_; }
    void ObsticleName(std::string name) override { obsticleName_ = std::move(name); }

    void Start() override;

protected:
    // The kind name set when first activated.
    [[nodiscard]] virtual const char* kindName() const = 0;
    // True when `gestureID` is exactly the id of the first preview on this object or its active
    // descendants; a missing preview or another id logs why.
    bool CheckGesture(std::string_view gestureID) const;
    // Takes this obstacle off its platform's list of gesture-locked obstacles.
    void removeFromPlatform();

    template <class D>
    static void describeCommon(engine::TypeBuilder<D>& t) {
        t.field("_platformManager", &D::_platformManager)
            .field("ObsticleName", &D::obsticleName_)
            .op("SpellCompleted", &D::SpellCompleted);
    }

    engine::Ref<platformManager> _platformManager;
    std::string obsticleName_;
};
