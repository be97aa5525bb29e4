#include "app/runner/script_player.h"

#include <cstdio>
#include <ostream>

#include "engine/core/engine.h"

namespace app {

namespace {

// Commands are due within this margin of their time, so a frame time that does not divide the
// command's time evenly still reaches it in the frame that starts at it.
constexpr double kDueMargin = 1e-9;

std::string seconds(double s) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", s);
    return text;
}

}  // namespace

ScriptPlayer::ScriptPlayer(Script script, std::ostream& messages) : script_(std::move(script)), messages_(messages) {}

void ScriptPlayer::runDue(engine::Engine& engine, double now) {
    while (!quit_ && next_ < script_.commands.size() && script_.commands[next_].at <= now + kDueMargin) {
        const ScriptCommand& cmd = script_.commands[next_++];
        if (cmd.verb->device) {
            // As the recorded window wrote it: the arguments one space apart.
            std::string line = "input";
            for (const std::string& arg : cmd.args) line += " " + arg;
            engine.log().runner(line);
        } else {
            engine.log().runner("script " + cmd.text);
        }
        ++run_;
        VerbContext context{engine};
        std::string why;
        if (!cmd.verb->run(context, cmd.args, why)) {
            ++failed_;
            engine.log().runner("script " + script_.file + ":" + std::to_string(cmd.line) + " failed: " + why);
            messages_ << script_.file << ":" << cmd.line << ": " << why << '\n';
        }
        quit_ = quit_ || context.quit;
        if (onCommand_) onCommand_(cmd);
    }
}

void ScriptPlayer::reportUnreached(engine::Engine& engine, double end) {
    if (quit_ || next_ >= script_.commands.size()) return;
    const ScriptCommand& first = script_.commands[next_];
    const std::string text = std::to_string(commandsLeft()) + " script command(s) due after the end of the run at " +
                             seconds(end) + " s were not carried out, the first " + script_.file + ":" +
                             std::to_string(first.line) + " at " + seconds(first.at) + " s";
    engine.log().runner(text);
    messages_ << text << '\n';
}

}  // namespace app
