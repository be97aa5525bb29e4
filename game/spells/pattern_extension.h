#pragma once
// The spell selector on the wizard's hands: it takes each spell figure the dispatcher accepted,
// refuses a spell that is cooling down, highlights the chosen spell's icon, and releases the spell
// 0.1 s later, in the first frame in which the pointer is off the interface and the level has
// started, by raising UserTapped(damage rate, spell). While the screen is held the hands follow
// the finger.

#include <array>
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/engine.h"
#include "game/spells/spell_type.h"

namespace engine {
class Animator;
}
namespace engine::gesture {
class DrawingSurface;
}
namespace engine::ui {
class Image;
class Button;
}  // namespace engine::ui
class GameManager;

class PatternExtension : public engine::Component {
public:
    static void describe(engine::TypeBuilder<PatternExtension>& t);
    PatternExtension();

    static constexpr size_t kSpellCount = 6;  // None .. Move; Custom never reaches the selector

    bool availableForRelease = false;
    SpellType ActiveSpell = SpellType::None;
    engine::Ref<engine::gesture::DrawingSurface> detector;
    std::vector<engine::Ref<engine::ui::Image>> Spells;
    engine::Ref<engine::ui::Button> btnResetCoolDown;
    engine::Ref<engine::SceneObject> OriginalHands;
    float OffsetY = 0.0f;  // degrees of yaw given to the first child of `hands`
    engine::Ref<engine::SceneObject> hands;
    engine::Ref<engine::SceneObject> sphere;

    // Process-wide: (damage rate, spell) at each release.
    static engine::Event<float, SpellType> UserTapped;
    static void ResetStatics();

    // True when the pointer (pressed or not) is over an interface element on the layer "UI".
    [[nodiscard]] bool IsPointerOverUIElement() const;
    [[nodiscard]] bool coolingDown(SpellType spell) const;
    [[nodiscard]] float damageRateOf(SpellType spell) const;

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

private:
    void ActiveSpellTyped(SpellType CommingSpell);
    void ResetSpell();
    engine::Routine ResetSpellTime(float delay, int coolDownIndex);
    void ResetcoolDown();
    void release();
    void handsFollow();
    void handsReturn();
    void clearStrokes();
    static void hideLoading(engine::ui::Image& icon);

    std::array<bool, kSpellCount> coolDowns{};
    std::array<float, kSpellCount> damageRates;
    engine::Ref<engine::SceneObject> previousHandParent;
    glm::vec3 previousLocalHandPosition{0.0f};
    engine::Ref<engine::ui::Image> previousImage;
    glm::vec4 previousImageColor{1.0f};
    engine::Ref<engine::Animator> animator;
    engine::Ref<GameManager> manager;

    engine::EventToken activePatternToken_ = 0;
    bool subscribed_ = false;
};
