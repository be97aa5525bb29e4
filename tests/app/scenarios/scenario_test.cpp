// Runs every tests/scenarios/*.scenario through the headless runner. A scenario is a runner
// script whose "#!" lines say how to run it and what the trace must show:
//
//   #! args --scene Launcher --seconds 12 --pref saveLeveL=3
//   #! expect R scene loaded "Level 3"        (trace lines that must appear, in this order)
//   #! absent Stop Moving Player              (no trace line may contain this text)
//   #! no-errors                              (no error line in the trace)
//   #! pref saveLeveL=4                       (the settings store at the end)
//   #! exit 0
//
// Each scenario starts from a fresh profile folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/runner/runner.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

struct Scenario {
    fs::path file;
    std::vector<std::string> args;
    std::vector<std::string> expect;
    std::vector<std::string> absent;
    std::vector<std::string> prefs;
    bool noErrors = false;
    int exit = 0;
};

Scenario readScenario(const fs::path& file) {
    Scenario s;
    s.file = file;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("#! ", 0) != 0) continue;
        std::istringstream words(line.substr(3));
        std::string key;
        words >> key;
        std::string rest;
        std::getline(words, rest);
        if (!rest.empty() && rest.front() == ' ') rest.erase(0, 1);
        if (key == "args") {
            std::vector<std::string> parts;
            std::string err;
            app::splitWords(rest, parts, err);
            s.args.insert(s.args.end(), parts.begin(), parts.end());
        } else if (key == "expect") {
            s.expect.push_back(rest);
        } else if (key == "absent") {
            s.absent.push_back(rest);
        } else if (key == "pref") {
            s.prefs.push_back(rest);
        } else if (key == "no-errors") {
            s.noErrors = true;
        } else if (key == "exit") {
            s.exit = std::stoi(rest);
        }
    }
    return s;
}

std::vector<fs::path> scenarioFiles() {
    std::vector<fs::path> out;
    const fs::path dir = fs::path(SPELLWALK_SOURCE_DIR) / "tests" / "scenarios";
    if (fs::exists(dir))
        for (const auto& e : fs::directory_iterator(dir))
            if (e.path().extension() == ".scenario") out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
}

app::RunOptions optionsFor(const Scenario& s, const fs::path& profile) {
    app::RunOptions o;
    o.session.assets = fs::path(SPELLWALK_SOURCE_DIR) / "assets";
    o.session.profile = profile;
    o.scriptFile = s.file.string();
    o.trace = "-";
    o.dumpPrefs = true;
    o.summary = false;
    for (size_t i = 0; i < s.args.size(); ++i) {
        const std::string& a = s.args[i];
        auto value = [&]() -> std::string { return i + 1 < s.args.size() ? s.args[++i] : std::string{}; };
        if (a == "--scene")
            o.scene = value();
        else if (a == "--seconds")
            o.seconds = std::stod(value());
        else if (a == "--frames")
            o.frames = std::stoll(value());
        else if (a == "--dt")
            o.dt = std::stod(value());
        else if (a == "--seed")
            o.session.seed = std::stoull(value());
        else if (a == "--offline")
            o.session.offline = true;
        else if (a == "--channel")
            o.session.channel = value();
        else if (a == "--safe-area-top")
            o.session.safeAreaTop = std::stoi(value());
        else if (a == "--pref") {
            const std::string kv = value();
            const size_t eq = kv.find('=');
            o.prefs.emplace_back(kv.substr(0, eq), std::stoi(kv.substr(eq + 1)));
        } else
            ADD_FAILURE() << s.file << ": unknown argument " << a;
    }
    return o;
}

class ScenarioTest : public ::testing::TestWithParam<fs::path> {};

}  // namespace

TEST_P(ScenarioTest, TraceShowsTheExpectedLines) {
    const Scenario s = readScenario(GetParam());
    const test::TempDir profile{"spellwalk-scenario"};
    std::ostringstream trace, messages;
    const auto result = app::run(optionsFor(s, profile.path()), trace, messages);
    const std::string text = trace.str();
    EXPECT_EQ(result.exitCode, s.exit) << messages.str();

    std::istringstream in(text);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    size_t at = 0;
    for (const auto& e : s.expect) {
        while (at < lines.size() && lines[at].find(e) == std::string::npos) ++at;
        EXPECT_LT(at, lines.size()) << "missing, in order: " << e << "\n--- trace ---\n" << text;
        if (at >= lines.size()) break;
        ++at;
    }
    for (const auto& a : s.absent)
        for (const auto& l : lines) EXPECT_EQ(l.find(a), std::string::npos) << "unexpected: " << l;
    if (s.noErrors)
        for (const auto& l : lines) {
            std::istringstream w(l);
            std::string frame, time, level;
            w >> frame >> time >> level;
            EXPECT_NE(level, "E") << "error line: " << l;
        }
    for (const auto& p : s.prefs)
        EXPECT_NE(std::find(lines.begin(), lines.end(), p), lines.end()) << "settings store lacks " << p << "\n"
                                                                         << text;
}

INSTANTIATE_TEST_SUITE_P(Scenarios, ScenarioTest, ::testing::ValuesIn(scenarioFiles()),
                         [](const ::testing::TestParamInfo<fs::path>& info) {
                             std::string n = info.param.stem().string();
                             for (char& c : n)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return n;
                         });
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(ScenarioTest);
