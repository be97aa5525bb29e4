/*
 * Runs a table of JSON texts through the layer mask codec and checks which are accepted and which
 * bits they give once names are looked up in a small layer table. Each accepted mask is then
 * written out and read into a second mask, which must give the same bits.
 */
#include "engine/physics/layer_mask.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace {

engine::LayerTable table() {
    engine::LayerTable t;
    t.setName(9, "Enemy");
    t.setName(10, "Obsticles");
    return t;
}

TEST(LayerMask, ReadsBitsOrNamesAndResolvesNamesAgainstTheTable) {
    struct Case {
        const char* json;
        bool ok;
        uint32_t value;
        std::vector<std::string> unknown;
    };
    // A bare number is the bits themselves, so 9 is binary 1001, layers 0 and 3. Inside an array a
    // number is a layer index, so 3 adds 1 << 3 = 8.
    const std::vector<Case> cases = {
        {"9", true, 9u, {}},
        {R"(["Enemy", "Obsticles"])", true, (1u << 9) | (1u << 10), {}},
        {R"(["Enemy", 3])", true, (1u << 9) | (1u << 3), {}},
        {R"(["Enemy", "Lava"])", true, 1u << 9, {"Lava"}},
        {"[]", true, 0u, {}},
        {"-1", false, 0u, {}},
        {"[32]", false, 0u, {}},
        {R"([""])", false, 0u, {}},
        {R"("Enemy")", false, 0u, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        engine::LayerMask m;
        std::string err;
        ASSERT_EQ(engine::FieldCodec<engine::LayerMask>::read(nlohmann::json::parse(c.json), m, {}, err), c.ok) << err;
        if (!c.ok) continue;
        EXPECT_EQ(m.value(table()), c.value);
        EXPECT_EQ(m.unknownNames(table()), c.unknown);
        // What it writes reads back as the same mask.
        engine::LayerMask again;
        nlohmann::json written;
        engine::FieldCodec<engine::LayerMask>::write(m, written, {});
        ASSERT_TRUE(engine::FieldCodec<engine::LayerMask>::read(written, again, {}, err));
        EXPECT_EQ(again.value(table()), c.value);
    }
}

}  // namespace
