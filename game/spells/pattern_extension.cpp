/*
 * Drives one spell from recognised figure to release. A figure arrives through the ActivePattern
 * subscription; if accepted, it marks the spell's icon and schedules ResetSpell, which sets
 * availableForRelease, and Update then calls release once the level runs and the pointer is off
 * the interface. The flag stays set while release is blocked, so the cast waits instead of being
 * lost. Cool-down flags are set in release and cleared there, in ResetSpellTime or in
 * ResetcoolDown. Separately, Update lets the hands follow a held pointer and puts them back when
 * it lifts.
 */
#include "game/spells/pattern_extension.h"

#include "engine/anim/animator.h"
#include "engine/camera/camera.h"
#include "engine/core/array_codec.h"
#include "engine/core/type_registry.h"
#include "engine/gesture/drawing_surface.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_system.h"
#include "game/level/game_manager.h"
#include "game/spells/example_gesture_handler.h"

// The name registered for the ResetSpell op has to match the string that ActiveSpellTyped passes
// to Invoke.
void PatternExtension::describe(engine::TypeBuilder<PatternExtension>& t) {
    t.field("availableForRelease", &PatternExtension::availableForRelease)
        .field("ActiveSpell", &PatternExtension::ActiveSpell)
        .field("detector", &PatternExtension::detector)
        .field("coolDowns", &PatternExtension::coolDowns)
        .field("damageRates", &PatternExtension::damageRates)
        .field("Spells", &PatternExtension::Spells)
        .field("btnResetCoolDown", &PatternExtension::btnResetCoolDown)
        .field("OriginalHands", &PatternExtension::OriginalHands)
        .field("OffsetY", &PatternExtension::OffsetY)
        .field("hands", &PatternExtension::hands)
        .field("sphere", &PatternExtension::sphere)
        .field("previousHandParent", &PatternExtension::previousHandParent)
        .field("previousLocalHandPosition", &PatternExtension::previousLocalHandPosition)
        .field("previousImage", &PatternExtension::previousImage)
        .field("previousImageColor", &PatternExtension::previousImageColor)
        .field("animator", &PatternExtension::animator)
        .field("manager", &PatternExtension::manager)
        .op("ResetSpell", &PatternExtension::ResetSpell)
        .op("ResetcoolDown", &PatternExtension::ResetcoolDown);
}

engine::Event<float, SpellType> PatternExtension::UserTapped;

void PatternExtension::ResetStatics() { UserTapped.clear(); }

namespace {
constexpr float kReleaseDelay = 0.1f;
constexpr float kHandDepth = 4.0f;  // world units in front of the camera
const glm::vec4 kHighlight{0.0f, 1.0f, 0.0f, 1.0f};

// The enum value is the index into both coolDowns and damageRates, so the order of SpellType must
// match both arrays: Water is slot 3 and has the rate 101.3.
size_t indexOf(SpellType s) { return static_cast<size_t>(s); }
}  // namespace

// None, DefaultAttack, Lighting, Water, Fire, Move.
PatternExtension::PatternExtension() : damageRates{51.0f, 51.0f, 101.0f, 101.3f, 101.0f, 101.0f} {}

// A spell outside the array counts as not cooling down; a negative value fails the same test
// because the conversion to size_t makes it huge.
bool PatternExtension::coolingDown(SpellType spell) const {
    return indexOf(spell) < kSpellCount && coolDowns[indexOf(spell)];
}

float PatternExtension::damageRateOf(SpellType spell) const {
    return indexOf(spell) < kSpellCount ? damageRates[indexOf(spell)] : 0.0f;
}

// Saves the hands' parent and local position because handsFollow overwrites both and handsReturn
// puts them back. Without subscribed_, a repeated enabling would add a second handler and each
// figure would be processed twice.
void PatternExtension::OnEnable() {
    if (auto* a = GetComponent<engine::Animator>()) animator = a->ref<engine::Animator>();
    if (auto* h = OriginalHands.get()) {
        auto* parent = h->parent();
        previousHandParent = parent ? parent->ref() : engine::Ref<engine::SceneObject>();
        previousLocalHandPosition = h->transform().localPosition;
    }
    if (!subscribed_) {
        activePatternToken_ =
            ExampleGestureHandler::ActivePattern.subscribe([this](SpellType s) { ActiveSpellTyped(s); });
        subscribed_ = true;
    }
}

// The handler captures a bare this pointer, so it has to leave the static event before the
// component goes away.
void PatternExtension::OnDisable() {
    if (subscribed_) ExampleGestureHandler::ActivePattern.unsubscribe(activePatternToken_);
    subscribed_ = false;
}

void PatternExtension::Start() {
    // This listener is not removed on disable, so it holds a reference and tests it at each click
    // instead of capturing this.
    if (auto* b = btnResetCoolDown.get())
        b->onClick.AddListener([self = ref<PatternExtension>()] {
            if (auto* p = self.get()) p->ResetcoolDown();
        });
    manager = GameManager::instance;
}

// Both refusals clear the strokes themselves because they schedule no ResetSpell to do it. An
// accepted spell leaves them on the surface until ResetSpell runs.
void PatternExtension::ActiveSpellTyped(SpellType CommingSpell) {
    if (indexOf(CommingSpell) >= kSpellCount) {
        LogError("PatternExtension: the spell " + std::to_string(static_cast<int>(CommingSpell)) +
                 " cannot be selected");
        clearStrokes();
        return;
    }
    if (coolDowns[indexOf(CommingSpell)]) {
        LogInfo("Spell: Is Currently Cool Down");
        clearStrokes();
        return;
    }
    ActiveSpell = CommingSpell;
    const std::string_view name = SpellTypeName(ActiveSpell);
    engine::ui::Image* icon = nullptr;
    // The first image whose object name contains the spell's name wins, so the order of Spells
    // matters when several match.
    for (const auto& r : Spells) {
        if (auto* image = r.get(); image && image->object().name().find(name) != std::string::npos) {
            icon = image;
            break;
        }
    }
    if (icon) {
        previousImage = icon->ref<engine::ui::Image>();
        previousImageColor = icon->color;
        icon->color = kHighlight;
    } else {
        LogError("you image is null");
    }
    Invoke("ResetSpell", kReleaseDelay);
}

void PatternExtension::ResetSpell() {
    availableForRelease = true;
    clearStrokes();
}

void PatternExtension::Update() {
    auto* gm = GameManager::instance.get();
    if (!gm || !gm->LevelStarted) return;
    auto* input = engine().service<engine::input::Input>();
    // Without a release pending or the pointer in use there is nothing to do, and the interface
    // ray cast that keeps a touch on a button from casting is skipped.
    if (!availableForRelease && (!input || (!input->pointerHeld() && !input->pointerWentUp()))) return;
    // This test stands ahead of both the release and the hands, so a pointer on the interface
    // neither fires a pending spell nor moves them.
    if (IsPointerOverUIElement()) return;
    if (availableForRelease) release();
    if (!input) return;
    if (input->pointerHeld())
        handsFollow();
    else if (input->pointerWentUp())
        handsReturn();
}

// Move and DefaultAttack leave with their flag clear and the icon restored; another spell in range
// stays flagged until ResetSpellTime gets past its wait. Fire, for example, sets coolDowns[4],
// starts that routine with a delay of 0 and raises UserTapped with 101 and Fire.
void PatternExtension::release() {
    LogInfo("User tapped");
    const size_t i = indexOf(ActiveSpell);
    const SpellType spell = ActiveSpell;
    if (i < kSpellCount) {
        coolDowns[i] = true;
        if (spell == SpellType::Move || spell == SpellType::DefaultAttack) {
            coolDowns[i] = false;
            if (auto* icon = previousImage.get()) icon->color = previousImageColor;
        } else {
            StartRoutine(ResetSpellTime(0.0f, static_cast<int>(i)));
        }
    }
    UserTapped.raise(damageRateOf(spell), spell);
    ActiveSpell = SpellType::None;
    if (auto* m = manager.get()) m->VibrateMobile();
    availableForRelease = false;
}

engine::Routine PatternExtension::ResetSpellTime(float delay, int coolDownIndex) {
    co_await engine::Seconds{delay};
    if (auto* icon = previousImage.get()) {
        icon->color = previousImageColor;
        hideLoading(*icon);
        if (auto* b = btnResetCoolDown.get()) b->object().SetActive(false);
        LogInfo("Spell: Cool Down is Complete");
    } else {
        LogInfo("Spell: you previous image in null");
    }
    // This stands outside the icon test, so a lost image cannot leave the spell locked.
    if (coolDownIndex >= 0 && static_cast<size_t>(coolDownIndex) < kSpellCount)
        coolDowns[static_cast<size_t>(coolDownIndex)] = false;
}

void PatternExtension::ResetcoolDown() {
    if (auto* b = btnResetCoolDown.get()) b->object().SetActive(false);
    for (const auto& r : Spells)
        if (auto* icon = r.get()) hideLoading(*icon);
    coolDowns.fill(false);
}

void PatternExtension::hideLoading(engine::ui::Image& icon) {
    auto* loading = icon.object().child("loadingImage");
    if (!loading) return;
    loading->SetActive(false);
    if (auto* image = loading->GetComponent<engine::ui::Image>()) image->setFillAmount(1.0f);
}

bool PatternExtension::IsPointerOverUIElement() const {
    auto* ui = engine().service<engine::ui::UiSystem>();
    auto* input = engine().service<engine::input::Input>();
    const int uiLayer = engine().layers().index("UI");
    if (!ui || !input || uiLayer < 0) return false;
    return ui->isOverLayer(input->pointerPosition(), uiLayer);
}

// The animator is switched off first so that it does not drive the hands while they follow the
// pointer. The local position is set after SetParent because it is relative to the new parent;
// zero puts the hands on the pivot.
void PatternExtension::handsFollow() {
    auto* original = OriginalHands.get();
    auto* pivot = hands.get();
    if (auto* a = animator.get()) a->setEnabled(false);
    if (!original || !pivot) return;
    original->SetParent(pivot, true);
    original->transform().localPosition = glm::vec3(0.0f);
    auto* camera = engine::Camera::main(engine());
    auto* input = engine().service<engine::input::Input>();
    if (auto* point = sphere.get(); point && camera && input) {
        const glm::vec2 p = input->pointerPosition();
        point->transform().setPosition(camera->ScreenToWorldPoint(p.x, p.y, kHandDepth));
        pivot->transform().LookAt(point->transform().position());
    }
    // The yaw is local to the pivot, so it adds to the aim set by LookAt instead of replacing it.
    if (auto* first = pivot->transform().GetChild(0))
        first->localRotation = engine::Transform::fromEuler(glm::vec3(0.0f, OffsetY, 0.0f));
}

void PatternExtension::handsReturn() {
    // The parent is restored before the position, because the saved position was measured under
    // that parent.
    if (auto* original = OriginalHands.get()) {
        original->SetParent(previousHandParent.get(), true);
        original->transform().localPosition = previousLocalHandPosition;
    }
    if (auto* a = animator.get()) a->setEnabled(true);
}

void PatternExtension::clearStrokes() {
    if (auto* d = detector.get()) d->ClearStrokes();
}
