#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/log.h"
#include "engine/core/settings_store.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;

TEST(SettingsStore, DefaultsHasDeleteAndReloadInANewStore) {
    test::TempDir dir{"spellwalk-prefs"};
    engine::Log log;
    const auto file = dir.path() / "prefs.json";
    {
        engine::SettingsStore s(file, log);
        EXPECT_EQ(s.GetInt("saveLeveL", 1), 1);
        EXPECT_FALSE(s.HasKey("saveLeveL"));
        s.SetInt("saveLeveL", 7);
        s.SetInt("Coins", -2147483647 - 1);
        s.SetInt("gone", 3);
        s.DeleteKey("gone");
        EXPECT_TRUE(s.HasKey("saveLeveL"));
        EXPECT_FALSE(s.HasKey("gone"));
        ASSERT_TRUE(s.Save());
    }
    engine::SettingsStore again(file, log);
    EXPECT_EQ(again.GetInt("saveLeveL", 1), 7);
    EXPECT_EQ(again.GetInt("Coins"), -2147483647 - 1);
    EXPECT_FALSE(again.HasKey("gone"));
}

TEST(SettingsStore, ReloadInANewProcess) {
    test::TempDir dir{"spellwalk-prefs"};
    const auto file = dir.path() / "prefs.json";
    const pid_t pid = fork();
    if (pid == 0) {
        engine::Log log;
        engine::SettingsStore s(file, log);
        s.SetInt("tapToPlay", 1);
        _exit(s.Save() ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    engine::Log log;
    engine::SettingsStore s(file, log);
    EXPECT_EQ(s.GetInt("tapToPlay"), 1);
}

TEST(SettingsStore, AProcessKilledWhileSavingLosesNoSavedValue) {
    test::TempDir dir{"spellwalk-prefs"};
    const auto file = dir.path() / "prefs.json";
    {
        engine::Log log;
        engine::SettingsStore s(file, log);
        s.SetInt("Coins", 100);
        ASSERT_TRUE(s.Save());
    }
    // A child saves as fast as it can, with many keys so that each write takes a while; it is
    // killed at several moments. After each kill the file must be a whole store: either the old
    // value or a newer one, never a torn file.
    for (int round = 0; round < 5; ++round) {
        const pid_t pid = fork();
        if (pid == 0) {
            engine::Log log;
            engine::SettingsStore s(file, log);
            for (int i = 0; i < 2000; ++i) s.SetInt("filler" + std::to_string(i), i);
            for (int v = 101;; ++v) {
                s.SetInt("Coins", v);
                s.Save();
            }
        }
        usleep(static_cast<useconds_t>(3000 + round * 4000));
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        engine::Log log;
        auto sink = std::make_shared<engine::CaptureSink>();
        log.addSink(sink);
        engine::SettingsStore s(file, log);
        EXPECT_TRUE(sink->records().empty()) << "the store was torn in round " << round;
        EXPECT_GE(s.GetInt("Coins"), 100);
    }
}

TEST(SettingsStore, CorruptFileIsLoggedKeptAsideAndReplacedByDefaults) {
    struct Case {
        const char* name;
        const char* text;
    };
    const std::vector<Case> cases = {
        {"truncated", "{\"Coins\": 1"},
        {"not an object", "[1, 2]"},
        {"not an integer", "{\"Coins\": \"many\"}"},
        {"out of range", "{\"Coins\": 99999999999}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir{"spellwalk-prefs"};
        const auto file = dir.path() / "prefs.json";
        std::ofstream(file) << c.text;
        engine::Log log;
        auto sink = std::make_shared<engine::CaptureSink>();
        log.addSink(sink);
        engine::SettingsStore s(file, log);
        EXPECT_EQ(s.GetInt("Coins", 0), 0);
        ASSERT_EQ(sink->records().size(), 1u);
        EXPECT_EQ(sink->records()[0].level, engine::LogLevel::Error);
        int aside = 0;
        for (const auto& entry : fs::directory_iterator(dir.path()))
            if (entry.path().filename().string().starts_with("prefs.json.corrupt-")) {
                ++aside;
                std::ifstream in(entry.path());
                std::string kept((std::istreambuf_iterator<char>(in)), {});
                EXPECT_EQ(kept, c.text);
            }
        EXPECT_EQ(aside, 1);
        s.SetInt("Coins", 5);
        EXPECT_TRUE(s.Save());
    }
}
