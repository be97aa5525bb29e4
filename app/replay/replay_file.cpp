/*
 * Reads the option words back out of a recording: it scans the file line by line and splits what
 * follows each "#! args" marker with splitWords, appending the words in file order.
 */
#include "app/replay/replay_file.h"

#include <filesystem>
#include <fstream>

#include "app/runner/script.h"

namespace app {

bool readRecordedArguments(const std::string& file, std::vector<std::string>& args, std::string& error) {
    args.clear();
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return error = file + ": no such recording", false;
    std::ifstream in(file, std::ios::binary);
    if (!in) return error = file + ": cannot read the recording", false;
    bool found = false;
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // The marker is 7 characters long and must end the line or be followed by a space, so "#!
        // argsfoo" is skipped, while a bare "#! args" counts as found and adds no words.
        if (line.rfind("#! args", 0) != 0 || (line.size() > 7 && line[7] != ' ')) continue;
        std::vector<std::string> words;
        std::string why;
        if (!splitWords(line.substr(7), words, why))
            return error = file + ":" + std::to_string(number) + ": " + why, false;
        args.insert(args.end(), words.begin(), words.end());
        found = true;
    }
    if (!found)
        return error = file + ": no \"#! args\" line, so not a recording (spellwalk play --record makes them)", false;
    return true;
}

}  // namespace app
