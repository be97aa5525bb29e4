/*
 * Lists the Animator members a registry can reach by name. The casts pick the string_view
 * overloads, since the bare address of an overloaded method would be ambiguous.
 */
#include "engine/anim/anim_types.h"

#include "engine/anim/animator.h"
#include "engine/core/type_registry.h"

namespace engine {

void registerAnimTypes(TypeRegistry& registry) {
    registry.add<Animator>("Animator")
        .field("controller", &Animator::controller)
        .op("SetTrigger", static_cast<void (Animator::*)(std::string_view)>(&Animator::SetTrigger))
        .op("ResetTrigger", static_cast<void (Animator::*)(std::string_view)>(&Animator::ResetTrigger))
        .op("Play", &Animator::Play);
}

}  // namespace engine
