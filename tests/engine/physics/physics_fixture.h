/*
 * Gives each test a fresh engine: the constructor registers the types, attaches the log sink,
 * names two layers and installs the world. Tests then place objects with the helpers, advance time
 * with run, and read contact logs, world queries or log texts.
 */
#pragma once
// A small engine with a physics world, a captured log and helpers to place colliders.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/engine_types.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/sphere_collider.h"

namespace physics_test {

// Records the contacts its object receives.
struct ContactLog : engine::Component {
    std::vector<std::string> triggers;  // names of the other objects
    std::vector<std::string> collisions;
    // Filled together with collisions, so the same index in both is the same contact.
    std::vector<engine::Collision> details;
    void OnTriggerEnter(engine::Collider& other) override { triggers.push_back(other.object().name()); }
    void OnCollisionEnter(const engine::Collision& c) override {
        collisions.push_back(c.object->name());
        details.push_back(c);
    }
};

class PhysicsFixture : public ::testing::Test {
protected:
    explicit PhysicsFixture(engine::EngineConfig config = {}) : engine(std::move(config)) {
        engine::registerEngineTypes(engine.types());
        log = std::make_shared<engine::CaptureSink>();
        engine.log().addSink(log);
        engine.layers().setName(8, "Enemy");
        engine.layers().setName(9, "Obsticles");
        world = &engine::PhysicsWorld::install(engine);
    }

    // The position is set before the collider is added, since later moves reach ray casts only
    // after a sync. The object has no parent and no body yet, so it stays static until body is
    // called on it.
    engine::SceneObject& box(const std::string& name, glm::vec3 pos, glm::vec3 size = glm::vec3(1.0f),
                             bool trigger = false) {
        auto& o = engine.CreateObject(name);
        o.transform().localPosition = pos;
        auto& c = o.AddComponent<engine::BoxCollider>();
        c.size = size;
        c.isTrigger = trigger;
        return o;
    }

    engine::RigidBody& body(engine::SceneObject& o, engine::RigidBodyDef def = {}) {
        return o.AddComponent<engine::RigidBody>(def);
    }

    void run(int frames, float dt = 0.02f) {
        for (int i = 0; i < frames; ++i) engine.step(dt);
    }

    // Searching backwards from index 0 can match only at the start, so a prefix found later in a
    // text does not count.
    [[nodiscard]] int errorsStartingWith(const std::string& prefix) const {
        int n = 0;
        for (const auto& r : log->records())
            if (r.level == engine::LogLevel::Error && r.text.rfind(prefix, 0) == 0) ++n;
        return n;
    }

    // The member has the namespace's name, but a name before :: is looked up only among namespaces
    // and types, so engine::Collider still works in the tests.
    engine::Engine engine;
    std::shared_ptr<engine::CaptureSink> log;
    // Not owned here: only the address of what install returns is kept.
    engine::PhysicsWorld* world = nullptr;
};

}  // namespace physics_test
