// The damage screen: frame opacity, the pulse and heartbeat at critical health, the blur flash,
// healing after a pause and the lowered sounds, driven through TriggerHealth as its buttons do.

#include "game/combat/screen_damage.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/audio/audio_service.h"
#include "engine/audio/audio_source.h"
#include "engine/ui/image.h"
#include "game/combat/trigger_health.h"
#include "tests/game/game_fixture.h"

namespace {

class DamageScreen : public game_test::GameFixture {
protected:
    // Both tones are registered before the scene loads, because its audio sources name them as
    // clips. The listed sounds start at 0.8, above the lowered level of 0.3, and at 0.1, below it,
    // and the third is not playing, so the fade meets each situation.
    DamageScreen() {
        auto* audio = engine.service<engine::AudioService>();
        audio->addTone("Beat", 60.0f, 1.0f);
        audio->addTone("Tune", 440.0f, 1.0f);
        engine.addSceneText("D", R"({"objects": [
          {"name": "Damage", "components": [
            {"type": "ScreenDamage", "bloodyFrame": "/Damage/Frame", "blurImage": "/Damage/Blur",
             "pulseSound": "/Damage/Heartbeat", "audiosToFade": ["/Music", "/Quiet", "/Silent"]},
            {"type": "TriggerHealth"}],
           "children": [
            {"name": "Frame", "components": [{"type": "Image"}, {"type": "Animator", "controller": "Triggers"}]},
            {"name": "Blur", "components": [{"type": "Image", "enabled": false, "color": [1, 1, 1, 0]}]},
            {"name": "Heartbeat", "components": [{"type": "AudioSource", "clip": "Beat", "loop": true,
                                                  "playOnAwake": false}]}]},
          {"name": "Music", "components": [{"type": "AudioSource", "clip": "Tune", "loop": true, "volume": 0.8}]},
          {"name": "Quiet", "components": [{"type": "AudioSource", "clip": "Tune", "loop": true, "volume": 0.1}]},
          {"name": "Silent", "components": [{"type": "AudioSource", "clip": "Tune", "playOnAwake": false}]}]})");
        // EXPECT instead of ASSERT, since the ASSERT macros return from the function and cannot be
        // used in a constructor.
        EXPECT_TRUE(engine.LoadSceneNow("D")) << logText();
        frames(1);
        screen = engine.FindFirst<ScreenDamage>(true);
        trigger = engine.FindFirst<TriggerHealth>(true);
        frame = component<engine::ui::Image>("/Damage/Frame");
        pulse = component<engine::Animator>("/Damage/Frame");
        blur = component<engine::ui::Image>("/Damage/Blur");
        heartbeat = component<engine::AudioSource>("/Damage/Heartbeat");
        music = component<engine::AudioSource>("/Music");
        quiet = component<engine::AudioSource>("/Quiet");
    }
    // Dereferences the result of Find, so the path must exist in the loaded scene; a missing
    // component gives null.
    template <class T>
    T* component(const std::string& path) {
        return engine.Find(path, true)->GetComponent<T>();
    }
    // Takes 10 health a time without stepping frames, so neither healing nor a fade can come
    // between the losses.
    void decrease(int times) {
        for (int i = 0; i < times; ++i) trigger->DecreaseHealth();
    }

    ScreenDamage* screen = nullptr;
    TriggerHealth* trigger = nullptr;
    engine::ui::Image* frame = nullptr;
    engine::Animator* pulse = nullptr;
    engine::ui::Image* blur = nullptr;
    engine::AudioSource* heartbeat = nullptr;
    engine::AudioSource* music = nullptr;
    engine::AudioSource* quiet = nullptr;
};

TEST_F(DamageScreen, FrameIsHiddenAtFullHealthAndShowsTheLossAsOpacity) {
    EXPECT_FLOAT_EQ(screen->CurrentHealth(), 100.0f);
    EXPECT_FALSE(frame->enabled());
    EXPECT_FLOAT_EQ(screen->frameOpacity(), 0.0f);
    EXPECT_FLOAT_EQ(heartbeat->volume, 0.0f);
    // With an argument CurrentHealth writes, without one it reads. Opacity is the share lost: 50
    // of 100 gives 0.5. The pulse stays off because 50 is above the critical level.
    screen->CurrentHealth(50.0f);
    EXPECT_TRUE(frame->enabled());
    EXPECT_FLOAT_EQ(frame->color.a, 0.5f);
    EXPECT_FLOAT_EQ(frame->color.r, 255.0f);
    EXPECT_FALSE(pulse->enabled());
}

TEST_F(DamageScreen, TenLossesReachZeroAnOpaqueBlackFrameWithoutPulseOrHealing) {
    decrease(10);
    EXPECT_FLOAT_EQ(screen->CurrentHealth(), 0.0f);
    EXPECT_EQ(frame->color, glm::vec4(0.0f, 0.0f, 0.0f, 255.0f));
    EXPECT_FALSE(pulse->enabled());
    // Unlike a record that may go negative, the screen holds health at 0 on a further loss.
    trigger->DecreaseHealth();
    EXPECT_FLOAT_EQ(screen->CurrentHealth(), 0.0f);
    // More than twice the 2 s healing delay, so healing from zero would have shown by now.
    seconds(5.0f);
    EXPECT_FLOAT_EQ(screen->CurrentHealth(), 0.0f);  // no healing from zero by itself
    EXPECT_FALSE(heartbeat->isPlaying());
    trigger->IncreaseHealth();  // only a write brings it back
    EXPECT_FLOAT_EQ(screen->CurrentHealth(), 10.0f);
    // The write to 10 starts the usual 2 s delay, so healing has just begun.
    seconds(2.1f);
    EXPECT_GT(screen->CurrentHealth(), 10.0f);
}

TEST_F(DamageScreen, CriticalHealthPulsesFadesTheHeartbeatInAndLowersTheListedSounds) {
    // 100 - 9 * 10 = 10, which already counts as critical: the limit itself is included.
    decrease(9);
    EXPECT_FLOAT_EQ(screen->CurrentHealth(), 10.0f);
    EXPECT_TRUE(pulse->enabled());
    EXPECT_TRUE(heartbeat->isPlaying());
    // The heartbeat rises from 0 to 1 in one second, so half a second gives 0.5; the tolerance of
    // 0.03 is a little under two frames' worth.
    seconds(0.5f);
    EXPECT_NEAR(heartbeat->volume, 0.5f, 0.03f);
    EXPECT_NEAR(music->volume, 0.3f, 1e-5f);  // 0.8 down by the frame time, held at 0.3
    EXPECT_NEAR(quiet->volume, 0.3f, 1e-5f);  // a quieter one rises to it
    seconds(0.55f);
    EXPECT_FLOAT_EQ(heartbeat->volume, 1.0f);
    EXPECT_FALSE(screen->healing());
    seconds(1.0f);  // 2 s after the last loss
    EXPECT_TRUE(screen->healing());
    // Healing has passed 10 here, and the pulse stops as soon as health leaves the critical range.
    seconds(0.2f);
    EXPECT_GT(screen->CurrentHealth(), 10.0f);  // above critical: pulse off, heartbeat fading out
    EXPECT_FALSE(pulse->enabled());
    // Longer than the heartbeat's one second fade, after which the source is stopped and not
    // merely silent.
    seconds(1.1f);
    EXPECT_FALSE(heartbeat->isPlaying());
    EXPECT_GT(music->volume, 0.3f);  // on its way back up
    seconds(4.0f);
    EXPECT_FLOAT_EQ(screen->CurrentHealth(), 100.0f);
    EXPECT_FALSE(frame->enabled());
    EXPECT_FALSE(screen->healing());
}

TEST_F(DamageScreen, ALossDuringHealingStopsItAndRestartsTheDelay) {
    decrease(5);
    seconds(2.1f);
    ASSERT_TRUE(screen->healing());
    trigger->DecreaseHealth();
    // No frame has run since the loss, so healing is stopped inside the write itself.
    EXPECT_FALSE(screen->healing());
    const float held = screen->CurrentHealth();
    // Counted from the new loss, 1.9 s is still inside the 2 s delay and 0.2 s more passes it. A
    // delay still counted from the old losses would have resumed healing at once.
    seconds(1.9f);
    EXPECT_FLOAT_EQ(screen->CurrentHealth(), held);
    seconds(0.2f);
    EXPECT_TRUE(screen->healing());
    EXPECT_GT(screen->CurrentHealth(), held);
}

TEST_F(DamageScreen, BlurRisesTo1Point9HoldsAndFadesOutButNotOnALossToZero) {
    trigger->DecreaseHealth();
    EXPECT_TRUE(blur->enabled());
    float peak = 0.0f;
    int framesRising = 0;
    // The limit of 100 frames ends the loop if the blur never reaches its peak, so the test fails
    // instead of hanging.
    while (blur->color.a < ScreenDamage::kBlurPeak && framesRising < 100) {
        frames(1);
        ++framesRising;
        peak = std::max(peak, blur->color.a);
    }
    // 1.9 / 5 = 0.38 s, or 22.8 frames at 60 a second, so the 23rd frame reaches the peak; one
    // frame either way is allowed.
    EXPECT_NEAR(framesRising, 23, 1);  // 0.38 s at 5 alpha a second
    EXPECT_GE(peak, 1.9f);
    seconds(0.1f);  // the hold
    seconds(0.45f);
    EXPECT_FALSE(blur->enabled());
    // The last fading step may go past zero, so the alpha can end slightly negative.
    EXPECT_LE(blur->color.a, 0.0f);

    // Writing 10 is a loss from a higher value and flashes like a hit. The flash must be over
    // before the next loss, or the blur would still be on for another reason.
    screen->CurrentHealth(10.0f);
    seconds(1.0f);  // a whole flash
    ASSERT_FALSE(blur->enabled());
    const float after = blur->color.a;
    trigger->DecreaseHealth();  // to zero
    EXPECT_FALSE(blur->enabled());
    frames(10);
    EXPECT_FLOAT_EQ(blur->color.a, after);
}

TEST_F(DamageScreen, WithoutHeartbeatOrBlurOnlyTheirStepsAreSkipped) {
    engine.addSceneText("Bare", R"({"objects": [{"name": "Damage", "components": [
        {"type": "ScreenDamage", "bloodyFrame": "/Damage/Frame"}, {"type": "TriggerHealth"}],
        "children": [{"name": "Frame", "components": [{"type": "Image"}, {"type": "Animator",
                                                                         "controller": "Triggers"}]}]}]})");
    ASSERT_TRUE(engine.LoadSceneNow("Bare"));
    // The fixture's pointers were taken from the scene loaded before, so this test looks its
    // components up again.
    frames(1);
    auto* bare = engine.FindFirst<TriggerHealth>(true);
    for (int i = 0; i < 9; ++i) bare->DecreaseHealth();
    // Nine losses leave the critical 10, where the heartbeat would start, and 3 s run past the 2 s
    // delay into healing. That takes the screen through the steps that use the absent parts.
    seconds(3.0f);
    EXPECT_GT(engine.FindFirst<ScreenDamage>(true)->CurrentHealth(), 10.0f);
    for (const auto& r : log->records()) EXPECT_NE(r.level, engine::LogLevel::Error) << r.text;
}

}  // namespace
