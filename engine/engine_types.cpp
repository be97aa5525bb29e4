/*
 * Connects the engine's component types and services to the rest of the program through two free
 * functions. The first gives the type registry each component class with the name it is registered
 * under; the second hands the engine to each service's static install function. Neither keeps
 * state here: they work only on the registry or engine passed in by reference. Both run straight
 * down their list, so the order of the lines is the order of registration and installation.
 */
#include "engine/engine_types.h"

#include "engine/anim/animation_library.h"
#include "engine/anim/animator.h"
#include "engine/audio/audio_service.h"
#include "engine/audio/audio_source.h"
#include "engine/camera/camera.h"
#include "engine/core/engine.h"
#include "engine/core/type_registry.h"
#include "engine/fx/particle_system.h"
#include "engine/gesture/drawing_surface.h"
#include "engine/gesture/gesture_library.h"
#include "engine/gesture/pattern_preview.h"
#include "engine/haptics/haptics.h"
#include "engine/input/input.h"
#include "engine/input/script_input_player.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_surface.h"
#include "engine/nav/navigation.h"
#include "engine/path/path_follower.h"
#include "engine/path/spline_path.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/cone_twist_joint.h"
#include "engine/physics/hinge_joint.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/screen/screen.h"
#include "engine/tween/tween_service.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toast_view.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/world_anchor.h"

namespace engine {

// One line a type: each describes its own fields and operations (its static `describe`). A base
// comes before the types that inherit its fields.
void registerEngineTypes(TypeRegistry& registry) {
    // Stands ahead of the box, sphere and capsule types to keep the base-first rule; a new shape
    // that inherits its fields belongs below this line.
    registry.add<Collider>("Collider");
    registry.add<BoxCollider>("BoxCollider");
    registry.add<SphereCollider>("SphereCollider");
    registry.add<CapsuleCollider>("CapsuleCollider");
    registry.add<RigidBody>("RigidBody");
    registry.add<Joint>("Joint");
    registry.add<HingeJoint>("HingeJoint");
    registry.add<ConeTwistJoint>("ConeTwistJoint");
    registry.add<NavSurface>("NavSurface");
    registry.add<NavAgent>("NavAgent");
    registry.add<Animator>("Animator");
    registry.add<AudioSource>("AudioSource");
    registry.add<SplinePath>("SplinePath");
    registry.add<PathFollower>("PathFollower");
    registry.add<Camera>("Camera");
    // The registered name leaves out the C++ namespace, here and for the gesture, render and fx
    // types below, so a class of the same name in another namespace would ask for the same name.
    registry.add<ui::Canvas>("Canvas");
    registry.add<ui::RectTransform>("RectTransform");
    registry.add<ui::CanvasGroup>("CanvasGroup");
    registry.add<ui::Graphic>("Graphic");
    registry.add<ui::Image>("Image");
    registry.add<ui::Text>("Text");
    registry.add<ui::Button>("Button");
    registry.add<ui::ToastView>("ToastView");
    registry.add<ui::Slider>("Slider");
    registry.add<ui::WorldAnchor>("WorldAnchor");
    registry.add<gesture::DrawingSurface>("DrawingSurface");
    registry.add<gesture::PatternPreview>("PatternPreview");
    registry.add<render::MeshRenderer>("MeshRenderer");
    registry.add<fx::ParticleSystem>("ParticleSystem");
}

// An install can count only on the services from the lines above it: Input runs with Screen
// already installed, and ScriptInputPlayer runs after all the others.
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
