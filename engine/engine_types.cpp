#include "engine/engine_types.h"

#include "engine/anim/anim_types.h"
#include "engine/anim/animation_library.h"
#include "engine/audio/audio_service.h"
#include "engine/audio/audio_types.h"
#include "engine/camera/camera_types.h"
#include "engine/core/engine.h"
#include "engine/fx/particle_system.h"
#include "engine/gesture/gesture_library.h"
#include "engine/gesture/gesture_types.h"
#include "engine/haptics/haptics.h"
#include "engine/input/input.h"
#include "engine/input/script_input_player.h"
#include "engine/nav/nav_types.h"
#include "engine/nav/navigation.h"
#include "engine/path/path_types.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/physics_world.h"
#include "engine/render/render_types.h"
#include "engine/screen/screen.h"
#include "engine/tween/tween_service.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_types.h"

namespace engine {

void registerEngineTypes(TypeRegistry& registry) {
    registerPhysicsTypes(registry);
    registerNavTypes(registry);
    registerAnimTypes(registry);
    registerAudioTypes(registry);
    registerPathTypes(registry);
    registerCameraTypes(registry);
    ui::registerUiTypes(registry);
    gesture::registerGestureTypes(registry);
    render::registerRenderTypes(registry);
    registry.add<fx::ParticleSystem>("ParticleSystem");
}

void installEngineServices(Engine& engine) {
    Screen::install(engine);
    input::Input::install(engine);
    PhysicsWorld::install(engine);
    Navigation::install(engine);
    TweenService::install(engine);
    AnimationLibrary::install(engine);
    AudioService::install(engine);
    ui::UiSystem::install(engine);
    haptics::Haptics::install(engine);
    gesture::GestureLibrary::install(engine);
    input::ScriptInputPlayer::install(engine);
}

}  // namespace engine
