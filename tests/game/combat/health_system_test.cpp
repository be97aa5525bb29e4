/*
 * Plays hits against a HealthSystem record and a slider on simulated frames, to fix what changes
 * at once and what waits for a tween. A test fills in currentHealth and damageRate, calls
 * UpdateHealth with a bar, a completion and a duration, then steps frames. The record takes its
 * final value inside the call, while the slider, its fill colour and the completion follow in
 * later frames. Checks placed before frames() therefore see the new health beside the old bar.
 */
#include "game/combat/health_system.h"

#include <gtest/gtest.h>

#include "tests/game/game_fixture.h"
#include "tests/support/glm_expect.h"

namespace {

const glm::vec4 kGreen{0, 1, 0, 1};
const glm::vec4 kYellow{1, 235.0f / 255.0f, 4.0f / 255.0f, 1};
const glm::vec4 kRed{1, 0, 0, 1};

class Health : public game_test::GameFixture {
protected:
    // Dereferences the lookup without a check, so it fits bars whose fill carries an image; the
    // layout without one calls FillImageOf directly and expects null.
    engine::ui::Image& fillOf(engine::ui::Slider& bar) { return *HealthSystem::FillImageOf(bar); }
};

TEST_F(Health, HitSubtractsAtOnceAndTheBarFollowsThenCompletes) {
    auto& bar = this->bar(object("Owner"), 100);
    HealthSystem h;
    h.totalHealth = h.currentHealth = 100;
    h.damageRate = 30;
    int completions = 0;
    h.UpdateHealth(
        &bar, [&] { ++completions; }, 0.2f);
    EXPECT_FLOAT_EQ(h.currentHealth, 70);  // final at once; only the bar lags
    EXPECT_FLOAT_EQ(bar.value(), 100);
    // At 60 frames a second the 0.2 s tween lasts 12 frames: six stop about halfway, and seven
    // more pass its end.
    frames(6);
    EXPECT_GT(bar.value(), 70);
    EXPECT_LT(bar.value(), 100);
    EXPECT_EQ(completions, 0);
    frames(7);
    EXPECT_FLOAT_EQ(bar.value(), 70);
    EXPECT_EQ(completions, 1);
    h.UpdateHealth();  // the plain form: no bar, no completion
    EXPECT_FLOAT_EQ(h.currentHealth, 40);
    EXPECT_FLOAT_EQ(bar.value(), 70);
}

// The final health decides the colour, from the first update on; thresholds are in plain units.
TEST_F(Health, FillTurnsYellowBelowFiftyAndRedBelowTen) {
    struct Case {
        float total, current, damage;
        glm::vec4 colour;
    };
    // 50.1 off 100 leaves 49.9 and turns yellow, while exactly 50 stays green. 50 left out of 1000
    // is green too, although that is 5 percent, and 20 - 30 = -10 is still red.
    const std::vector<Case> cases = {
        {100, 100, 50.1f, kYellow}, {100, 100, 90.1f, kRed}, {100, 100, 50, kGreen}, {1000, 60, 10, kGreen},
        {1000, 60, 10.1f, kYellow}, {100, 20, 30, kRed},     {100, 100, 0, kGreen},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.current - c.damage);
        auto& bar = this->bar(object("Owner"), c.total);
        HealthSystem h;
        h.totalHealth = c.total;
        h.currentHealth = c.current;
        h.damageRate = c.damage;
        h.UpdateHealth(&bar, {}, 0.4f);
        frames(1);
        test::expectNear(fillOf(bar).color, c.colour, 1e-6f);
        frames(30);
        test::expectNear(fillOf(bar).color, c.colour, 1e-6f);
    }
}

TEST_F(Health, FillIsFoundUnderEitherLayoutAndABarWithoutFillImageStillMoves) {
    struct Case {
        const char* layout;
        bool coloured;
    };
    for (const auto& c : std::vector<Case>{{"Fill Area", true}, {"Background/Fill Area", true}}) {
        SCOPED_TRACE(c.layout);
        auto& bar = this->bar(object("Owner"), 100, c.layout);
        HealthSystem h;
        h.currentHealth = 100;
        h.damageRate = 95;
        h.UpdateHealth(&bar, {}, 0.2f);
        frames(20);
        test::expectNear(fillOf(bar).color, kRed, 1e-6f);
    }
    // A "Fill Area" without an image: the other layout is not tried, nothing is coloured.
    auto& bar = this->bar(object("Owner"), 100, "Background/Fill Area");
    object("Fill Area", &bar.object());
    ASSERT_EQ(HealthSystem::FillImageOf(bar), nullptr);
    HealthSystem h;
    h.currentHealth = 100;
    h.damageRate = 95;
    h.UpdateHealth(&bar, {}, 0.2f);
    frames(20);
    EXPECT_FLOAT_EQ(bar.value(), 5);
    auto* other = bar.object().child("Background/Fill Area/Fill")->GetComponent<engine::ui::Image>();
    test::expectNear(other->color, kGreen, 1e-6f);
}

TEST_F(Health, TwoQuickHitsBothRunToTheirEndAndBothComplete) {
    auto& bar = this->bar(object("Owner"), 100);
    HealthSystem h;
    h.currentHealth = 100;
    int completions = 0;
    h.damageRate = 20;
    h.UpdateHealth(
        &bar, [&] { ++completions; }, 0.2f);
    // The second hit starts 0.05 s into the first tween, which still heads for 80 while the new
    // one heads for 60 and ends later.
    frames(3);
    h.damageRate = 20;
    h.UpdateHealth(
        &bar, [&] { ++completions; }, 0.2f);
    frames(30);
    EXPECT_FLOAT_EQ(h.currentHealth, 60);
    EXPECT_FLOAT_EQ(bar.value(), 60);  // the tween that ends last wrote last
    EXPECT_EQ(completions, 2);
}

TEST_F(Health, WithoutABarTheCompletionRunsAtOnce) {
    HealthSystem h;
    h.currentHealth = 5;
    bool done = false;
    // No damageRate is set here, so the default of 10 applies: 5 - 10 = -5, which is not held at
    // zero.
    h.UpdateHealth(
        nullptr, [&] { done = true; }, 0.2f);
    EXPECT_TRUE(done);
    EXPECT_FLOAT_EQ(h.currentHealth, -5);
}

// The record lives in its owner; a bar tween may outlive it and must not read it then.
TEST_F(Health, TweenOutlivingItsRecordStillMovesTheBarAndColoursNothing) {
    auto& bar = this->bar(object("Owner"), 100);
    auto h = std::make_unique<HealthSystem>();
    h->currentHealth = 100;
    h->damageRate = 95;
    h->UpdateHealth(&bar, {}, 0.2f);
    // Destroyed before a frame has run, so the fill still has its starting green when the tween
    // begins to move the bar.
    h.reset();
    frames(20);
    EXPECT_FLOAT_EQ(bar.value(), 5);
    test::expectNear(fillOf(bar).color, kGreen, 1e-6f);
}

}  // namespace
