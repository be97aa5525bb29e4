#pragma once
// One session start-up for the headless runner and the window: every component type registered,
// the game's process-wide state reset, the engine created with the given log sinks attached and
// the session's services installed; then a scene of the build list (or a scratch scene file) loaded.

#include <memory>
#include <string>
#include <vector>

#include "app/setup.h"

namespace app {

class Session {
public:
    // The started session, or nullptr with the reason (an assets folder without project.json).
    // `sinks` are attached before the services are installed, so nothing they log is lost.
    [[nodiscard]] static std::unique_ptr<Session> start(const SessionOptions& options,
                                                        const std::vector<std::shared_ptr<engine::LogSink>>& sinks,
                                                        std::string& error);

    [[nodiscard]] engine::Engine& engine() { return *engine_; }
    [[nodiscard]] const engine::EngineConfig& config() const { return engine_->config(); }

    // The scene a run starts in: `name`, or the first of the build list when it is empty.
    [[nodiscard]] std::string sceneToStart(const std::string& name) const;
    // Loads that scene now; false with the reason (a name not in the build list lists those that are).
    bool loadScene(const std::string& name, std::string& error);

private:
    explicit Session(const SessionOptions& options);
    std::unique_ptr<engine::Engine> engine_;
};

}  // namespace app
