#pragma once
// The in-level settings panel: a settings button folds open a small panel with a vibration and a
// music switch. While it is open the level is paused: the walk, the spell selection and the
// shooting are switched off, the walk animation is held and chosen interface objects are hidden.
// Closing it resumes all of that (the hidden interface only while the level is played: not before
// its start, nor over the win or game-over panel). On the desktop the Escape key works the settings
// button.

#include <optional>
#include <vector>

#include "engine/core/engine.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween.h"
#include "game/ui/toggler.h"

namespace engine {
class Animator;
}
namespace engine::ui {
class Button;
class RectTransform;
}  // namespace engine::ui

class PlayerSettings : public engine::Component {
public:
    static void describe(engine::TypeBuilder<PlayerSettings>& t);

    static constexpr float kFoldSeconds = 0.15f;

    engine::Ref<engine::ui::Button> btnSetting;       // opens the panel, or closes it when open
    engine::Ref<engine::ui::Button> btnCloseSetting;  // shown only while the panel is open
    engine::Ref<engine::ui::RectTransform> ContentSetting;
    toggler btnVibration;
    toggler btnMusic;
    std::vector<engine::Ref<engine::SceneObject>> Objects;  // hidden while the panel is open

    // Opens the panel, or closes it when it is already open.
    void BaseFunctionalityOfSetting();
    // Closes the panel.
    void DeactivateObject();

    [[nodiscard]] bool isOpen() const { return activator; }

    void Start() override;
    void Update() override;

private:
    void setPaused(bool paused);
    // Tweens the content's vertical scale to `to`; the service's default easing without `ease`.
    void fold(float to, std::optional<engine::Ease> ease);
    [[nodiscard]] engine::Animator* walkAnimator() const;

    bool activator = false;
    bool previousState = false;
    engine::Tween fold_;  // the running fold of ContentSetting, stopped by the next one
};
