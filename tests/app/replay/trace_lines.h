#pragma once
// A trace from its scene's load on: what comes before is the session's own start-up (in a window,
// its renderer and sound device), which a headless replay does not have.

#include <sstream>
#include <string>
#include <vector>

namespace test {

inline std::vector<std::string> fromSceneLoad(const std::string& trace) {
    std::vector<std::string> lines;
    std::istringstream in(trace);
    bool loaded = false;
    for (std::string line; std::getline(in, line);) {
        loaded = loaded || line.find(" R scene loaded ") != std::string::npos;
        if (loaded) lines.push_back(line);
    }
    return lines;
}

}  // namespace test
