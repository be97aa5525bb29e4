#include "app/log_sinks.h"

#include <fstream>

namespace app {

bool addLogSinks(const std::string& trace, ConsoleLevel console, std::ostream& traceOut,
                 std::vector<std::shared_ptr<engine::LogSink>>& sinks, std::string& error) {
    if (trace == "-") {
        sinks.push_back(std::make_shared<engine::StreamSink>(traceOut));
        return true;
    }
    if (!trace.empty()) {
        // A trace file holds this run only: emptied first, then written line by line.
        if (!std::ofstream(trace, std::ios::trunc)) return error = "cannot write the trace file " + trace, false;
        sinks.push_back(std::make_shared<engine::FileSink>(trace));
    }
    sinks.push_back(std::make_shared<ConsoleLog>(console));
    return true;
}

}  // namespace app
