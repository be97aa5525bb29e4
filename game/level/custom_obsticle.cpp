/*
 * Connects an obstacle to its platform at start, then gives the derived kinds their figure test
 * and their way to report an opening.
 */
#include "game/level/custom_obsticle.h"

#include "engine/gesture/pattern_preview.h"
#include "game/level/platform_manager.h"

void CustomObsticleBase::Start() {
    obsticleName_ = kindName();
    if (auto* p = GetComponentInParent<platformManager>(true)) _platformManager = p->ref<platformManager>();
}

bool CustomObsticleBase::CheckGesture(std::string_view gestureID) const {
    // Looked up afresh on each call, with inactive objects left out, so the figure that counts is
    // the one active at that moment.
    auto* preview = GetComponentInChildren<engine::gesture::PatternPreview>(false);
    if (!preview) {
        LogError("Gesture pattern Draw not Founded");
        return false;
    }
    if (gestureID == preview->id()) return true;
    LogInfo("Gesture Not Match with you pattern");
    return false;
}

void CustomObsticleBase::removeFromPlatform() {
    if (auto* p = _platformManager.get())
        p->RemovePatternObsticle(object());
    else
        LogError(std::string(kindName()) + ": '" + object().name() + "' has no platform to report its opening to");
}
