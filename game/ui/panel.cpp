/*
 * Opens and closes the panel with scale tweens, keeping one handle for the opening and a list for
 * the closings, since several closings may overlap. Without a tween service both calls return at
 * once, and a closing's action does not run.
 */
#include "game/ui/panel.h"

#include "engine/core/type_registry.h"
#include "engine/tween/tween_service.h"

void Panel::describe(engine::TypeBuilder<Panel>& t) {
    t.field("UseEnable", &Panel::UseEnable)
        .field("type", &Panel::type)
        .op("OpenPanel", &Panel::OpenPanel)
        .op("ClosePanel", static_cast<void (Panel::*)()>(&Panel::ClosePanel));
}

void Panel::OnEnable() {
    if (UseEnable) OpenPanel();
}

void Panel::OpenPanel() {
    auto* tweens = engine::TweenService::of(engine());
    if (!tweens) return;
    for (auto& c : closings_) c.Kill();
    closings_.clear();
    opening_ = tweens->Scale(transform(), glm::vec3(1.0f), kDuration).SetEase(type);
}

void Panel::ClosePanel() { ClosePanel(nullptr); }

void Panel::ClosePanel(std::function<void()> OnComplete) {
    auto* tweens = engine::TweenService::of(engine());
    if (!tweens) return;
    opening_.Kill();
    // Finished closings are dropped here so the list does not grow with each use; running ones
    // stay, so their actions still come.
    std::erase_if(closings_, [](const engine::Tween& c) { return !c.isActive(); });
    engine::Tween closing = tweens->Scale(transform(), glm::vec3(0.0f), kDuration).SetEase(engine::Ease::InBack);
    if (OnComplete) closing.OnComplete(std::move(OnComplete));
    closings_.push_back(closing);
}

bool Panel::closing() const {
    for (const auto& c : closings_)
        if (c.isActive()) return true;
    return false;
}
