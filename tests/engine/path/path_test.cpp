/*
 * Checks the geometry of spline paths, measured by arc length, and the follower that moves an
 * object along them. The fixture puts a path on one object and a follower on another. A test sets
 * the points, binds the path, sets speed and follow, then steps the engine and reads the distance
 * and transform that result. The shape suite needs no stepping and builds an engine of its own for
 * each case.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/engine.h"
#include "engine/path/path_follower.h"
#include "engine/path/spline_path.h"
#include "tests/support/glm_expect.h"

namespace engine {
namespace {

void expectNear(const glm::vec3& a, const glm::vec3& b, float tol = 1e-3f) { test::expectNear<3>(a, b, tol); }

// Spaces n points evenly round the y axis without repeating the first, so the path must be marked
// closed to join the last point to it.
std::vector<glm::vec3> circle(int n, float radius) {
    std::vector<glm::vec3> pts;
    for (int i = 0; i < n; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(n);
        pts.push_back({radius * std::cos(a), 0.0f, radius * std::sin(a)});
    }
    return pts;
}

class PathTest : public ::testing::Test {
protected:
    Engine engine;
    SceneObject& level = engine.CreateObject("Path");
    SplinePath& path = level.AddComponent<SplinePath>();
    SceneObject& player = engine.CreateObject("Player");
    PathFollower& follower = player.AddComponent<PathFollower>();

    void run(float seconds, float dt = 0.1f) {
        // The slack absorbs the rounding error of adding dt repeatedly; without it, 3 s in steps
        // of 0.1 could take 31 steps instead of 30.
        for (float t = 0.0f; t < seconds - 1e-4f; t += dt) engine.step(dt);
    }
};

TEST_F(PathTest, FollowerCoversSpeedTimesTimeAndFacesAhead) {
    path.points = {{0, 0, 0}, {10, 0, 0}};
    follower.SetPath(path);
    follower.speed = 2.0f;
    follower.follow = true;
    run(3.0f);
    EXPECT_NEAR(follower.distance, 6.0f, 1e-3f);
    expectNear(player.transform().position(), {6, 0, 0});
    expectNear(player.transform().forward(), {1, 0, 0});
}

struct ShapeCase {
    const char* name;
    std::vector<glm::vec3> points;
    bool closed;
    float length;     // expected
    // An absolute margin in path units, not a fraction: the circle's 0.2 accepts about 31.22 to
    // 31.62.
    float tolerance;  // of the length
};

class PathShapes : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(PathShapes, ArcLengthAndControlPoints) {
    const ShapeCase& c = GetParam();
    Engine engine;
    auto& path = engine.CreateObject("Path").AddComponent<SplinePath>();
    path.points = c.points;
    path.closed = c.closed;
    EXPECT_NEAR(path.length(), c.length, c.tolerance);
    // The curve passes through every control point, in order.
    float last = -1.0f;
    for (size_t i = 0; i < c.points.size(); ++i) {
        // Goes from point to distance and back to a point, so the two lookups must agree. The
        // distances must also rise strictly, which on a closed path requires the first point to
        // resolve to the start rather than to the same place at full length.
        const float d = path.closestDistance(c.points[i]);
        expectNear(path.pointAt(d), c.points[i], 0.05f);
        if (i > 0) {
            EXPECT_GT(d, last);
        }
        last = d;
    }
    // A distance before the start wraps round from the end on a closed path and is held at the
    // first point on an open one.
    expectNear(path.pointAt(-5.0f), c.closed ? path.pointAt(path.length() - 5.0f) : c.points.front(), 1e-3f);
    EXPECT_NEAR(glm::length(path.tangentAt(path.length() * 0.3f)), 1.0f, 1e-4f);
}

// Circle expects 2 * pi * 5 = 31.4159. The straight legs of Bend add up to 20 and a smooth curve
// through its points is longer, hence 21 with a wide margin.
INSTANTIATE_TEST_SUITE_P(Shapes, PathShapes,
                         ::testing::Values(ShapeCase{"Line", {{0, 0, 0}, {3, 4, 0}}, false, 5.0f, 1e-3f},
                                           ShapeCase{
                                               "Polyline", {{0, 0, 0}, {0, 0, 10}, {0, 0, 20}}, false, 20.0f, 1e-3f},
                                           ShapeCase{"Circle", circle(12, 5.0f), true, 31.4159f, 0.2f},
                                           ShapeCase{"Bend", {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}}, false, 21.0f, 2.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PathTest, EndOfThePathStopsTheFollowerOnce) {
    path.points = {{0, 0, 0}, {5, 0, 0}, {10, 0, 0}};
    follower.SetPath(path);
    follower.speed = 4.0f;
    follower.follow = true;
    int ends = 0;
    (void)follower.reachedEnd.subscribe([&] { ++ends; });
    // At 4 units per second the end is reached after 2.5 s; the remaining steps show that the
    // event is not raised again.
    run(5.0f);
    EXPECT_FALSE(follower.follow);
    EXPECT_NEAR(follower.distance, 10.0f, 1e-3f);
    expectNear(player.transform().position(), {10, 0, 0});
    EXPECT_EQ(ends, 1);
}

TEST_F(PathTest, LoopStartsOverAndClosedPathsGoRound) {
    path.points = {{0, 0, 0}, {10, 0, 0}};
    follower.SetPath(path);
    follower.atEnd = PathEnd::Loop;
    follower.speed = 4.0f;
    follower.follow = true;
    run(3.0f);  // 12 units on a 10-unit path
    EXPECT_TRUE(follower.follow);
    // The overshoot is carried into the next lap: 12 - 10 = 2, not a restart from 0.
    EXPECT_NEAR(follower.distance, 2.0f, 1e-3f);

    path.points = circle(8, 3.0f);
    path.closed = true;
    // Stop has no effect on a closed path, which has no end, so follow stays on below.
    follower.atEnd = PathEnd::Stop;
    // Read only after points and closed are set, since both determine the length.
    const float len = path.length();
    follower.SetDistance(0.0f);
    follower.speed = len;  // once round per second
    run(2.5f);
    EXPECT_TRUE(follower.follow);
    // 2.5 s at one lap per second is two full laps and half of a third.
    EXPECT_NEAR(follower.distance, len * 0.5f, 1e-2f);
}

TEST_F(PathTest, DisabledFollowerAndTimeScaleZeroHoldStill) {
    path.points = {{0, 0, 0}, {10, 0, 0}};
    follower.SetPath(path);
    follower.speed = 1.0f;
    follower.follow = true;
    follower.setEnabled(false);
    run(1.0f);
    EXPECT_FLOAT_EQ(follower.distance, 0.0f);
    follower.setEnabled(true);
    engine.setTimeScale(0.0f);
    run(1.0f);
    EXPECT_FLOAT_EQ(follower.distance, 0.0f);
    engine.setTimeScale(1.0f);
    run(1.0f);
    // Time spent disabled or frozen is not made up: after three runs of 1 s the distance is 1, not
    // 3.
    EXPECT_NEAR(follower.distance, 1.0f, 1e-3f);
}

TEST_F(PathTest, LocalPointsMoveWithThePathObject) {
    path.points = {{0, 0, 0}, {0, 0, 10}};
    level.transform().localPosition = {5, 0, 0};
    // Points are local to the path's object by default, so its offset of 5 in x is added; in world
    // space, below, the object's position no longer matters.
    expectNear(path.pointAt(10.0f), {5, 0, 10});
    path.space = PathSpace::World;
    expectNear(path.pointAt(10.0f), {0, 0, 10});
}

TEST_F(PathTest, PathWithoutExtentIsSafe) {
    // The fixture's path has no points yet. Its length is then 0, lookups fall back to the
    // object's position, and a follower switches itself off instead of running on.
    EXPECT_FLOAT_EQ(path.length(), 0.0f);
    expectNear(path.pointAt(3.0f), level.transform().position());
    follower.SetPath(path);
    follower.follow = true;
    run(0.5f);
    EXPECT_FALSE(follower.follow);
}

}  // namespace
}  // namespace engine
