#include "engine/engine_types.h"

#include "engine/anim/anim_types.h"
#include "engine/anim/animation_library.h"
#include "engine/audio/audio_service.h"
#include "engine/audio/audio_types.h"
#include "engine/camera/camera_types.h"
#include "engine/camera/screen.h"
#include "engine/core/engine.h"
#include "engine/path/path_types.h"
#include "engine/tween/tween_service.h"

namespace engine {

void registerEngineTypes(TypeRegistry& registry) {
    registerAnimTypes(registry);
    registerAudioTypes(registry);
    registerPathTypes(registry);
    registerCameraTypes(registry);
}

void installEngineServices(Engine& engine) {
    Screen::install(engine);
    TweenService::install(engine);
    AnimationLibrary::install(engine);
    AudioService::install(engine);
}

}  // namespace engine
