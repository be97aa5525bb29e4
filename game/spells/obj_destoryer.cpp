/*
 * Each enabling requests the object's destruction afresh; nothing here withdraws an earlier
 * request.
 */
#include "game/spells/obj_destoryer.h"

#include "engine/core/type_registry.h"

void objDestoryer::describe(engine::TypeBuilder<objDestoryer>& t) {
    t.field("destoryTime", &objDestoryer::destoryTime);
}

void objDestoryer::OnEnable() { engine().Destroy(object(), destoryTime); }
