/*
 * Copies a slider's fill and colour onto this object's transform and mesh in LateUpdate, after the
 * frame's Update calls. Start records the full bar's position, from which each shift is measured.
 */
#include "game/combat/health_bar_view.h"

#include "engine/core/type_registry.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "game/combat/health_system.h"

void HealthBarView::describe(engine::TypeBuilder<HealthBarView>& t) {
    t.field("bar", &HealthBarView::bar).field("width", &HealthBarView::width);
}

void HealthBarView::Start() { restX_ = transform().localPosition.x; }

void HealthBarView::LateUpdate() {
    auto* slider = bar.get();
    if (!slider) return;
    const float fraction = slider->normalizedValue();
    auto& t = transform();
    t.localScale.x = width * fraction;
    // Scaling shrinks the bar about its centre, so the centre moves left by half the lost width.
    // With width 2 and fraction 0.25 the scale is 0.5 and the shift 0.75, which keeps a unit-wide
    // mesh's left end at -1.
    t.localPosition.x = restX_ - width * (1.0f - fraction) / 2.0f;
    auto* mesh = GetComponent<engine::render::MeshRenderer>();
    auto* fill = HealthSystem::FillImageOf(*slider);
    if (mesh && fill) mesh->color = fill->color;
}
