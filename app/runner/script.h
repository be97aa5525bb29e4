#pragma once
// Runner scripts: one command per line, "<seconds> <verb> <arguments>", at simulated unscaled
// time. '#' starts a comment line; arguments with spaces go in double quotes.
//
//   0.5 click GameManager.btn_tapToPlay
//   1   pointer down 540 960
//   2   set Enemy#2.debugReduceHealth true
//   2   print GameManager.LevelStarted
//   3   pref saveLeveL 4
//   4   call OSEvent LogoInCallBack "{\"code\": 0}"
//   9   quit

#include <string>
#include <vector>

namespace app {

enum class Verb { Pointer, Click, Key, Draw, DrawFile, Set, Print, Pref, Native, Call, Quit };

struct ScriptCommand {
    double at = 0.0;
    Verb verb = Verb::Quit;
    std::vector<std::string> args;  // verb-specific, already checked for count and form
    std::string text;               // the line as written, for the trace
    int line = 0;
};

struct Script {
    std::string file;
    std::vector<ScriptCommand> commands;  // sorted by time, stable
};

// Parses a whole script; on the first malformed line returns false with "FILE:LINE: reason".
bool parseScript(const std::string& file, const std::string& text, Script& out, std::string& error);
bool loadScript(const std::string& file, Script& out, std::string& error);

// Splits a line into words; double quotes group, backslash escapes inside quotes.
bool splitWords(const std::string& line, std::vector<std::string>& words, std::string& error);

[[nodiscard]] const char* verbName(Verb v);

}  // namespace app
