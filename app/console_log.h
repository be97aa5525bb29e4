#pragma once
// The log as a player sees it in a terminal, at the level `--log-level` asks for.

#include <optional>
#include <string_view>

#include "engine/core/log.h"

namespace app {

enum class ConsoleLevel {
    Error,  // errors only, on stderr as "error: <text>"
    Info,   // and information lines on stdout
    All,    // and the runner's own lines (scene loads, script commands), as trace lines
};

// "error", "info" or "all"; nullopt for anything else.
[[nodiscard]] std::optional<ConsoleLevel> parseConsoleLevel(std::string_view text);

class ConsoleLog final : public engine::LogSink {
public:
    explicit ConsoleLog(ConsoleLevel level) : level_(level) {}
    void write(const engine::LogRecord& record) override;

private:
    ConsoleLevel level_;
};

}  // namespace app
