/*
 * Runs two looping lessons in turn, each showing a moving hand and a figure preview until a spell
 * is released. Start launches a routine that waits for the level, prepares the second motion
 * paused and opens the first step, whose end handler schedules the second through Invoke. Both
 * steps share one hand, one preview, one UserTapped subscription and the waiting flag, so a step's
 * end handler stops its motion and clears that state. While the flag is set, Update hides the hand
 * on touch and brings it back later.
 */
#include "game/spells/tutorial_manager.h"

#include "engine/core/type_registry.h"
#include "engine/gesture/pattern_preview.h"
#include "engine/input/input.h"
#include "engine/tween/tween_codec.h"
#include "engine/tween/tween_service.h"
#include "engine/ui/rect_transform.h"
#include "game/level/game_manager.h"
#include "game/spells/pattern_extension.h"

void TutorialManager::describe(engine::TypeBuilder<TutorialManager>& t) {
    t.field("defaultAttackHandInitialPos", &TutorialManager::defaultAttackHandInitialPos)
        .field("thunderAttackHandInitialPos", &TutorialManager::thunderAttackHandInitialPos)
        .field("defaultAttackGesturePattern", &TutorialManager::defaultAttackGesturePattern)
        .field("thunderAttackGesturePattern", &TutorialManager::thunderAttackGesturePattern)
        .field("handIcon", &TutorialManager::handIcon)
        .field("patternPreview", &TutorialManager::patternPreview)
        .field("defaultAttackTween", &TutorialManager::defaultAttackTween)
        .field("thunderSequence", &TutorialManager::thunderSequence)
        .field("lastTouchTime", &TutorialManager::lastTouchTime)
        .field("isWaitingForDefaultAttack", &TutorialManager::isWaitingForDefaultAttack)
        .op("StartDefaultAttackTutorial", &TutorialManager::StartDefaultAttackTutorial)
        .op("StartThunderAttackTutorial", &TutorialManager::StartThunderAttackTutorial);
}

void TutorialManager::Start() { (void)StartRoutine(startUp()); }

engine::Routine TutorialManager::startUp() {
    const engine::Ref<GameManager> manager = GameManager::instance;
    if (!manager.get()) {
        LogError("TutorialManager: no game manager in this scene; no tutorial");
        co_return;
    }
    while (manager.get() && !manager->LevelStarted) co_await engine::EndOfFrame{};
    // The loop also ends when the manager disappears during the wait, so the two outcomes are told
    // apart here.
    if (!manager.get()) co_return;
    auto* hand = handIcon.get();
    auto* tweens = engine::TweenService::of(engine());
    if (!hand || !tweens) {
        LogError("TutorialManager: '" + object().name() + "' has no hand icon; no tutorial");
        co_return;
    }
    // Built once before the first step and kept paused until StartThunderAttackTutorial plays it.
    // Three legs of 0.7 s make a round of 2.1 s, then Restart begins again with the first leg. The
    // link ties this endless sequence to the hand's object.
    thunderSequence = tweens->CreateSequence();
    thunderSequence.Append(tweens->LocalMove(hand->transform(), {-34.0f, 15.0f, 0.0f}, kThunderLegSeconds))
        .Append(tweens->LocalMove(hand->transform(), {325.0f, -369.0f, 0.0f}, kThunderLegSeconds))
        .Append(tweens->LocalMove(hand->transform(), {-51.0f, -659.0f, 0.0f}, kThunderLegSeconds));
    thunderSequence.SetLoops(-1, engine::LoopType::Restart).SetLink(hand->object()).Pause();
    StartDefaultAttackTutorial();
}

void TutorialManager::show(bool visible) {
    if (auto* hand = handIcon.get()) hand->object().SetActive(visible);
    if (auto* preview = patternPreview.get()) preview->object().SetActive(visible);
}

// tappedToken_ holds a single subscription, so the earlier one is dropped first; overwriting its
// token would leave it impossible to remove. The handler checks its reference to the component at
// each release and does nothing once that is empty.
void TutorialManager::listen(void (TutorialManager::*end)(float, SpellType)) {
    stopListening();
    tappedToken_ = PatternExtension::UserTapped.subscribe([self = ref<TutorialManager>(), end](float r, SpellType s) {
        if (auto* me = self.get()) (me->*end)(r, s);
    });
    subscribed_ = true;
}

void TutorialManager::stopListening() {
    if (subscribed_) PatternExtension::UserTapped.unsubscribe(tappedToken_);
    subscribed_ = false;
}

void TutorialManager::StartDefaultAttackTutorial() {
    // A stored 1 marks the step as done; a missing key reads as 0, so the step runs.
    if (engine().prefs().GetInt(pref_defaultTutorial, 0) == 1) return;
    show(true);
    if (auto* preview = patternPreview.get()) preview->SetPattern(defaultAttackGesturePattern);
    if (auto* hand = handIcon.get()) {
        // The position is set before the tween is created, so the motion runs from there to
        // kDefaultMoveTo.
        hand->transform().localPosition = defaultAttackHandInitialPos;
        if (auto* tweens = engine::TweenService::of(engine()))
            defaultAttackTween = tweens->LocalMove(hand->transform(), kDefaultMoveTo, kDefaultMoveSeconds)
                                     .SetLoops(-1, engine::LoopType::Restart);
    }
    isWaitingForDefaultAttack = true;
    listen(&TutorialManager::EndDefaultAttackTutorial);
}

// Any released spell ends this step and marks it done, but only a default attack leads on to the
// lightning step. The tween loops without end on the same hand, so it has to be killed before the
// lightning sequence moves it. With the flag cleared, Update cannot show the hand again during the
// 2 s pause.
void TutorialManager::EndDefaultAttackTutorial(float, SpellType spellType) {
    defaultAttackTween.Kill();
    isWaitingForDefaultAttack = false;
    stopListening();
    show(false);
    // The text has to match the operation name registered in describe.
    if (spellType == SpellType::DefaultAttack) Invoke("StartThunderAttackTutorial", kThunderDelay);
    engine().prefs().SetInt(pref_defaultTutorial, 1);
}

void TutorialManager::StartThunderAttackTutorial() {
    if (engine().prefs().GetInt(pref_thunderTutorial, 0) == 1) return;
    show(true);
    if (auto* preview = patternPreview.get()) {
        preview->SetPattern(thunderAttackGesturePattern);
        preview->Redraw();
    }
    if (auto* hand = handIcon.get()) hand->transform().localPosition = thunderAttackHandInitialPos;
    thunderSequence.Play();
    // Despite its name the flag serves this step too: without it Update would neither hide nor
    // restore the hand.
    isWaitingForDefaultAttack = true;
    listen(&TutorialManager::EndTutorial);
}

// Both arguments are ignored: whichever spell is released, the lightning step counts as done.
void TutorialManager::EndTutorial(float, SpellType) {
    stopListening();
    isWaitingForDefaultAttack = false;
    engine().prefs().SetInt(pref_thunderTutorial, 1);
    // The lesson is over: the hand and the preview leave with it, as at the end of the first step.
    thunderSequence.Kill();
    show(false);
}

void TutorialManager::Update() {
    if (!isWaitingForDefaultAttack) return;
    auto* input = engine().service<engine::input::Input>();
    const bool touched = input && (input->touchCount() > 0 || input->pointerHeld());
    const float now = static_cast<float>(engine().time().time);
    // The time is stamped on every touched frame, so the delay counts from the last of them. With
    // that frame at 10.0 s, the hand is still hidden at 10.8 s and shown again at 10.9 s.
    if (touched) {
        show(false);
        lastTouchTime = now;
    } else if (now - lastTouchTime > kReappearSeconds) {
        show(true);
    }
}

// UserTapped is static and can outlive this component, so the subscription is given back here.
void TutorialManager::OnDestroy() { stopListening(); }
