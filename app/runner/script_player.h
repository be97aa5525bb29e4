#pragma once
// Carries out a script's commands as their time comes: the same player for the headless runner
// and the window. Each command is written to the trace as a runner line; a failure is written
// there too and to `messages` as "FILE:LINE: reason".

#include <cstddef>
#include <functional>
#include <iosfwd>

#include "app/runner/script.h"

namespace engine {
class Engine;
}

namespace app {

class ScriptPlayer {
public:
    ScriptPlayer(Script script, std::ostream& messages);

    // Carries out, in order, every command due by `now` (unscaled seconds); stops after `quit`.
    void runDue(engine::Engine& engine, double now);
    // Called with each command once it has been carried out, failed or not (a session recording).
    void onCommand(std::function<void(const ScriptCommand&)> listener) { onCommand_ = std::move(listener); }
    // Reports the commands left when the run ended at `end` seconds: they were never carried out.
    void reportUnreached(engine::Engine& engine, double end);

    [[nodiscard]] bool quitRequested() const { return quit_; }
    [[nodiscard]] int commandsRun() const { return run_; }
    [[nodiscard]] int commandsFailed() const { return failed_; }
    [[nodiscard]] size_t commandsLeft() const { return script_.commands.size() - next_; }

private:
    Script script_;
    std::ostream& messages_;
    std::function<void(const ScriptCommand&)> onCommand_;
    size_t next_ = 0;
    bool quit_ = false;
    int run_ = 0;
    int failed_ = 0;
};

}  // namespace app
