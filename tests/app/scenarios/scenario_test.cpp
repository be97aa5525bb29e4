// Runs every tests/scenarios/*.scenario through the headless runner, one test each named after
// the file's stem (Scenario.walk_through_level). A scenario is a runner script whose "#!" lines
// say how to run it and what the trace must show:
//
//   #! args --scene Launcher --seconds 12 --pref saveLeveL=3   (options of `spellwalk run`)
//   #! expect R scene loaded "Level 3"        (trace lines that must appear, in this order)
//   #! absent Stop Moving Player              (no trace line may contain this text)
//   #! no-errors                              (no error line in the trace)
//   #! pref saveLeveL=4                       (the settings store at the end)
//   #! exit 0
//
// A failed expectation is reported at the scenario's own FILE:LINE. Each scenario starts from a
// fresh profile folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/cli.h"
#include "app/runner/runner.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

struct Directive {
    std::string text;
    int line = 0;
};

struct Scenario {
    fs::path file;
    std::vector<std::string> args;
    int argsLine = 0;
    std::vector<Directive> expect, absent, prefs;
    std::optional<Directive> noErrors;
    int exit = 0;
    int exitLine = 0;
};

Scenario readScenario(const fs::path& file) {
    Scenario s;
    s.file = file;
    std::ifstream in(file);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (line.rfind("#! ", 0) != 0) continue;
        std::istringstream words(line.substr(3));
        std::string key;
        words >> key;
        std::string rest;
        std::getline(words, rest);
        if (!rest.empty() && rest.front() == ' ') rest.erase(0, 1);
        const Directive d{rest, number};
        if (key == "args") {
            std::vector<std::string> parts;
            std::string err;
            if (!app::splitWords(rest, parts, err)) ADD_FAILURE_AT(file.c_str(), number) << err;
            s.args.insert(s.args.end(), parts.begin(), parts.end());
            s.argsLine = number;
        } else if (key == "expect") {
            s.expect.push_back(d);
        } else if (key == "absent") {
            s.absent.push_back(d);
        } else if (key == "pref") {
            s.prefs.push_back(d);
        } else if (key == "no-errors") {
            s.noErrors = d;
        } else if (key == "exit") {
            s.exit = std::stoi(rest);
            s.exitLine = number;
        } else {
            ADD_FAILURE_AT(file.c_str(), number) << "unknown directive '#! " << key << "'";
        }
    }
    return s;
}

class ScenarioTest : public ::testing::Test {
public:
    explicit ScenarioTest(fs::path file) : file_(std::move(file)) {}

    void TestBody() override {
        const Scenario s = readScenario(file_);
        const std::string where = file_.string();
        app::RunOptions options;
        std::string error;
        if (!app::parseRunArguments(s.args, options, error)) {
            ADD_FAILURE_AT(where.c_str(), s.argsLine) << error;
            return;
        }
        const test::TempDir profile{"spellwalk-scenario"};
        options.session.assets = fs::path(SPELLWALK_SOURCE_DIR) / "assets";
        options.session.profile = profile.path();
        options.scriptFile = where;
        options.trace = "-";
        options.dumpPrefs = true;
        options.summary = false;
        std::ostringstream trace, messages;
        const auto result = app::run(options, trace, messages);
        const std::string text = trace.str();
        std::vector<std::string> lines;
        std::istringstream in(text);
        for (std::string l; std::getline(in, l);) lines.push_back(l);

        // The trace is shown once, with the first failure.
        bool shown = false;
        auto traceOnce = [&]() -> std::string {
            if (shown) return "";
            shown = true;
            return "\n--- trace ---\n" + text + "--- messages ---\n" + messages.str();
        };
        if (result.exitCode != s.exit)
            ADD_FAILURE_AT(where.c_str(), s.exitLine ? s.exitLine : s.argsLine)
                << "exit code " << result.exitCode << ", expected " << s.exit << traceOnce();
        size_t at = 0;
        for (const auto& e : s.expect) {
            while (at < lines.size() && lines[at].find(e.text) == std::string::npos) ++at;
            if (at == lines.size()) {
                ADD_FAILURE_AT(where.c_str(), e.line) << "missing, in this order: " << e.text << traceOnce();
                break;
            }
            ++at;
        }
        for (const auto& a : s.absent)
            for (const auto& l : lines)
                if (l.find(a.text) != std::string::npos)
                    ADD_FAILURE_AT(where.c_str(), a.line) << "unexpected: " << l << traceOnce();
        if (s.noErrors)
            for (const auto& l : lines) {
                std::istringstream w(l);
                std::string frame, time, level;
                w >> frame >> time >> level;
                if (level == "E") ADD_FAILURE_AT(where.c_str(), s.noErrors->line) << "error line: " << l << traceOnce();
            }
        for (const auto& p : s.prefs)
            if (std::find(lines.begin(), lines.end(), p.text) == lines.end())
                ADD_FAILURE_AT(where.c_str(), p.line) << "the settings store lacks " << p.text << traceOnce();
    }

private:
    fs::path file_;
};

// Registers one test per scenario file before the tests run.
const bool registered = [] {
    const fs::path dir = fs::path(SPELLWALK_SOURCE_DIR) / "tests" / "scenarios";
    std::vector<fs::path> files;
    if (fs::exists(dir))
        for (const auto& e : fs::directory_iterator(dir))
            if (e.path().extension() == ".scenario") files.push_back(e.path());
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        std::string name = file.stem().string();
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        ::testing::RegisterTest("Scenario", name.c_str(), nullptr, nullptr, file.c_str(), 1,
                                [file]() -> ::testing::Test* { return new ScenarioTest(file); });
    }
    return true;
}();

}  // namespace
