/*
 * Checks that a fixed-length array is read from JSON completely or not at all, and is written back
 * as the same list.
 */
#include "engine/core/array_codec.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace {

TEST(ArrayField, ReadsExactlyItsLengthAndKeepsTheValueOnError) {
    std::array<float, 3> v{1, 2, 3};
    std::string err;
    using Codec = engine::FieldCodec<std::array<float, 3>>;
    EXPECT_FALSE(Codec::read(nlohmann::json::parse("[4, 5]"), v, {}, err));
    // The first two numbers are valid, so a codec that stored elements as it read them would leave
    // 4 and 5 in v.
    EXPECT_FALSE(Codec::read(nlohmann::json::parse(R"([4, 5, "x"])"), v, {}, err));
    EXPECT_EQ(err, "[2]: expected a number");
    EXPECT_EQ(v, (std::array<float, 3>{1, 2, 3}));
    EXPECT_TRUE(Codec::read(nlohmann::json::parse("[4, 5, 6.5]"), v, {}, err));
    EXPECT_EQ(v, (std::array<float, 3>{4, 5, 6.5f}));
    nlohmann::json written;
    Codec::write(v, written, {});
    EXPECT_EQ(written, nlohmann::json::parse("[4, 5, 6.5]"));
}

}  // namespace
