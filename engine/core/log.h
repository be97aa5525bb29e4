#pragma once
// The engine's log: plain text lines at two levels, fanned out to sinks (console, file, capture).
// Each record carries the frame number and game time at which it was written.

#include <cstdint>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel : char {
    Info = 'I',
    Error = 'E',
    Runner = 'R',  // lines written by the headless runner itself (scene loads, script commands)
};

struct LogRecord {
    int64_t frame = 0;
    double time = 0.0;  // game time, seconds
    LogLevel level = LogLevel::Info;
    std::string text;
};

class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void write(const LogRecord& record) = 0;
};

// Writes "<text>" to stdout, errors to stderr; the plain form a player sees in a terminal.
class ConsoleSink final : public LogSink {
public:
    explicit ConsoleSink(bool showInfo = true) : showInfo_(showInfo) {}
    void write(const LogRecord& record) override;

private:
    bool showInfo_;
};

// Appends "<frame> <time> <level> <text>" lines to a file (the trace format).
class FileSink final : public LogSink {
public:
    explicit FileSink(const std::string& path);
    [[nodiscard]] bool isOpen() const { return out_.is_open(); }
    void write(const LogRecord& record) override;

private:
    std::ofstream out_;
};

// Writes trace lines to any stream (the runner's --trace -).
class StreamSink final : public LogSink {
public:
    explicit StreamSink(std::ostream& out) : out_(out) {}
    void write(const LogRecord& record) override;

private:
    std::ostream& out_;
};

// Keeps every record in memory; tests assert on exact texts.
class CaptureSink final : public LogSink {
public:
    void write(const LogRecord& record) override { records_.push_back(record); }
    [[nodiscard]] const std::vector<LogRecord>& records() const { return records_; }
    [[nodiscard]] bool contains(std::string_view text, LogLevel level) const;
    [[nodiscard]] bool contains(std::string_view text) const;
    [[nodiscard]] int count(std::string_view text) const;
    [[nodiscard]] std::vector<std::string> texts() const;
    void clear() { records_.clear(); }

private:
    std::vector<LogRecord> records_;
};

// Formats a record as one trace line: "<frame> <game time> <I|E|R> <text>".
[[nodiscard]] std::string formatTraceLine(const LogRecord& record);

// Lines written while the log has no sink (a session's start-up, before its outputs are attached)
// are kept and handed, in order, to each sink attached later, ahead of its live lines; so a
// start-up error is seen and counted whatever order the outputs are attached in.
class Log {
public:
    using Clock = std::function<std::pair<int64_t, double>()>;  // (frame, game time)
    static constexpr size_t kBacklogLimit = 1000;

    void info(std::string_view text) { write(LogLevel::Info, text); }
    void error(std::string_view text) { write(LogLevel::Error, text); }
    void runner(std::string_view text) { write(LogLevel::Runner, text); }
    void write(LogLevel level, std::string_view text);

    void addSink(std::shared_ptr<LogSink> sink);
    void removeSink(const std::shared_ptr<LogSink>& sink);
    void setClock(Clock clock) { clock_ = std::move(clock); }

private:
    std::vector<std::shared_ptr<LogSink>> sinks_;
    std::vector<LogRecord> backlog_;  // written while there was no sink
    size_t backlogDropped_ = 0;       // beyond kBacklogLimit
    Clock clock_;
    std::mutex mutex_;  // the background scene loader may log from its thread
};

}  // namespace engine
