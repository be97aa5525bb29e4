/*
 * Runs SettingsStore against real files in temporary folders and judges it by what is left on
 * disk, what a second store reads back and what reaches the log. A store reads its file while it
 * is constructed, so the tests plant the file first, attach the capture sink next and build the
 * store last; a sink added later would miss the load errors. Values live in memory until Save, and
 * a further store on the same path shows what was written. The last test leaves the saving to
 * Engine::step.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

#include "engine/core/engine.h"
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
        // The smallest int is written as a subtraction because the literal 2147483648 does not fit
        // an int, and the minus sign applies only after the literal has its type.
        s.SetInt("Coins", -2147483647 - 1);
        s.SetInt("Gems", 2147483647);
        s.SetInt("gone", 3);
        s.DeleteKey("gone");
        EXPECT_TRUE(s.HasKey("saveLeveL"));
        EXPECT_FALSE(s.HasKey("gone"));
        ASSERT_TRUE(s.Save());
    }
    // The first store is gone by now, so these values can only come from the file. The default of
    // 1 differs from the saved 7, so a lost key would show.
    engine::SettingsStore again(file, log);
    EXPECT_EQ(again.GetInt("saveLeveL", 1), 7);
    EXPECT_EQ(again.GetInt("Coins"), -2147483647 - 1);
    EXPECT_EQ(again.GetInt("Gems"), 2147483647);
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
        // _exit ends the child here; returning would let it run on through the test runner as a
        // second copy. The exit status carries the result of Save, since the parent does not see
        // expectations that fail in a child.
        _exit(s.Save() ? 0 : 1);
    }
    int status = 0;
    // Waiting first makes sure the child has finished its save before the parent opens the same
    // file.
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
        // This is the floor for every round: a child writes 101 and upwards, so any whole store
        // holds at least 100. Each child starts again at 101, so Coins may drop from one round to
        // the next.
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
        // The pauses are 3, 7, 11, 15 and 19 milliseconds, so the kills land at different points
        // of loading, filling and saving.
        usleep(static_cast<useconds_t>(3000 + round * 4000));
        kill(pid, SIGKILL);
        // Reaps the child, so no writer is left when the store below reads the file.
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
    // The numeric cases sit just outside the int range of -2147483648 to 2147483647. The largest
    // unsigned value is 2^64 - 1, which becomes -1 as a signed 64-bit number and would pass a
    // range check made after that conversion. The byte 0xff never occurs in UTF-8.
    const std::vector<Case> cases = {
        {"truncated", "{\"Coins\": 1"},
        {"not an object", "[1, 2]"},
        {"not an integer", "{\"Coins\": \"many\"}"},
        {"out of range", "{\"Coins\": 99999999999}"},
        {"one above the largest", "{\"Coins\": 2147483648}"},
        {"one below the smallest", "{\"Coins\": -2147483649}"},
        {"largest unsigned, which would wrap to -1", "{\"Coins\": 18446744073709551615}"},
        {"not UTF-8", "{\"\xff\": 1}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir{"spellwalk-prefs"};
        const auto file = dir.path() / "prefs.json";
        // The unnamed stream closes at the end of the statement, so the text is on disk before the
        // store reads it.
        std::ofstream(file) << c.text;
        engine::Log log;
        auto sink = std::make_shared<engine::CaptureSink>();
        log.addSink(sink);
        engine::SettingsStore s(file, log);
        EXPECT_EQ(s.GetInt("Coins", 0), 0);
        // An ASSERT, because the next line indexes the first record.
        ASSERT_EQ(sink->records().size(), 1u);
        EXPECT_EQ(sink->records()[0].level, engine::LogLevel::Error);
        int aside = 0;
        for (const auto& entry : fs::directory_iterator(dir.path()))
            if (entry.path().filename().string().starts_with("prefs.json.corrupt-")) {
                ++aside;
                std::ifstream in(entry.path());
                // The empty braces stand for the end-of-stream iterator, so the whole copy is read
                // and compared with the planted text.
                std::string kept((std::istreambuf_iterator<char>(in)), {});
                EXPECT_EQ(kept, c.text);
            }
        EXPECT_EQ(aside, 1);
        // The store stays usable after the corrupt file is set aside: a new value can be set and
        // saved under the original name.
        s.SetInt("Coins", 5);
        EXPECT_TRUE(s.Save());
    }
}

namespace {

// Reads the raw bytes; a file that cannot be opened gives an empty string.
std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Sorted because a directory iterator has no fixed order, and callers compare the result with an
// earlier or a literal list.
std::vector<std::string> namesIn(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

// A file that cannot be read is not corrupt: nothing is renamed or written over, the error is
// logged once, and the run keeps its values in memory. None of these may hang the start.
TEST(SettingsStore, AnUnreadableFileIsAnErrorThatLeavesItAlone) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> plant;
    };
    // Opening a FIFO for reading normally blocks until a writer comes, and /dev/zero never reaches
    // an end, so both would hang a plain read. The linked store holds valid text, yet Coins must
    // read as 0 and not 3: the link itself is refused.
    const std::vector<Case> cases = {
        {"a folder", [](const fs::path& f) { fs::create_directory(f); }},
        {"a FIFO", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0644), 0); }},
        {"a link to an endless device", [](const fs::path& f) { fs::create_symlink("/dev/zero", f); }},
        {"a link to a good store",
         [](const fs::path& f) {
             std::ofstream(f.parent_path() / "elsewhere.json") << "{\"Coins\": 3}";
             fs::create_symlink(f.parent_path() / "elsewhere.json", f);
         }},
        {"larger than the cap",
         [](const fs::path& f) {
             // Spaces are legal in JSON, so only the size is wrong: 11 characters, the padding of
             // kMaxFileBytes and the closing brace make 12 bytes more than the cap.
             std::ofstream(f) << "{\"Coins\": 3" << std::string(engine::SettingsStore::kMaxFileBytes, ' ') << "}";
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir{"spellwalk-prefs"};
        const auto file = dir.path() / "prefs.json";
        c.plant(file);
        const auto before = namesIn(dir.path());
        // symlink_status looks at the link itself; status would follow it and could not tell a
        // link from its target.
        const auto status = fs::symlink_status(file);
        engine::Log log;
        auto sink = std::make_shared<engine::CaptureSink>();
        log.addSink(sink);
        engine::SettingsStore s(file, log);
        ASSERT_EQ(sink->records().size(), 1u);
        EXPECT_TRUE(sink->texts()[0].find("could not be read") != std::string::npos) << sink->texts()[0];
        EXPECT_FALSE(s.persistent());
        EXPECT_EQ(s.GetInt("Coins", 0), 0);
        s.SetInt("Coins", 9);
        EXPECT_EQ(s.GetInt("Coins"), 9);
        EXPECT_FALSE(s.Save());
        // A changed value is waiting in memory here, yet this call must neither write nor add a
        // second log record; the checks below cover both.
        s.saveIfChanged();
        EXPECT_EQ(namesIn(dir.path()), before);
        EXPECT_EQ(fs::symlink_status(file).type(), status.type());
        EXPECT_EQ(sink->records().size(), 1u);
    }
}

TEST(SettingsStore, CorruptCopiesNeverReplaceEachOther) {
    test::TempDir dir{"spellwalk-prefs"};
    const auto file = dir.path() / "prefs.json";
    std::vector<std::string> texts;
    for (int i = 0; i < 3; ++i) {  // well within one second
        // The closing brace is left out, so each text is corrupt, and the differing number tells
        // the copies apart.
        texts.push_back("{\"Coins\": " + std::to_string(i));
        std::ofstream(file) << texts.back();
        engine::Log log;
        engine::SettingsStore s(file, log);
    }
    std::vector<std::string> kept;
    for (const auto& name : namesIn(dir.path())) {
        // Also shows that no prefs.json is left: each constructor moved the bad file away. Names
        // built from the clock in whole seconds alone would collide here.
        ASSERT_TRUE(name.starts_with("prefs.json.corrupt-")) << name;
        kept.push_back(readAll(dir / name));
    }
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, texts);
}

// The temporary file of a save is made fresh: a link planted under any name a save might use is
// never written through, and the leftovers of saves cut short are cleared at the next start.
TEST(SettingsStore, SavesNeverWriteThroughPlantedLinksAndClearStaleTemporaries) {
    test::TempDir dir{"spellwalk-prefs"};
    const auto file = dir.path() / "prefs.json";
    const auto victim = dir.path() / "victim.txt";
    std::ofstream(victim) << "untouched";
    const auto pidName = "prefs.json.tmp-" + std::to_string(::getpid());
    fs::create_symlink(victim, dir.path() / pidName);
    fs::create_symlink(victim, dir.path() / "prefs.json.tmp");
    std::ofstream(dir.path() / "prefs.json.tmp-4242") << "{\"Co";  // saves cut short, long ago
    std::ofstream(dir.path() / "prefs.json.tmp-Ab12Cd") << "{\"Co";
    std::ofstream(dir.path() / "prefs.json.tmp-now") << "{\"Co";  // maybe another process's save in flight
    // Two minutes old marks these as leftovers, while prefs.json.tmp-now keeps its fresh time and
    // must survive the start.
    for (const char* name : {"prefs.json.tmp-4242", "prefs.json.tmp-Ab12Cd"})
        fs::last_write_time(dir.path() / name, fs::file_time_type::clock::now() - std::chrono::minutes(2));
    // last_write_time would follow the link and age the victim, so the link's own time is set with
    // AT_SYMLINK_NOFOLLOW. The first entry leaves the access time as it is; the second puts the
    // modification time 120 seconds back.
    const struct timespec times[2] = {{0, UTIME_OMIT}, {::time(nullptr) - 120, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, (dir.path() / pidName).c_str(), times, AT_SYMLINK_NOFOLLOW), 0);
    engine::Log log;
    auto sink = std::make_shared<engine::CaptureSink>();
    log.addSink(sink);
    engine::SettingsStore s(file, log);
    // The three aged names with a suffix are gone, the link among them, but its target stays. The
    // plain prefs.json.tmp has no suffix after a dash and is left alone.
    EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"prefs.json.tmp", "prefs.json.tmp-now", "victim.txt"}));
    // Planted again because the start has just cleared the first one; the saves below must cope
    // with a link that appears while the store is in use.
    fs::create_symlink(victim, dir.path() / ("prefs.json.tmp-" + std::to_string(::getpid())));
    s.SetInt("Coins", 5);
    ASSERT_TRUE(s.Save());
    s.SetInt("Coins", 6);
    ASSERT_TRUE(s.Save());
    EXPECT_TRUE(sink->records().empty());
    EXPECT_EQ(readAll(victim), "untouched");
    EXPECT_TRUE(fs::is_symlink(dir.path() / "prefs.json.tmp"));
    EXPECT_EQ(engine::SettingsStore(file, log).GetInt("Coins"), 6);
}

// Every save replaces the file, so its inode tells whether a frame wrote it.
TEST(SettingsStore, TheEngineSavesAtTheEndOfEveryFrameInWhichAValueChanged) {
    test::TempDir dir{"spellwalk-prefs"};
    const auto file = dir.path() / "prefs.json";
    engine::EngineConfig config;
    config.profileDir = dir.path();
    engine::Engine e(config);
    // Gives 0 when the file does not exist.
    auto inode = [&] {
        struct stat st {};
        return ::stat(file.c_str(), &st) == 0 ? st.st_ino : ino_t(0);
    };
    e.step(0.02f);
    EXPECT_FALSE(fs::exists(file));

    e.prefs().SetInt("saveLeveL", 4);
    e.prefs().SetInt("Coins", 10);
    EXPECT_FALSE(fs::exists(file)) << "saved before the frame ended";
    e.step(0.02f);
    // Reads through a separate store, since e.prefs() would answer from memory even if nothing had
    // been written.
    EXPECT_EQ(engine::SettingsStore(file, e.log()).GetInt("saveLeveL"), 4);
    EXPECT_FALSE(e.prefs().dirty());
    const auto saved = inode();

    e.step(0.02f);
    e.prefs().SetInt("Coins", 10);  // the value it has: no change
    e.step(0.02f);
    EXPECT_EQ(inode(), saved);

    e.prefs().DeleteKey("Coins");
    e.step(0.02f);
    // Deleting a key counts as a change, so this frame writes the file again.
    EXPECT_NE(inode(), saved);
    EXPECT_FALSE(engine::SettingsStore(file, e.log()).HasKey("Coins"));
}
