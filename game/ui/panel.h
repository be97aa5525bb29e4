#pragma once
// A pop-up panel that opens and closes by scaling its own object: open grows it to full size,
// close shrinks it to nothing with a short pull outward first. The object stays active when
// closed; the panel never resets its scale before opening (set the authored scale to 0 where an
// opening motion is wanted).

#include <functional>
#include <vector>

#include "engine/core/engine.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween.h"

class Panel : public engine::Component {
public:
    static void describe(engine::TypeBuilder<Panel>& t);

    static constexpr float kDuration = 0.5f;  // seconds of game time, both ways

    bool UseEnable = false;                     // open each time the component is enabled
    engine::Ease type = engine::Ease::OutBack;  // easing of the opening

    void OpenPanel();
    void ClosePanel();
    // Closes, and calls `OnComplete` (if given) once the panel has shrunk to nothing.
    void ClosePanel(std::function<void()> OnComplete);

    [[nodiscard]] bool opening() const { return opening_.isActive(); }
    [[nodiscard]] bool closing() const;

    void OnEnable() override;

private:
    // An opening stops the closings in progress and a closing stops the opening, so the two never
    // fight over the scale (a stopped closing's action does not run: the panel is open again).
    // Closings run side by side, each calling its own action.
    engine::Tween opening_;
    std::vector<engine::Tween> closings_;
};
