#pragma once
// Where a session's log goes, the same for the runner and the window: the trace ("-" for a stream,
// a file written anew, or none) and, unless the trace goes to the stream, the terminal at the
// level --log-level asks for.

#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "app/console_log.h"

namespace app {

// Appends the sinks to `sinks`; false with the reason when the trace file cannot be written.
bool addLogSinks(const std::string& trace, ConsoleLevel console, std::ostream& traceOut,
                 std::vector<std::shared_ptr<engine::LogSink>>& sinks, std::string& error);

}  // namespace app
