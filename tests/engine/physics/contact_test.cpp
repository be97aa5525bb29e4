#include <filesystem>
#include <fstream>

#include "physics_fixture.h"
#include "tests/support/temp_dir.h"

namespace physics_test {
namespace {

class Contacts : public PhysicsFixture {};

// A kinematic box walks along x through a trigger volume at the origin, one step per frame.
TEST_F(Contacts, KinematicBodyThroughTriggerRaisesOneEnterOnEachSide) {
    auto& gate = box("Gate", {0, 0, 0}, {1, 4, 4}, true);
    auto& gateLog = gate.AddComponent<ContactLog>();
    auto& walker = box("Walker", {-5, 0, 0});
    body(walker, {.isKinematic = true});
    auto& walkerLog = walker.AddComponent<ContactLog>();

    auto walkTo = [&](float to) {
        const float from = walker.transform().localPosition.x;
        const int n = 50;
        for (int i = 1; i <= n; ++i) {
            walker.transform().localPosition.x = from + (to - from) * float(i) / n;
            run(1);
        }
    };
    walkTo(5.0f);
    EXPECT_EQ(gateLog.triggers, std::vector<std::string>{"Walker"});
    EXPECT_EQ(walkerLog.triggers, std::vector<std::string>{"Gate"});
    EXPECT_TRUE(gateLog.collisions.empty());

    // The contact ended; crossing again is a new contact.
    walkTo(-5.0f);
    EXPECT_EQ(gateLog.triggers.size(), 2u);
    EXPECT_EQ(walkerLog.triggers.size(), 2u);
}

TEST_F(Contacts, NeedAtLeastOneBody) {
    auto& gate = box("Gate", {0, 0, 0}, {2, 2, 2}, true);
    auto& gateLog = gate.AddComponent<ContactLog>();
    auto& wall = box("Wall", {5, 0, 0});
    run(1);
    wall.transform().localPosition = {0, 0, 0};  // a static collider moved into the trigger
    run(3);
    EXPECT_TRUE(gateLog.triggers.empty());
}

TEST_F(Contacts, FallingBodyRaisesOneCollisionWithThePoint) {
    auto& floor = box("Floor", {0, -0.5f, 0}, {20, 1, 20});
    auto& floorLog = floor.AddComponent<ContactLog>();
    auto& ball = engine.CreateObject("Ball");
    ball.transform().localPosition = {0, 2, 0};
    ball.AddComponent<engine::SphereCollider>().radius = 0.5f;
    auto& rb = body(ball);
    auto& ballLog = ball.AddComponent<ContactLog>();
    run(100);  // two seconds: lands and comes to rest

    ASSERT_EQ(ballLog.collisions, std::vector<std::string>{"Floor"});
    EXPECT_EQ(floorLog.collisions, std::vector<std::string>{"Ball"});
    const engine::Collision& onBall = ballLog.details[0];
    EXPECT_EQ(onBall.rigidbody, nullptr);  // the floor is static
    EXPECT_NEAR(onBall.contact.point.y, 0.0f, 0.1f);
    EXPECT_NEAR(onBall.contact.normal.y, 1.0f, 1e-3);  // from the floor towards the ball
    EXPECT_GT(onBall.relativeVelocity.y, 1.0f);        // the ball was falling onto the floor
    const engine::Collision& onFloor = floorLog.details[0];
    EXPECT_EQ(onFloor.rigidbody, &rb);
    EXPECT_NEAR(onFloor.contact.normal.y, -1.0f, 1e-3);
    EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.05f);
    EXPECT_TRUE(floorLog.triggers.empty());
}

TEST_F(Contacts, LayerTableFromTheProjectFile) {
    test::TempDir dir{"spellwalk-physics"};
    dir.write("project.json", R"({"layers": {"8": "Enemy", "9": "Ghost"},
        "physics": {"ignore": [["Enemy", "Ghost"], ["Enemy", "Nowhere"]]}})");
    engine::EngineConfig config;
    config.assetsDir = dir.path();
    engine::Engine e(config);
    auto capture = std::make_shared<engine::CaptureSink>();
    e.log().addSink(capture);
    auto& w = engine::PhysicsWorld::install(e);

    EXPECT_FALSE(w.layersCollide(8, 9));
    EXPECT_TRUE(w.layersCollide(8, 8));
    EXPECT_TRUE(w.layersCollide(0, 9));
    EXPECT_EQ(capture->count(R"(Physics: project "physics"."ignore" entry ["Enemy","Nowhere"] names an unknown layer)"),
              1);

    // A ghost falls through an enemy floor but lands on a default one below it.
    struct Case {
        int ghostLayer;
        float restingY;
    };
    for (const Case c : {Case{9, -4.5f}, Case{0, 0.5f}}) {
        SCOPED_TRACE(c.ghostLayer);
        auto& floor = e.CreateObject("EnemyFloor");
        floor.setLayer(8);
        floor.transform().localPosition = {0, -0.5f, 0};
        floor.AddComponent<engine::BoxCollider>().size = {10, 1, 10};
        auto& low = e.CreateObject("LowFloor");
        low.transform().localPosition = {0, -5.5f, 0};
        low.AddComponent<engine::BoxCollider>().size = {10, 1, 10};
        auto& ghost = e.CreateObject("Ghost");
        ghost.setLayer(c.ghostLayer);
        ghost.transform().localPosition = {0, 1, 0};
        ghost.AddComponent<engine::BoxCollider>();
        ghost.AddComponent<engine::RigidBody>();
        for (int i = 0; i < 150; ++i) e.step(0.02f);
        EXPECT_NEAR(ghost.transform().position().y, c.restingY, 0.05f);
        e.DestroyImmediate(floor);
        e.DestroyImmediate(low);
        e.DestroyImmediate(ghost);
    }
}

// A limb inside its creature's capsule: solid parts of one object tree that the solver never moves
// (a static collider, a kinematic body) never meet; anything else that overlaps does.
TEST_F(Contacts, HeldPartsOfOneTreeNeverMeet) {
    struct Case {
        const char* limb;
        bool underCapsule;
        bool kinematic;
        bool meets;
    };
    for (const Case c : {Case{"kinematic limb under the capsule", true, true, false},
                         Case{"dynamic limb under the capsule", true, false, true},
                         Case{"kinematic body beside the capsule", false, true, true}}) {
        SCOPED_TRACE(c.limb);
        auto& capsule = box("Capsule", {0, 0, 0}, {1, 2, 1});
        auto& capsuleLog = capsule.AddComponent<ContactLog>();
        auto& limb = box("Limb", {0, 0.5f, 0}, glm::vec3(0.4f));
        if (c.underCapsule) limb.SetParent(&capsule, true);
        body(limb, {.isKinematic = c.kinematic, .useGravity = false});
        auto& limbLog = limb.AddComponent<ContactLog>();
        run(3);
        EXPECT_EQ(!limbLog.collisions.empty(), c.meets);
        EXPECT_EQ(!capsuleLog.collisions.empty(), c.meets);
        engine.DestroyImmediate(limb);
        engine.DestroyImmediate(capsule);
    }

    // The pair is decided again when the limb leaves the tree, or is let go by its creature.
    for (const bool letGo : {false, true}) {
        SCOPED_TRACE(letGo ? "made dynamic" : "taken out of the tree");
        auto& capsule = box("Capsule", {0, 0, 0}, {1, 2, 1});
        auto& limb = box("Limb", {0, 0.5f, 0}, glm::vec3(0.4f));
        limb.SetParent(&capsule, true);
        auto& rb = body(limb, {.isKinematic = true, .useGravity = false});
        auto& limbLog = limb.AddComponent<ContactLog>();
        run(3);
        ASSERT_TRUE(limbLog.collisions.empty());
        if (letGo)
            rb.isKinematic = false;
        else
            limb.SetParent(nullptr, true);
        run(3);
        EXPECT_EQ(limbLog.collisions, std::vector<std::string>{"Capsule"});
        engine.DestroyImmediate(limb);
        engine.DestroyImmediate(capsule);
    }
}

TEST_F(Contacts, HandlersMayRemoveWhatTheyTouch) {
    // A projectile-like body that removes itself and the target on its first contact.
    struct Breaker : engine::Component {
        void OnCollisionEnter(const engine::Collision& c) override {
            engine().DestroyImmediate(*c.object);
            engine().DestroyImmediate(object());
        }
    };
    box("Target", {0, 0, 0});
    auto& shot = box("Shot", {0, 3, 0});
    body(shot);
    shot.AddComponent<Breaker>();
    run(60);
    EXPECT_EQ(engine.Find("Target"), nullptr);
    EXPECT_EQ(engine.Find("Shot"), nullptr);
    EXPECT_EQ(world->colliderCount(), 0u);
    EXPECT_EQ(world->bodyCount(), 0u);
}

}  // namespace
}  // namespace physics_test
