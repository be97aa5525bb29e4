/*
 * Checks how the project's "spriteSets" object becomes sets of inline sprites, and what is logged
 * when it is malformed. Both tests hand parsed JSON and a log with a CaptureSink to
 * readSpriteSets, then compare the returned sets and the captured records. Good input is read back
 * through findSprite and must log nothing, while each faulty row must give no sets and exactly one
 * message.
 */
#include "engine/render/sprite_set.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"

namespace engine::render {
namespace {

TEST(SpriteSets, ReadFromTheProject) {
    Log log;
    auto sink = std::make_shared<CaptureSink>();
    log.addSink(sink);
    const auto sets = readSpriteSets(nlohmann::json::parse(R"({"spriteSets": {
        "": [{"shape": "disc", "color": [1, 0.5, 0, 1], "size": 0.84}, {}],
        "gems": []}})"),
                                     log);
    EXPECT_TRUE(sink->records().empty());
    ASSERT_EQ(sets.size(), 2u);
    const InlineSprite* coin = findSprite(sets, "", 0);
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->color, glm::vec4(1, 0.5f, 0, 1));
    EXPECT_FLOAT_EQ(coin->size, 0.84f);
    ASSERT_NE(findSprite(sets, "", 1), nullptr);  // every key has a default
    EXPECT_EQ(findSprite(sets, "", 1)->color, glm::vec4(1.0f));
    // The list holds two sprites, so 0 and 1 are its valid indices; 2 is one past the end and -1
    // lies before the start, and both must give null.
    for (int index : {2, -1}) EXPECT_EQ(findSprite(sets, "", index), nullptr) << index;
    // An empty set and an undeclared one give the same answer, null.
    EXPECT_EQ(findSprite(sets, "gems", 0), nullptr);
    EXPECT_EQ(findSprite(sets, "coins", 0), nullptr);
    EXPECT_TRUE(readSpriteSets(nlohmann::json::object(), log).empty());
}

TEST(SpriteSets, AMalformedSetIsReportedAndLeftOutWhole) {
    struct Case {
        const char* sets;
        const char* message;
    };
    const std::vector<Case> cases = {
        {R"([1])", "Render: project \"spriteSets\" must be an object of sprite lists; no sprites drawn"},
        {R"({"a": {}})", "Render: sprite set \"a\": expected a list of sprites; the set is left out"},
        {R"({"a": [{}, 3]})", "Render: sprite set \"a\": sprite 1: expected an object; the set is left out"},
        {R"({"a": [{"shape": "star"}]})",
         "Render: sprite set \"a\": sprite 0: \"shape\" must be \"disc\"; the set is left out"},
        {R"({"a": [{"color": [1, 1, 1]}]})",
         "Render: sprite set \"a\": sprite 0: \"color\" must be [r, g, b, a]; the set is left out"},
        {R"({"a": [{"color": [1, 1, 2, 1]}]})",
         "Render: sprite set \"a\": sprite 0: \"color\" must be [r, g, b, a] of numbers from 0 to 1; the set is left "
         "out"},
        {R"({"a": [{"size": 0}]})",
         "Render: sprite set \"a\": sprite 0: \"size\" must be a number above 0, at most 4; the set is left out"},
        {R"({"a": [{"colour": [1, 1, 1, 1]}]})",
         "Render: sprite set \"a\": sprite 0: unknown key \"colour\"; the set is left out"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sets);
        Log log;
        // Each row gets its own log and sink, so the comparison below sees this row's message
        // alone.
        auto sink = std::make_shared<CaptureSink>();
        log.addSink(sink);
        const auto project = nlohmann::json::parse(std::string(R"({"spriteSets": )") + c.sets + "}");
        // In the row with [{}, 3] the first sprite is good, so an empty result shows that one bad
        // sprite drops its whole set.
        EXPECT_TRUE(readSpriteSets(project, log).empty());
        EXPECT_EQ(sink->texts(), std::vector<std::string>{c.message});
    }
}

}  // namespace
}  // namespace engine::render
