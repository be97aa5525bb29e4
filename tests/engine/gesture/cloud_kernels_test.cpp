#include "engine/gesture/detail/cloud_kernels.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "engine/gesture/figure_synth.h"

namespace engine::gesture::detail {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

std::vector<PointCloud> Scribbles(int count) {
    std::vector<PointCloud> clouds;
    for (int i = 0; i < count; ++i) clouds.push_back(*PointCloud::FromFigure(ToFigure(SynthesizeScribble(300 + i))));
    return clouds;
}

// Bit for bit the scalar results: distances exact and cut short part way, and code sums of 40
// templates side by side (two full batches and a partial one, rows padded).
void ExpectSameAsScalar(const CloudKernels& vector) {
    SCOPED_TRACE(vector.name);
    const CloudKernels& scalar = ScalarKernels();
    const std::vector<PointCloud> clouds = Scribbles(24);
    for (size_t a = 0; a < clouds.size(); ++a) {
        for (size_t b = 0; b < clouds.size(); ++b) {
            const float exact = scalar.distance(clouds[a], clouds[b], kInf, nullptr);
            EXPECT_EQ(vector.distance(clouds[a], clouds[b], kInf, nullptr), exact) << a << " " << b;
            // Cut short part way, with and without floors.
            float floors[kCloudSize];
            for (int i = 0; i < kCloudSize; ++i) floors[i] = 0.01f * static_cast<float>(i % 5);
            for (const float* f : {static_cast<const float*>(nullptr), static_cast<const float*>(floors)}) {
                EXPECT_EQ(vector.distance(clouds[a], clouds[b], exact * 0.4f, f),
                          scalar.distance(clouds[a], clouds[b], exact * 0.4f, f))
                    << a << " " << b;
            }
        }
    }
    constexpr int kTemplates = 40, kStride = 48;
    std::vector<std::uint8_t> side(kCloudSize * kStride);
    std::array<const std::uint8_t*, kCloudSize> rows;
    for (int i = 0; i < kCloudSize; ++i) {
        for (int t = 0; t < kStride; ++t) side[i * kStride + t] = static_cast<std::uint8_t>((i * 37 + t * 101) % 256);
        rows[i] = side.data() + i * kStride;
    }
    std::uint32_t fromScalar[kTemplates], fromVector[kTemplates];
    scalar.codeSums(rows, kTemplates, fromScalar);
    vector.codeSums(rows, kTemplates, fromVector);
    for (int t = 0; t < kTemplates; ++t) EXPECT_EQ(fromVector[t], fromScalar[t]) << t;
}

TEST(CloudKernels, EveryVectorFormGivesTheScalarResults) {
    const std::vector<const CloudKernels*> forms = VectorKernels();
    if (forms.empty()) GTEST_SKIP() << "no vector kernels in this build or processor; the scalar ones run everywhere";
    EXPECT_EQ(&ActiveKernels(), forms.front());
    for (const CloudKernels* vector : forms) ExpectSameAsScalar(*vector);
}

TEST(CloudKernels, DistanceIsZeroForItselfAndPaysForUncoveredTemplatePoints) {
    const PointCloud line = *PointCloud::FromFigure({{{0, 0}, {100, 0}}});
    const PointCloud ell = *PointCloud::FromFigure({{{0, 0}, {100, 0}, {100, 100}}});
    std::vector<const CloudKernels*> forms = VectorKernels();
    forms.push_back(&ScalarKernels());
    for (const CloudKernels* k : forms) {
        EXPECT_EQ(k->distance(ell, ell, kInf, nullptr), 0.0f) << k->name;
        // A line against an L: the L's second leg is nearest to no point of the line and costs.
        EXPECT_GT(k->distance(line, ell, kInf, nullptr), 3.0f) << k->name;
    }
}

}  // namespace
}  // namespace engine::gesture::detail
