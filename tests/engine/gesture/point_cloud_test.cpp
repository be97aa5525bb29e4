#include "engine/gesture/point_cloud.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/gesture/resample.h"

namespace engine::gesture {
namespace {

TEST(ResamplePath, SpacesPointsEvenlyAlongTheStrokesWithoutThePenUpJump) {
    // Two strokes of length 100 and 55, far apart: 31 equal steps of 5 along 155 units.
    const Figure figure = {{{0, 0}, {100, 0}}, {{1000, 500}, {1000, 555}}};
    ResampledPath path;
    ASSERT_TRUE(ResamplePath(figure, path));
    EXPECT_DOUBLE_EQ(path.x[0], 0.0);
    EXPECT_NEAR(path.x[20], 100.0, 1e-9);
    EXPECT_EQ(path.stroke[20], 0);
    EXPECT_NEAR(path.y[21], 505.0, 1e-9);  // 5 units into the second stroke
    EXPECT_EQ(path.stroke[21], 1);
    EXPECT_NEAR(path.y[31], 555.0, 1e-9);
    for (int i = 1; i < kCloudSize; ++i) {
        if (path.stroke[i] != path.stroke[i - 1]) continue;
        EXPECT_NEAR(std::hypot(path.x[i] - path.x[i - 1], path.y[i] - path.y[i - 1]), 5.0, 1e-9) << i;
    }
}

TEST(ResamplePath, SkipsNonFinitePointsAndEmptyStrokes) {
    const float nan = std::nanf("");
    const Figure figure = {{}, {{nan, 1}}, {{0, 0}, {nan, nan}, {0, 31}}};
    ResampledPath path;
    ASSERT_TRUE(ResamplePath(figure, path));
    for (int i = 0; i < kCloudSize; ++i) {
        EXPECT_NEAR(path.y[i], i, 1e-9);
        EXPECT_EQ(path.stroke[i], 0);
    }
    EXPECT_FALSE(ResamplePath({{{nan, nan}}, {{3, 3}, {3, 3}}}, path));
}

TEST(PointCloud, IsCentredAndScaledToItsLargerSide) {
    const auto cloud = PointCloud::FromFigure({{{10, 10}, {410, 10}, {410, 110}}});
    ASSERT_TRUE(cloud);
    float minX = 1, maxX = -1, minY = 1, maxY = -1, sumX = 0, sumY = 0;
    for (int i = 0; i < kCloudSize; ++i) {
        minX = std::min(minX, cloud->x(i));
        maxX = std::max(maxX, cloud->x(i));
        minY = std::min(minY, cloud->y(i));
        maxY = std::max(maxY, cloud->y(i));
        sumX += cloud->x(i);
        sumY += cloud->y(i);
    }
    EXPECT_NEAR(maxX - minX, 1.0f, 1e-6f);
    EXPECT_NEAR(maxY - minY, 0.25f, 1e-6f);
    EXPECT_NEAR(sumX, 0.0f, 1e-5f);
    EXPECT_NEAR(sumY, 0.0f, 1e-5f);
}

TEST(PointCloud, TurningAnglesSeeCornersNotDirection) {
    // An L: straight on everywhere but at the corner, where the stroke turns by a right angle
    // (1/2) in all, over the samples next to it. Drawn the other way round, the same angles come
    // in the reverse order.
    const Figure ell = {{{0, 0}, {0, 155}, {155, 155}}};
    const Figure back = {{{155, 155}, {0, 155}, {0, 0}}};
    const auto a = PointCloud::FromFigure(ell);
    const auto b = PointCloud::FromFigure(back);
    ASSERT_TRUE(a && b);
    float turned = 0.0f;
    for (int i = 0; i < kCloudSize; ++i) {
        if (i != 15 && i != 16) {
            EXPECT_NEAR(a->angle(i), 0.0f, 1e-6f) << i;
        }
        EXPECT_NEAR(a->angle(i), b->angle(kCloudSize - 1 - i), 1e-6f) << i;
        turned += a->angle(i);
    }
    EXPECT_NEAR(turned, 0.5f, 0.01f);
    // The ends of strokes, and the joins between two strokes, count as straight on.
    const auto cross = PointCloud::FromFigure({{{0, 0}, {100, 100}}, {{100, 0}, {0, 100}}});
    ASSERT_TRUE(cross);
    for (int i = 0; i < kCloudSize; ++i) EXPECT_NEAR(cross->angle(i), 0.0f, 1e-6f) << i;
}

}  // namespace
}  // namespace engine::gesture
