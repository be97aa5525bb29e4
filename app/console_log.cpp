/*
 * Turns the level word into a ConsoleLevel and prints log records by it: errors whatever the
 * level, the other two kinds only when the stored level admits them.
 */
#include "app/console_log.h"

#include <iostream>

namespace app {

// The match is exact, case included: "Info" or "all " gives nullopt.
std::optional<ConsoleLevel> parseConsoleLevel(std::string_view text) {
    if (text == "error") return ConsoleLevel::Error;
    if (text == "info") return ConsoleLevel::Info;
    if (text == "all") return ConsoleLevel::All;
    return std::nullopt;
}

void ConsoleLog::write(const engine::LogRecord& record) {
    switch (record.level) {
        case engine::LogLevel::Error:
            std::cerr << "error: " << record.text << '\n';
            break;
        case engine::LogLevel::Info:
            if (level_ != ConsoleLevel::Error) std::cout << record.text << '\n';
            break;
        case engine::LogLevel::Runner:
            if (level_ == ConsoleLevel::All) std::cout << engine::formatTraceLine(record) << '\n';
            break;
    }
}

}  // namespace app
