#pragma once
// Component-wise near-equality of GLM vectors, with the failing component named by GoogleTest.

#include <gtest/gtest.h>

#include <glm/glm.hpp>

namespace test {

template <int N>
void expectNear(const glm::vec<N, float, glm::defaultp>& got, const glm::vec<N, float, glm::defaultp>& want,
                float tol = 1e-3f) {
    for (int i = 0; i < N; ++i) EXPECT_NEAR(got[i], want[i], tol) << "component " << i;
}

}  // namespace test
