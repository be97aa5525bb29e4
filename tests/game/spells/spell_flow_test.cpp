/*
 * Plays whole fights from drawn figure to opened path: synthetic pointer strokes go to the drawing
 * surface, recognition reaches the gesture handler, the selector turns the result into a spell,
 * and the shooter and the platform carry out the consequences. The tests touch the chain at its
 * two ends, drawing at the start and reading log, health and platform state at the finish, so a
 * break in any link between them shows up here. The scene is loaded from text, with its references
 * given as object paths, so renaming or moving an object in it means changing those paths as well.
 */
#include <gtest/gtest.h>

#include "engine/gesture/drawing_surface.h"
#include "engine/gesture/figure_playback.h"
#include "engine/gesture/figure_synth.h"
#include "engine/gesture/gesture_library.h"
#include "engine/gesture/pattern_set.h"
#include "engine/input/script_input_player.h"
#include "engine/path/path_follower.h"
#include "engine/ui/text.h"
#include "game/level/box_obsticle.h"
#include "game/spells/example_gesture_handler.h"
#include "game/spells/pattern_extension.h"
#include "game/spells/shoot_controller.h"
#include "tests/game/game_fixture.h"

namespace {

// One platform of a level, as a scene file: the player (walker, shooter, camera, the hands with
// the selector) stands in the platform's stopper; the platform holds a shielded enemy off to the
// right and boxes straight ahead; the interface has the drawing surface with the dispatcher bound
// to its recognition event, the previews and the spell icons.
constexpr const char* kScene = R"({"objects": [
  {"name": "GameManager", "components": [{"type": "GameManager", "player": "/Player", "levelManager": "/Level"}]},
  {"name": "Player", "layer": "Player", "position": [0, 0, -3],
   "components": [
     {"type": "BoxCollider"}, {"type": "RigidBody", "isKinematic": true}, {"type": "PathFollower"},
     {"type": "playerController"}, {"type": "Animator", "controller": "Triggers"},
     {"type": "AudioSource", "playOnAwake": false},
     {"type": "shootController", "mask": ["Enemy", "Obsticles", "PatternObsticles"],
      "maskPatternObsticle": ["PatternObsticles"], "audioSwipePos": "swipe"}],
   "children": [
     {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, 3],
      "components": [{"type": "Camera"}]},
     {"name": "Hands", "components": [
        {"type": "Animator", "controller": "Triggers"},
        {"type": "PatternExtension", "detector": "/Canvas/Gestures", "btnResetCoolDown": "/Canvas/Reset",
         "Spells": ["/Canvas/Icons/Lighting", "/Canvas/Icons/Fire"],
         "OriginalHands": "/Player/Hands/Model", "hands": "/Player/Pivot", "sphere": "/Player/Sphere"}],
      "children": [{"name": "Model"}]},
     {"name": "Pivot", "children": [{"name": "Turned"}]},
     {"name": "Sphere"}]},
  {"name": "VfxCore", "tag": "VfxCore", "components": [{"type": "vfx_core"}]},
  {"name": "Level", "components": [{"type": "LevelManager"}], "children": [
    {"name": "Platform", "components": [{"type": "platformManager", "enemies": "/Level/Platform/Enemies",
                                         "obsticles": "/Level/Platform/Obstacles",
                                         "PatternSpecifice": "/Level/Platform/Patterns"}],
     "children": [
       {"name": "Stopper", "tag": "Stopper", "position": [0, 0, -3],
        "components": [{"type": "BoxCollider", "isTrigger": true, "size": [3, 3, 3]}]},
       {"name": "Obstacles"},
       {"name": "Enemies", "children": [
         {"name": "Knight", "layer": "Enemy", "position": [4, 0, 10],
          "components": [
            {"type": "BoxCollider"},
            {"type": "EnemyShielded", "healthSystem": {"totalHealth": 100}, "objShield": "/Level/Platform/Enemies/Knight/Shield",
             "sld_Power": "/Level/Platform/Enemies/Knight/Bar"}],
          "children": [
            {"name": "HitPoint", "position": [0, 0.25, 0]},
            {"name": "Shield"},
            {"name": "Bar", "components": [{"type": "Slider", "maxValue": 100, "value": 100}],
             "children": [{"name": "Fill Area", "children": [{"name": "Fill", "components": [{"type": "Image"}]}]}]},
            {"name": "Model", "components": [{"type": "Animator", "controller": "Triggers"}, {"type": "EnemyRagdoll"}]}]}]},
       {"name": "Patterns", "children": [
         {"name": "Boxes", "layer": "PatternObsticles", "position": [0, 0, 6],
          "components": [{"type": "BoxCollider", "size": [2, 2, 1]}, {"type": "BoxObsticle"}],
          "children": [{"name": "Sign", "components": [{"type": "PatternPreview", "patternId": "Custom_Box"}]}]}]}]}]},
  {"name": "Canvas", "components": [{"type": "Canvas", "scaleMode": "ConstantPixelSize"}], "children": [
    {"name": "Gestures", "components": [
       {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
       {"type": "DrawingSurface", "onRecognize": [{"target": "/Canvas/Gestures", "component": "ExampleGestureHandler"}]},
       {"type": "ExampleGestureHandler", "textResult": "/Canvas/Result", "referenceRoot": "/Canvas/References",
        "custom": true}]},
    {"name": "Result", "layer": "UI", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
    {"name": "References", "children": [
      {"name": "Lighting", "components": [{"type": "RectTransform"}, {"type": "PatternPreview", "patternId": "Lighting"}]},
      {"name": "Fire", "components": [{"type": "RectTransform"}, {"type": "PatternPreview", "patternId": "Fire"}]}]},
    {"name": "Icons", "children": [
      {"name": "Lighting", "layer": "UI", "components": [{"type": "RectTransform", "anchoredPosition": [-400, 300]},
                                                        {"type": "Image"}],
       "children": [{"name": "loadingImage", "components": [{"type": "Image"}]}]},
      {"name": "Fire", "layer": "UI", "components": [{"type": "RectTransform", "anchoredPosition": [-300, 300]},
                                                    {"type": "Image"}],
       "children": [{"name": "loadingImage", "components": [{"type": "Image"}]}]}]},
    {"name": "Reset", "layer": "UI", "components": [{"type": "RectTransform", "anchoredPosition": [400, 300]},
                                                   {"type": "Image"}, {"type": "Button"}]}]}]})";

// The layout keeps the two targets apart. The camera ends up at the origin, 3 units ahead of the
// player. The line to the knight's hit point at (4, 0.25, 10) passes the boxes' depth at x of
// about 2.2 to 2.6, while the boxes reach no further than x = 1, so spells aimed at the knight
// miss the boxes and a shot straight ahead meets them.
class SpellFlow : public game_test::GameFixture {
protected:
    SpellFlow() {
        auto load =
            engine::gesture::LoadPatternDirectory(std::filesystem::path(SPELLWALK_SOURCE_DIR) / "assets" / "figures");
        // A constructor can't use the fatal ASSERT macros, so a failed load is recorded here and
        // the setup carries on.
        EXPECT_TRUE(load.ok()) << load.error();
        // The figures are installed before the scene is loaded, because the previews in the scene
        // refer to them by id.
        engine::gesture::GestureLibrary::install(engine).setPatterns(load.set);
        engine.prefs().SetInt("tapToPlay", 1);  // entered from a played level: already started
        engine.addSceneText("Fight", kScene);
        EXPECT_TRUE(engine.LoadSceneNow("Fight")) << logText();
        // These frames let the player, who starts inside the stopper, make contact with it, so the
        // shooter holds the platform's enemies by the time a test body begins.
        frames(3);
    }

    // Draws the game's figure of this id on the surface and plays until it has been recognised.
    void draw(const std::string& id, uint64_t seed = 7) {
        auto& library = engine::gesture::GestureLibrary::install(engine);
        auto* surface = engine.FindFirst<engine::gesture::DrawingSurface>();
        // The count is taken before playback starts, so the loop below waits for this figure's
        // recognition and isn't satisfied by one from an earlier draw.
        const int before = surface->recognitionCount();
        // The id has to exist in the installed set, as the lookup result is dereferenced directly.
        const auto figure = engine::gesture::SynthesizeFigure(*library.find(id), seed);
        // The figure is mapped into the surface's rectangle on screen, so the strokes fall on it
        // whatever the canvas size.
        engine::input::ScriptInputPlayer::install(engine).play(
            engine::gesture::PointerEventsInRect(figure, surface->screenRect()));
        // Stops on the frame the recognition arrives, or gives up after 600 frames. The spell's
        // own delay has yet to run at that point, so callers step the clock before they look for
        // damage.
        for (int i = 0; i < 600 && surface->recognitionCount() == before; ++i) frames(1);
        // A fatal failure leaves this helper but not the test that called it, so later checks may
        // fail as a consequence.
        ASSERT_EQ(surface->recognitionCount(), before + 1);
    }

    // Relies on the scene holding one shielded enemy, and dereferences it unchecked.
    EnemyShielded& knight() { return *engine.FindFirst<EnemyShielded>(); }
    std::string resultText() { return engine.Find("/Canvas/Result")->GetComponent<engine::ui::Text>()->text; }
};

// Three figures are needed because the platform waits for two things: its enemies gone and its
// pattern obstacles cleared.
TEST_F(SpellFlow, FiguresClearThePlatformAndTheWalkGoesOn) {
    auto* shooter = engine.FindFirst<shootController>();
    auto* platform = engine.FindFirst<platformManager>();
    ASSERT_EQ(shooter->Enemies.size(), 1u) << logText();  // taken at the stopper
    ASSERT_EQ(platform->remaingPatternObsticles, 1);

    // The first spell only breaks the shield.
    draw("Lighting");
    // Nine characters cover the recognised id and its line break. What follows on the next line of
    // the result is left unchecked.
    EXPECT_EQ(resultText().substr(0, 9), "Lighting\n");
    EXPECT_EQ(engine.Find("/Player/Hands")->GetComponent<PatternExtension>()->ActiveSpell, SpellType::Lighting);
    // Long enough for the ray, which goes out about 0.3 s after the release.
    seconds(0.6f);
    EXPECT_TRUE(logged("User tapped"));
    EXPECT_TRUE(logged("Damage: Enemy Damage By Lighting"));
    EXPECT_FALSE(knight().objShield->activeSelf());
    // The spell is logged as a hit, yet the health stays at the full 100: the shield absorbs the
    // entire damage of the blow that breaks it.
    EXPECT_FLOAT_EQ(knight().healthSystem.currentHealth, 100);
    // Once a spell has been selected the drawn strokes are wiped, leaving the surface empty for
    // the next figure.
    EXPECT_TRUE(engine.FindFirst<engine::gesture::DrawingSurface>()->strokes().empty());

    // The second kills: the ragdoll goes and the platform hears of it, but the boxes still bar the way.
    draw("Fire");
    seconds(0.8f);
    EXPECT_TRUE(logged("Enemy Deid")) << logText();
    // No enemies remain, but one pattern obstacle does, so moveNext has to stay false.
    EXPECT_EQ(platform->remaingEnemies, 0);
    EXPECT_FALSE(platform->moveNext);

    // The boxes' own figure, drawn while looking at them, opens the way.
    auto* follower = engine.FindFirst<engine::PathFollower>();
    // Switched off by hand, so that finding it on at the end proves the cleared platform started
    // the walk again. It also holds the player in place with the boxes straight ahead.
    follower->follow = false;
    draw("Custom_Box");
    seconds(0.4f);
    EXPECT_TRUE(logged("Boxes Spell Completed"));
    EXPECT_TRUE(platform->moveNext);
    EXPECT_TRUE(follower->follow);
}

// Recognition and selection are separate steps: with the selector off, the figure is still
// recognised and its name shown, but no spell is released.
TEST_F(SpellFlow, SilencedSelectorSelectsNothingAndLeavesTheTrail) {
    auto* selector = engine.Find("/Player/Hands")->GetComponent<PatternExtension>();
    selector->setEnabled(false);  // as the settings panel and the player's death do
    draw("Fire");
    seconds(0.5f);
    EXPECT_EQ(resultText().substr(0, 5), "Fire\n");
    EXPECT_FALSE(logged("User tapped"));
    // Wiping the strokes depends on the selector, so the trail of the unused figure stays on the
    // surface.
    EXPECT_FALSE(engine.FindFirst<engine::gesture::DrawingSurface>()->strokes().empty());
    selector->setEnabled(true);
    // A different seed is used for the second drawing. The selector, enabled again, releases the
    // spell and the surface is empty afterwards, with the trail left by the first drawing gone as
    // well.
    draw("Fire", 11);
    seconds(0.5f);
    EXPECT_TRUE(logged("Damage: Enemy Damage By Fire"));
    EXPECT_TRUE(engine.FindFirst<engine::gesture::DrawingSurface>()->strokes().empty());
}

}  // namespace
