#include "app/runner/script.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

namespace app {

namespace {

struct VerbRule {
    Verb verb;
    size_t minArgs;
    size_t maxArgs;
    const char* usage;
};

const std::map<std::string, VerbRule>& verbs() {
    static const std::map<std::string, VerbRule> table{
        {"pointer", {Verb::Pointer, 3, 3, "pointer down|move|up X Y"}},
        {"click", {Verb::Click, 1, 1, "click TARGET"}},
        {"key", {Verb::Key, 1, 1, "key space|escape|home"}},
        {"draw", {Verb::Draw, 1, 1, "draw PATTERN_ID"}},
        {"draw-file", {Verb::DrawFile, 1, 1, "draw-file PATH"}},
        {"set", {Verb::Set, 2, 2, "set TARGET VALUE"}},
        {"print", {Verb::Print, 1, 1, "print TARGET"}},
        {"pref", {Verb::Pref, 2, 2, "pref KEY VALUE"}},
        {"native", {Verb::Native, 1, 1, "native JSON_TEXT"}},
        {"call", {Verb::Call, 2, 3, "call OBJECT OPERATION [TEXT]"}},
        {"quit", {Verb::Quit, 0, 0, "quit"}},
    };
    return table;
}

bool parseNumber(const std::string& s, double& out) {
    const char* b = s.data();
    const char* e = b + s.size();
    auto r = std::from_chars(b, e, out);
    return r.ec == std::errc() && r.ptr == e && std::isfinite(out);
}

bool isInt32(const std::string& s) {
    long long v = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    return r.ec == std::errc() && r.ptr == s.data() + s.size() && v >= INT32_MIN && v <= INT32_MAX;
}

}  // namespace

const char* verbName(Verb v) {
    for (const auto& [name, rule] : verbs())
        if (rule.verb == v) return name.c_str();
    return "?";
}

bool splitWords(const std::string& line, std::vector<std::string>& words, std::string& error) {
    words.clear();
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        if (i >= line.size()) break;
        std::string w;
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
        const auto first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') continue;
        std::vector<std::string> words;
        std::string why;
        if (!splitWords(line, words, why)) return fail(why);
        if (words.size() < 2) return fail("expected \"<seconds> <verb> <arguments>\"");
        ScriptCommand cmd;
        cmd.line = number;
        cmd.text = line.substr(first);
        if (!parseNumber(words[0], cmd.at) || cmd.at < 0) return fail("'" + words[0] + "' is not a time in seconds");
        auto v = verbs().find(words[1]);
        if (v == verbs().end()) return fail("unknown verb '" + words[1] + "'");
        const VerbRule& rule = v->second;
        cmd.verb = rule.verb;
        cmd.args.assign(words.begin() + 2, words.end());
        if (cmd.args.size() < rule.minArgs || cmd.args.size() > rule.maxArgs)
            return fail("usage: " + std::string(rule.usage));
        switch (cmd.verb) {
            case Verb::Pointer: {
                const auto& a = cmd.args[0];
                if (a != "down" && a != "move" && a != "up") return fail("usage: " + std::string(rule.usage));
                double x, y;
                if (!parseNumber(cmd.args[1], x) || !parseNumber(cmd.args[2], y))
                    return fail("pointer coordinates must be numbers");
                break;
            }
            case Verb::Key: {
                const auto& k = cmd.args[0];
                if (k != "space" && k != "escape" && k != "home") return fail("unknown key '" + k + "'");
                break;
            }
            case Verb::Pref:
                if (cmd.args[0].empty()) return fail("empty settings key");
                if (!isInt32(cmd.args[1])) return fail("'" + cmd.args[1] + "' is not a 32-bit integer");
                break;
            case Verb::Set:
            case Verb::Print:
            case Verb::Click:
                if (cmd.args[0].empty()) return fail("empty target");
                break;
            default:
                break;
        }
        out.commands.push_back(std::move(cmd));
    }
    std::stable_sort(out.commands.begin(), out.commands.end(),
                     [](const ScriptCommand& a, const ScriptCommand& b) { return a.at < b.at; });
    return true;
}

bool loadScript(const std::string& file, Script& out, std::string& error) {
    std::ifstream in(file);
    if (!in) {
        error = file + ": cannot open the script";
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    return parseScript(file, ss.str(), out, error);
}

}  // namespace app
