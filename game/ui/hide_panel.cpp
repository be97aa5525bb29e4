/*
 * Registers DeActive as an operation that can be called by name.
 */
#include "game/ui/hide_panel.h"

#include "engine/core/type_registry.h"

void HidePanel::describe(engine::TypeBuilder<HidePanel>& t) { t.op("DeActive", &HidePanel::DeActive); }
