#pragma once
// The first-play tutorial for the first two figures. Once the level has started: the default
// attack step shows a preview of its figure and a hand icon that traces it, until any spell is
// released; after a released default attack, and a pause of 2 s, the lightning step does the same
// for the lightning figure. While the player touches the screen the hand and the preview hide;
// they come back 0.85 s after the last touch. "defaultTutorial" and "thunderTutorial" remember
// each step, so each is shown once per installation.

#include <glm/glm.hpp>
#include <string>

#include "engine/core/engine.h"
#include "engine/tween/tween.h"
#include "game/spells/spell_type.h"

namespace engine::gesture {
class PatternPreview;
}
namespace engine::ui {
class RectTransform;
}
class GameManager;

class TutorialManager : public engine::Component {
public:
    static void describe(engine::TypeBuilder<TutorialManager>& t);

    static constexpr const char* pref_defaultTutorial = "defaultTutorial";
    static constexpr const char* pref_thunderTutorial = "thunderTutorial";
    static constexpr float kThunderDelay = 2.0f;      // after a released default attack
    static constexpr float kReappearSeconds = 0.85f;  // after the last touch
    static constexpr float kDefaultMoveSeconds = 2.0f;
    static constexpr float kThunderLegSeconds = 0.7f;
    static constexpr glm::vec3 kDefaultMoveTo{137.0f, 160.0f, 0.0f};

    void StartDefaultAttackTutorial();
    void StartThunderAttackTutorial();

    [[nodiscard]] bool waiting() const { return isWaitingForDefaultAttack; }

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::Routine startUp();
    void EndDefaultAttackTutorial(float rate, SpellType spellType);
    void EndTutorial(float rate, SpellType spellType);
    void show(bool visible);
    void listen(void (TutorialManager::*end)(float, SpellType));
    void stopListening();

    glm::vec3 defaultAttackHandInitialPos{0.0f};
    glm::vec3 thunderAttackHandInitialPos{0.0f};
    std::string defaultAttackGesturePattern = "DefaultAttack";  // pattern ids of the figure set
    std::string thunderAttackGesturePattern = "Lighting";
    engine::Ref<engine::ui::RectTransform> handIcon;
    engine::Ref<engine::gesture::PatternPreview> patternPreview;
    engine::Tween defaultAttackTween;
    engine::Sequence thunderSequence;
    float lastTouchTime = 0.0f;
    bool isWaitingForDefaultAttack = false;

    engine::EventToken tappedToken_ = 0;
    bool subscribed_ = false;
};
