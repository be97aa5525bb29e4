#pragma once
// Simple particle-like effects: an emitter that spawns short-lived points from its object's
// position (or anywhere in a box around it) while it plays, moves them with a start velocity and
// gravity, and fades them out. A burst spawns a number at once when it starts playing; a duration
// stops the emission by itself, so an impact is a burst with no rate.
// The simulation runs on game time in Update; the renderer draws `particles()` as soft dots.

#include <glm/glm.hpp>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/random.h"

namespace engine::fx {

struct Particle {
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};
    float age = 0.0f;       // seconds since it was spawned
    float lifetime = 1.0f;  // seconds it lives
};

class ParticleSystem final : public Component {
public:
    static void describe(TypeBuilder<ParticleSystem>& t);

    bool playOnAwake = true;
    float rate = 30.0f;                     // particles per second while playing
    float lifetime = 0.8f;                  // seconds a particle lives
    float speed = 2.0f;                     // start speed, units per second
    float spread = 0.5f;                    // 0: straight along `direction`; 1: any direction
    glm::vec3 direction{0.0f, 1.0f, 0.0f};  // in the object's local space
    float gravity = 0.0f;                   // units per second squared, downwards
    float size = 0.15f;                     // world units
    glm::vec4 color{1.0f, 0.6f, 0.1f, 1.0f};
    int maxParticles = 200;
    int burst = 0;             // particles spawned at once by each Play
    float duration = 0.0f;     // seconds of emission after each Play; 0: until stopped
    glm::vec3 spawnBox{0.0f};  // local size of the box particles start in; 0: the position

    // Emission starts or stops; particles already spawned live out their lifetime.
    void Play();
    void Stop();
    [[nodiscard]] bool isPlaying() const { return playing_; }
    // Stops emitting and removes every particle at once.
    void Clear();

    [[nodiscard]] const std::vector<Particle>& particles() const { return particles_; }

    void Awake() override;
    void Update() override;

private:
    void spawn();

    // Its own stream, seeded from the session's seed and the object's path: effects never shift
    // the numbers game code draws from the engine's generator.
    Random random_;
    bool playing_ = false;
    float playedFor_ = 0.0f;  // seconds since the last Play
    float pending_ = 0.0f;    // fractional particles carried to the next frame
    std::vector<Particle> particles_;
};

}  // namespace engine::fx
