/*
 * Checks that a bar drawn in the scene copies a slider's fill as width and its colour as mesh
 * colour. A health record tweens the slider, and the view reads it through a reference that may
 * outlive it.
 */
#include "game/combat/health_bar_view.h"

#include <gtest/gtest.h>

#include "engine/render/mesh_renderer.h"
#include "tests/game/game_fixture.h"

namespace {

using BarView = game_test::GameFixture;

TEST_F(BarView, FollowsTheBarsFillAndColourFromItsLeftEnd) {
    auto& enemy = object("Enemy");
    auto& slider = bar(enemy, 100);
    auto& shown = object("Bar View", &enemy, {0, 2, 0});
    auto& mesh = shown.AddComponent<engine::render::MeshRenderer>();
    auto& view = shown.AddComponent<HealthBarView>();
    view.bar = slider.ref<engine::ui::Slider>();
    view.width = 1.2f;
    frames(1);
    EXPECT_FLOAT_EQ(shown.transform().localScale.x, 1.2f);
    EXPECT_FLOAT_EQ(shown.transform().localPosition.x, 0.0f);

    HealthSystem health;
    health.totalHealth = health.currentHealth = 100;
    // Takes 60 of 100, so the fill ends at 0.4.
    health.damageRate = 60;
    health.UpdateHealth(&slider, nullptr, 0.2f);
    seconds(0.3f);
    EXPECT_FLOAT_EQ(shown.transform().localScale.x, 1.2f * 0.4f);
    // The width is 0.48 and the centre -0.36, so the left end is -0.36 - 0.24 = -0.6, as with a
    // full bar.
    EXPECT_FLOAT_EQ(shown.transform().localPosition.x, -1.2f * 0.6f / 2.0f);  // the left end stays
    EXPECT_EQ(mesh.color, glm::vec4(1, 235.0f / 255.0f, 4.0f / 255.0f, 1));

    engine.DestroyImmediate(slider.object());  // the enemy's bar gone: the view stays as it was
    frames(1);
    EXPECT_FLOAT_EQ(shown.transform().localScale.x, 1.2f * 0.4f);
}

}  // namespace
