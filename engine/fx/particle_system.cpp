/*
 * Runs a particle emitter: Awake seeds its random stream and may start it, Play and Update create
 * particles through spawn, and Update moves and ages them until they expire. Bursts and steady
 * emission share one cap, so particles left from an earlier play take room from new ones. After
 * Stop, Update still carries the remaining particles to their end.
 */
#include "engine/fx/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/type_registry.h"

namespace engine::fx {

void ParticleSystem::describe(TypeBuilder<ParticleSystem>& t) {
    t.field("playOnAwake", &ParticleSystem::playOnAwake)
        .field("rate", &ParticleSystem::rate)
        .field("lifetime", &ParticleSystem::lifetime)
        .field("speed", &ParticleSystem::speed)
        .field("spread", &ParticleSystem::spread)
        .field("direction", &ParticleSystem::direction)
        .field("gravity", &ParticleSystem::gravity)
        .field("size", &ParticleSystem::size)
        .field("color", &ParticleSystem::color)
        .field("maxParticles", &ParticleSystem::maxParticles)
        .field("burst", &ParticleSystem::burst)
        .field("duration", &ParticleSystem::duration)
        .field("spawnBox", &ParticleSystem::spawnBox)
        .op("Play", &ParticleSystem::Play)
        .op("Stop", &ParticleSystem::Stop)
        .op("Clear", &ParticleSystem::Clear);
}

void ParticleSystem::Awake() {
    uint64_t h = 1469598103934665603ull;  // FNV-1a: the same on every platform
    // The cast keeps bytes above 127 from being sign-extended, which would make the hash depend on
    // whether char is signed.
    for (const char ch : object().path()) h = (h ^ static_cast<unsigned char>(ch)) * 1099511628211ull;
    // Must come before Play, whose burst already draws from this stream.
    random_.seed(engine().config().seed ^ h);
    if (playOnAwake) Play();
}

void ParticleSystem::Play() {
    playing_ = true;
    playedFor_ = 0.0f;
    // A negative maximum becomes 0; cast directly, it would turn into a huge cap.
    const size_t cap = static_cast<size_t>(std::max(0, maxParticles));
    for (int i = 0; i < burst && particles_.size() < cap; ++i) spawn();
}

void ParticleSystem::Stop() {
    playing_ = false;
    pending_ = 0.0f;
}

void ParticleSystem::Clear() {
    Stop();
    particles_.clear();
}

void ParticleSystem::spawn() {
    Random& random = random_;
    const glm::vec3 base = glm::length(direction) > 0.0f ? glm::normalize(direction) : glm::vec3(0, 1, 0);
    // Braces evaluate left to right, so the same seed gives each axis the same draw with every
    // compiler.
    const glm::vec3 jitter{random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f)};
    glm::vec3 local = base + std::clamp(spread, 0.0f, 1.0f) * jitter * 2.0f;
    // Jitter can cancel the base direction, and normalizing a zero vector below would give NaN.
    if (glm::length(local) < 1e-4f) local = base;
    Particle p;
    p.position = transform().position();
    if (spawnBox != glm::vec3(0.0f)) {
        const glm::vec3 inBox{random.Range(-0.5f, 0.5f), random.Range(-0.5f, 0.5f), random.Range(-0.5f, 0.5f)};
        p.position = transform().TransformPoint(inBox * spawnBox);
    }
    p.velocity = transform().TransformDirection(glm::normalize(local)) * speed;
    p.lifetime = lifetime * random.Range(0.7f, 1.0f);
    particles_.push_back(p);
}

void ParticleSystem::Update() {
    const float dt = engine().deltaTime();
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity.y -= gravity * dt;
        p.position += p.velocity * dt;
    }
    // Expired particles go before emission, freeing room under the cap.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    if (!playing_) return;
    playedFor_ += dt;
    if (duration > 0.0f && playedFor_ >= duration) {
        Stop();
        return;
    }
    // An infinite rate would keep the loop below from ever ending.
    if (!std::isfinite(rate) || rate <= 0.0f) return;
    // At rate 30 and a 1/60 s frame this adds 0.5, so one particle appears every second frame.
    pending_ += rate * dt;
    const size_t cap = static_cast<size_t>(std::max(0, maxParticles));
    while (pending_ >= 1.0f) {
        pending_ -= 1.0f;
        // At the cap the particle is skipped but still paid for, so no backlog bursts out later.
        if (particles_.size() < cap) spawn();
    }
}

}  // namespace engine::fx
