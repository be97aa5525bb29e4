/*
 * Keeps platform, network and quit state in one engine service, created on first use by of(). The
 * platform is chosen at compile time, and setOffline sets the reported network state. Quit raises
 * an event for listeners and does not itself end the process.
 */
#include "engine/app_platform/application.h"

#if defined(__APPLE__)
#include <TargetConditionals.h>
#endif

#include "engine/core/engine.h"

namespace engine {

namespace {

constexpr RuntimePlatform buildPlatform() {
#if defined(__ANDROID__)
    return RuntimePlatform::Android;
#elif defined(__APPLE__) && TARGET_OS_IPHONE
    // TARGET_OS_IPHONE comes from TargetConditionals.h; a macOS build has it as 0 and falls
    // through to Desktop.
    return RuntimePlatform::IOS;
#else
    return RuntimePlatform::Desktop;
#endif
}

}  // namespace

const char* toString(RuntimePlatform platform) {
    switch (platform) {
        case RuntimePlatform::Desktop:
            return "desktop";
        case RuntimePlatform::Android:
            return "android";
        case RuntimePlatform::IOS:
            return "ios";
    }
    return "unknown";
}

Application::Application(Engine& engine) : Service(engine), platform_(buildPlatform()) {}

Application& Application::of(Engine& engine) {
    if (auto* app = engine.service<Application>()) return *app;
    return engine.addService<Application>();
}

void Application::setOffline(bool offline) {
    reachability_ = offline ? NetworkReachability::NotReachable : NetworkReachability::ReachableViaLocalAreaNetwork;
}

void Application::Quit() {
    if (quitRequested_) return;
    // Set before the event is raised, so a listener that calls Quit again returns above instead of
    // raising it twice.
    quitRequested_ = true;
    engine().log().info("Application: quit requested");
    quitRequestedEvent.raise();
}

}  // namespace engine
