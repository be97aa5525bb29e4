/*
 * Stamps each line with frame and time, then passes it to the attached sinks, or to a backlog
 * while there are none. A sink being attached is first given the backlog, then joins the live
 * list. One mutex covers writing, attaching and removing, so lines from several threads reach the
 * sinks one at a time.
 */
#include "engine/core/log.h"

#include <algorithm>
#include <cstdio>
#include <iostream>

namespace engine {

std::string formatTraceLine(const LogRecord& record) {
    char head[64];
    std::snprintf(head, sizeof head, "%lld %.3f %c ", static_cast<long long>(record.frame), record.time,
                  static_cast<char>(record.level));
    return head + record.text;
}

void ConsoleSink::write(const LogRecord& record) {
    // Runner lines are treated as info here: they go to stdout and are hidden when showInfo_ is
    // false.
    if (record.level == LogLevel::Error) {
        std::cerr << "error: " << record.text << '\n';
    } else if (showInfo_) {
        std::cout << record.text << '\n';
    }
}

FileSink::FileSink(const std::string& path) : out_(path, std::ios::app) {}

void FileSink::write(const LogRecord& record) {
    out_ << formatTraceLine(record) << '\n';
    // Flushed per line, so the trace is complete up to the last line if the program dies.
    out_.flush();
}

void StreamSink::write(const LogRecord& record) { out_ << formatTraceLine(record) << '\n'; }

bool CaptureSink::contains(std::string_view text, LogLevel level) const {
    return std::any_of(records_.begin(), records_.end(),
                       [&](const LogRecord& r) { return r.level == level && r.text == text; });
}

bool CaptureSink::contains(std::string_view text) const {
    return std::any_of(records_.begin(), records_.end(), [&](const LogRecord& r) { return r.text == text; });
}

int CaptureSink::count(std::string_view text) const {
    return static_cast<int>(
        std::count_if(records_.begin(), records_.end(), [&](const LogRecord& r) { return r.text == text; }));
}

std::vector<std::string> CaptureSink::texts() const {
    std::vector<std::string> out;
    out.reserve(records_.size());
    for (const auto& r : records_) out.push_back(r.text);
    return out;
}

void Log::write(LogLevel level, std::string_view text) {
    std::lock_guard lock(mutex_);
    LogRecord record;
    if (clock_) std::tie(record.frame, record.time) = clock_();
    record.level = level;
    record.text = std::string(text);
    if (sinks_.empty()) {
        // The earliest lines are kept and later ones only counted: of 1200, 1000 stay and 200 are
        // dropped.
        if (backlog_.size() < kBacklogLimit)
            backlog_.push_back(std::move(record));
        else
            ++backlogDropped_;
        return;
    }
    // Sinks may be added while writing (a test capturing from a handler): iterate over a copy.
    auto sinks = sinks_;
    for (auto& sink : sinks) sink->write(record);
}

void Log::addSink(std::shared_ptr<LogSink> sink) {
    std::lock_guard lock(mutex_);
    // The backlog is not cleared, so sinks attached later get it too.
    for (const auto& r : backlog_) sink->write(r);
    if (backlogDropped_ > 0) {
        // A drop implies a full backlog, so back() exists; the note takes the frame and time of
        // the last kept line.
        LogRecord note = backlog_.back();
        note.level = LogLevel::Error;
        note.text = "Log: " + std::to_string(backlogDropped_) +
                    " more lines written before any output was attached "
                    "were dropped";
        sink->write(note);
    }
    sinks_.push_back(std::move(sink));
}

void Log::removeSink(const std::shared_ptr<LogSink>& sink) {
    std::lock_guard lock(mutex_);
    // Once the last sink is gone, new lines go to the backlog again.
    std::erase(sinks_, sink);
}

}  // namespace engine
