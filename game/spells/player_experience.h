#pragma once
// The spell unlock bar. Each time it is shown (enabled), and whenever UpdateFill is set, it fills
// from 0 to its designer target over 2 s; a fill to a target above 0.99 that completes unlocks the
// next spell ("unlockIndex" + 1). With every spell unlocked (an index above 3) the bar's panel is
// hidden instead. A full fill cut off by the bar's removal (the player went on to the next level
// within the 2 s) still unlocks: the spell was earned when the level was won.

#include "engine/core/engine.h"

namespace engine::ui {
class CanvasGroup;
class Image;
class Text;
}  // namespace engine::ui

class playerExperience : public engine::Component {
public:
    static void describe(engine::TypeBuilder<playerExperience>& t);

    static constexpr const char* pref_unlockIndex = "unlockIndex";
    static constexpr float kFillSeconds = 2.0f;
    static constexpr int kLastIndex = 3;  // above this, everything is unlocked

    float unlockSpellIndex = 0.0f;                          // the fill's target, a fraction of the bar (1 = full)
    bool UpdateFill = false;                                // run the fill again at the next frame
    engine::Ref<engine::ui::CanvasGroup> newSpellUnlocked;  // faded in with a fill to exactly 1
    engine::Ref<engine::ui::Text> txtSpellPrecentage;       // "Spell {0} %"
    engine::Ref<engine::ui::Image> txtImage;                // the bar, filled with the fill

    // "Spell 50 %" for 0.5: the fill in percent, cut toward zero.
    [[nodiscard]] static std::string PercentText(float fill);

    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Fill();
    void show(float v);
    void unlockNext();

    int pendingUnlocks_ = 0;  // full fills started and not yet completed
};
