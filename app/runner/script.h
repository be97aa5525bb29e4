#pragma once
// Runner scripts: one command per line, "<seconds> <verb> <arguments>", at simulated unscaled
// time. '#' starts a comment line; arguments with spaces go in double quotes. The verbs are those
// of verbs.h.
//
//   0.5 click GameManager.btn_tapToPlay
//   1   pointer down 540 960
//   2   set /Player:PathFollower.speed 3
//   2   print GameManager.LevelStarted
//   3   pref saveLeveL 4
//   4   call OSEvent LogoInCallBack "{\"code\": 0}"
//   9   quit

#include <string>
#include <vector>

#include "app/runner/verbs.h"

namespace app {

struct ScriptCommand {
    double at = 0.0;
    const VerbSpec* verb = nullptr;
    std::vector<std::string> args;  // checked for count and form by the verb
    std::string text;               // the line as written, for the trace
    int line = 0;
};

struct Script {
    std::string file;
    std::vector<ScriptCommand> commands;  // sorted by time, stable
};

// Parses a whole script; on the first malformed line returns false with "FILE:LINE: reason".
bool parseScript(const std::string& file, const std::string& text, Script& out, std::string& error);
// Reads and parses a script file; false with the reason when it is not a readable regular file.
bool loadScript(const std::string& file, Script& out, std::string& error);

// Splits a line into words; double quotes group, backslash escapes inside quotes.
bool splitWords(const std::string& line, std::vector<std::string>& words, std::string& error);

}  // namespace app
