/*
 * Drives particle systems with fixed time steps and checks how many particles live, where they are
 * and whether emission goes on. Adding the component already starts play, so tests set its fields
 * afterwards and then either step the engine or call Play again. Stop ends emission but lets live
 * particles age, while Clear removes them too.
 */
#include "engine/fx/particle_system.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"

namespace engine::fx {
namespace {

TEST(ParticleSystem, EmitsWhilePlayingAndParticlesLiveOutTheirLifetimeAfterStop) {
    Engine engine;
    SceneObject& o = engine.CreateObject("Flames");
    auto& ps = o.AddComponent<ParticleSystem>();
    ps.rate = 10.0f;
    ps.lifetime = 1.0f;
    EXPECT_TRUE(ps.isPlaying());  // plays on awake

    for (int i = 0; i < 5; ++i) engine.step(0.1f);
    EXPECT_EQ(ps.particles().size(), 5u);  // 10 a second for half a second

    ps.Stop();
    EXPECT_FALSE(ps.isPlaying());
    engine.step(0.1f);
    EXPECT_EQ(ps.particles().size(), 5u);  // no new ones; none is old enough to go
    // Another 1.2 seconds takes even the youngest particle past its lifetime of 1 second.
    for (int i = 0; i < 12; ++i) engine.step(0.1f);
    EXPECT_TRUE(ps.particles().empty());
}

TEST(ParticleSystem, RespectsItsCapAndClearRemovesEverything) {
    Engine engine;
    auto& ps = engine.CreateObject("Sparks").AddComponent<ParticleSystem>();
    ps.rate = 1000.0f;
    ps.maxParticles = 20;
    // The rate alone would give 1000 * 0.1 = 100 particles, so the cap decides.
    engine.step(0.1f);
    EXPECT_EQ(ps.particles().size(), 20u);
    ps.Clear();
    EXPECT_TRUE(ps.particles().empty());
    EXPECT_FALSE(ps.isPlaying());
}

TEST(ParticleSystem, ParticlesMoveAlongTheirVelocityUnderGravity) {
    Engine engine;
    SceneObject& o = engine.CreateObject("Fountain");
    auto& ps = o.AddComponent<ParticleSystem>();
    ps.spread = 0.0f;
    ps.speed = 4.0f;
    ps.gravity = 10.0f;
    ps.rate = 10.0f;
    engine.step(0.1f);
    ASSERT_EQ(ps.particles().size(), 1u);
    ps.Stop();
    engine.step(0.1f);
    const Particle& p = ps.particles().front();
    // The velocity is updated before the position: 4 - 10 * 0.1 = 3, then 3 * 0.1 = 0.3. The old
    // velocity would give 0.4. The particle does not move in the step that emits it.
    EXPECT_NEAR(p.velocity.y, 4.0f - 1.0f, 1e-4f);
    EXPECT_NEAR(p.position.y, 0.3f, 1e-4f);
}

TEST(ParticleSystem, ABurstStartsEachPlayAndADurationEndsTheEmission) {
    Engine engine;
    SceneObject& o = engine.CreateObject("Impact");
    o.transform().localPosition = {10, 0, 0};
    auto& ps = o.AddComponent<ParticleSystem>();  // plays on awake: the first burst
    ps.Stop();
    ps.Clear();
    ps.burst = 12;
    ps.rate = 0.0f;
    ps.duration = 0.5f;
    ps.lifetime = 5.0f;
    // Full sizes centred on the object, so x may differ by 1 and y by 2.
    ps.spawnBox = {2, 4, 0};
    ps.Play();
    EXPECT_EQ(ps.particles().size(), 12u);  // at once, before any frame
    for (const Particle& p : ps.particles()) {
        EXPECT_LE(std::abs(p.position.x - 10.0f), 1.0f);  // inside the box around the object
        EXPECT_LE(std::abs(p.position.y), 2.0f);
        EXPECT_EQ(p.position.z, 0.0f);
    }
    // The time played is 0.3, then 0.6, which passes the duration of 0.5.
    engine.step(0.3f);
    EXPECT_TRUE(ps.isPlaying());
    engine.step(0.3f);
    EXPECT_FALSE(ps.isPlaying());  // the duration is over
    EXPECT_EQ(ps.particles().size(), 12u);
    ps.maxParticles = 15;
    // Play keeps the 12 live particles, and only 3 of the new burst fit below 15.
    ps.Play();
    EXPECT_EQ(ps.particles().size(), 15u);  // a burst keeps to the cap
}

TEST(ParticleSystem, DrawsFromItsOwnStreamNotTheGames) {
    // Draws five numbers after ten steps, with or without an emitter; particles that used
    // engine.random() would shift the sequence.
    auto gameNumbers = [](bool withFlames) {
        Engine engine;
        if (withFlames) engine.CreateObject("Flames").AddComponent<ParticleSystem>().rate = 50.0f;
        for (int i = 0; i < 10; ++i) engine.step(0.1f);
        std::vector<int> drawn;
        for (int i = 0; i < 5; ++i) drawn.push_back(engine.random().Range(0, 1000));
        return drawn;
    };
    EXPECT_EQ(gameNumbers(true), gameNumbers(false));
}

}  // namespace
}  // namespace engine::fx
