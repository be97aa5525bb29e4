/*
 * Turns script text into a time-ordered list of checked commands. loadScript reads the file and
 * passes it to parseScript, which splits each line with splitWords, looks up the verb and lets it
 * check its arguments. The first bad line ends parsing with its file and line number in the
 * message, so one mistake refuses the whole script.
 */
#include "app/runner/script.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/option_values.h"

namespace app {

bool splitWords(const std::string& line, std::vector<std::string>& words, std::string& error) {
    words.clear();
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        if (i >= line.size()) break;
        std::string w;
        // Only a quote at the start of a word opens a quoted one, which may hold spaces or be
        // empty: a"b c" splits into a"b and c". Inside the quotes a backslash takes the next
        // character literally, so "a\"b" gives a"b; outside them it is an ordinary character.
        if (line[i] == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                const char c = line[i++];
                if (c == '\\' && i < line.size()) {
                    w += line[i++];
                } else if (c == '"') {
                    closed = true;
                    break;
                } else {
                    w += c;
                }
            }
            if (!closed) return error = "unterminated quote", false;
        } else {
            while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) w += line[i++];
        }
        words.push_back(std::move(w));
    }
    return true;
}

bool parseScript(const std::string& file, const std::string& text, Script& out, std::string& error) {
    out.file = file;
    out.commands.clear();
    std::istringstream in(text);
    std::string line;
    int number = 0;
    auto fail = [&](const std::string& why) {
        error = file + ":" + std::to_string(number) + ": " + why;
        return false;
    };
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Names and values end up in JSON (the trace, the settings store), which holds UTF-8 only.
        if (!isUtf8(line)) return fail("the line is not UTF-8 text");
        const auto first = line.find_first_not_of(" \t");
        // The "#! args" header of a recording is skipped here as a comment, which lets the same
        // file serve as a script.
        if (first == std::string::npos || line[first] == '#') continue;
        std::vector<std::string> words;
        std::string why;
        if (!splitWords(line, words, why)) return fail(why);
        if (words.size() < 2) return fail("expected \"<seconds> <verb> <arguments>\"");
        ScriptCommand cmd;
        cmd.line = number;
        // The text keeps its quoting, since the recorder writes it out again with only the time
        // replaced.
        cmd.text = line.substr(first);
        const auto at = parseDecimal(words[0], 0.0, 1e9);
        if (!at) return fail("'" + words[0] + "' is not a time in seconds");
        cmd.at = *at;
        cmd.verb = findVerb(words[1]);
        if (!cmd.verb) return fail("unknown verb '" + words[1] + "'");
        cmd.args.assign(words.begin() + 2, words.end());
        if (cmd.args.size() < cmd.verb->minArgs || cmd.args.size() > cmd.verb->maxArgs)
            return fail("usage: " + std::string(cmd.verb->usage));
        // A verb's check returns the reason for refusing, or an empty string to accept.
        if (cmd.verb->check)
            if (std::string refused = cmd.verb->check(cmd.args); !refused.empty()) return fail(refused);
        out.commands.push_back(std::move(cmd));
    }
    // Lines may be written in any order of time. The sort is stable, so commands with equal times
    // keep their file order: times 2, 1, 1 for A, B, C become B, C, A.
    std::stable_sort(out.commands.begin(), out.commands.end(),
                     [](const ScriptCommand& a, const ScriptCommand& b) { return a.at < b.at; });
    return true;
}

bool loadScript(const std::string& file, Script& out, std::string& error) {
    std::error_code ec;
    const auto status = std::filesystem::status(file, ec);
    if (ec || !std::filesystem::exists(status)) return error = file + ": no such script file", false;
    // A directory or a device opens as a stream and reads as nothing: a run without its commands.
    if (!std::filesystem::is_regular_file(status)) return error = file + ": the script is not a regular file", false;
    std::ifstream in(file);
    if (!in) return error = file + ": cannot read the script", false;
    std::stringstream ss;
    ss << in.rdbuf();
    if (in.bad()) return error = file + ": cannot read the script", false;
    return parseScript(file, ss.str(), out, error);
}

}  // namespace app
