#pragma once
// Reading a recording back: the options of `spellwalk run` written on its "#! args" lines (a
// recording has one; a scenario of tests/scenarios may have several, read in order).

#include <string>
#include <vector>

namespace app {

// The words of every "#! args" line of `file`; false with "FILE: reason" when the file cannot be
// read or holds no such line.
bool readRecordedArguments(const std::string& file, std::vector<std::string>& args, std::string& error);

}  // namespace app
