#pragma once
// The application as the game sees it: the platform it runs on, whether the internet can be
// reached, and the request to quit. The app sets platform and reachability at start-up (for
// example from --offline); the window loop or the runner polls quitRequested() and ends the run.
//
// Install: Application::of(engine) returns the engine's instance, adding it on first use, so a
// caller never meets a missing service. Defaults: the platform of this build, reachable by LAN.

#include <string>

#include "engine/core/event.h"
#include "engine/core/service.h"

namespace engine {

enum class RuntimePlatform {
    Desktop,
    Android,
    IOS,
};

enum class NetworkReachability {
    NotReachable,
    ReachableViaCarrierDataNetwork,
    ReachableViaLocalAreaNetwork,
};

[[nodiscard]] const char* toString(RuntimePlatform platform);

class Application final : public Service {
public:
    explicit Application(Engine& engine);

    // The engine's application service, added on first use.
    [[nodiscard]] static Application& of(Engine& engine);

    [[nodiscard]] RuntimePlatform platform() const { return platform_; }
    void setPlatform(RuntimePlatform platform) { platform_ = platform; }

    [[nodiscard]] NetworkReachability internetReachability() const { return reachability_; }
    void setInternetReachability(NetworkReachability reachability) { reachability_ = reachability; }
    // Shorthand for the command line's --offline: not reachable, or back to reachable by LAN.
    void setOffline(bool offline);
    // True unless the internet is not reachable at all.
    [[nodiscard]] bool internetReachable() const { return reachability_ != NetworkReachability::NotReachable; }

    // Asks the application to end after the current frame. The first request logs one line and
    // raises quitRequestedEvent; later requests change nothing.
    void Quit();
    [[nodiscard]] bool quitRequested() const { return quitRequested_; }
    Event<> quitRequestedEvent;

private:
    RuntimePlatform platform_;
    NetworkReachability reachability_ = NetworkReachability::ReachableViaLocalAreaNetwork;
    bool quitRequested_ = false;
};

}  // namespace engine
