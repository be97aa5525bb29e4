#pragma once
// The native message channel to the advertising simulator, a separate program of this project:
// started as a child process and spoken to over a pipe each way, one JSON object a line
// (tools/ad_simulator describes the lines). Calls wait for their answer, and each frame's poll
// sends the game's unscaled time and reads what became due, so a run is deterministic.
//
// A simulator that exits, stops answering within kAnswerSeconds or writes nonsense is stopped;
// the channel then answers false and 0 and reports nothing, and the reason comes once in
// NativeEvents::errors. The destructor ends the simulator (it exits when its input closes).

#include <sys/types.h>

#include <memory>
#include <string>
#include <vector>

#include "game/services/native_channel.h"

namespace VelaSDK {

class SimulatorChannel final : public NativeChannel {
public:
    static constexpr double kAnswerSeconds = 5.0;

    // Starts `command` (the program and its arguments); nullptr with the reason when it cannot.
    [[nodiscard]] static std::unique_ptr<SimulatorChannel> start(const std::vector<std::string>& command,
                                                                 std::string& error);
    ~SimulatorChannel() override;
    SimulatorChannel(const SimulatorChannel&) = delete;
    SimulatorChannel& operator=(const SimulatorChannel&) = delete;

    void send(int32_t code, const std::string& text) override;
    [[nodiscard]] bool callBool(std::string_view method) override;
    [[nodiscard]] int32_t callInt(std::string_view method) override;
    void poll(double unscaledSeconds, NativeEvents& out) override;

    [[nodiscard]] bool running() const { return pid_ > 0; }

private:
    SimulatorChannel(pid_t pid, int toChild, int fromChild) : pid_(pid), toChild_(toChild), fromChild_(fromChild) {}

    bool writeLine(const std::string& line);
    // The next line, or false when none came in time.
    bool readLine(std::string& line);
    // The answer of a call, as JSON text; empty when the simulator failed.
    std::string call(std::string_view method);
    void fail(const std::string& reason);
    void stop();

    pid_t pid_ = -1;
    int toChild_ = -1;
    int fromChild_ = -1;
    std::string buffer_;                 // read but not yet taken
    std::vector<std::string> failures_;  // not yet reported
};

}  // namespace VelaSDK
