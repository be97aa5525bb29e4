#include "engine/core/settings_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/core/log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kTemporaryMark = ".tmp-";

std::string errnoText(int err) { return std::strerror(err); }

// What reading the store's file found: its text, no file at all, or why it could not be read.
struct FileRead {
    bool missing = false;
    std::optional<std::string> text;
    std::string problem;
};

// Reads a regular file of at most `cap` bytes. A link is not followed, and a FIFO or a device is
// refused before it is opened (and opened without blocking, should one replace the file between
// the two looks), so the start never hangs.
FileRead readRegularFile(const fs::path& path, size_t cap) {
    FileRead r;
    struct stat before {};
    if (::lstat(path.c_str(), &before) != 0) {
        if (errno == ENOENT)
            r.missing = true;
        else
            r.problem = errnoText(errno);
        return r;
    }
    if (!S_ISREG(before.st_mode)) {
        r.problem = "not a regular file";
        return r;
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        r.problem = errnoText(errno);
        return r;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        r.problem = "not a regular file";
    } else if (static_cast<uint64_t>(st.st_size) > cap) {
        r.problem = "larger than " + std::to_string(cap) + " bytes";
    } else {
        std::string text;
        char buf[16384];
        for (;;) {
            const ssize_t n = ::read(fd, buf, sizeof buf);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                r.problem = errnoText(errno);
                break;
            }
            if (n == 0) {
                r.text = std::move(text);
                break;
            }
            text.append(buf, static_cast<size_t>(n));
            if (text.size() > cap) {  // it grew while being read
                r.problem = "larger than " + std::to_string(cap) + " bytes";
                break;
            }
        }
    }
    ::close(fd);
    return r;
}

// Renames `from` to `to` unless `to` exists; false with errno EEXIST when it does.
bool renameNoReplace(const fs::path& from, const fs::path& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    // A file system without the flag: a hard link fails on an existing name just the same.
    if (::link(from.c_str(), to.c_str()) != 0) return false;
    ::unlink(from.c_str());
    return true;
}

// The values of a store's text, or why the text holds no valid store.
std::optional<std::string> parseStore(const std::string& text, std::map<std::string, int32_t, std::less<>>& out) {
    try {
        const auto j = nlohmann::json::parse(text);
        if (!j.is_object()) return "not a JSON object";
        for (auto it = j.begin(); it != j.end(); ++it) {
            const auto& v = it.value();
            if (!v.is_number_integer()) return "value of '" + it.key() + "' is not an integer";
            // An unsigned value read as signed would wrap (18446744073709551615 would be -1).
            const bool fits = v.is_number_unsigned()
                                  ? v.get<uint64_t>() <= uint64_t(std::numeric_limits<int32_t>::max())
                                  : v.get<int64_t>() >= std::numeric_limits<int32_t>::min() &&
                                        v.get<int64_t>() <= std::numeric_limits<int32_t>::max();
            if (!fits) return "value of '" + it.key() + "' is not a 32-bit integer";
            out[it.key()] = static_cast<int32_t>(v.get<int64_t>());
        }
        return std::nullopt;
    } catch (const std::exception& e) {
        return std::string(e.what());
    }
}

}  // namespace

SettingsStore::SettingsStore(fs::path file, Log& log) : file_(std::move(file)), log_(log) { load(); }

void SettingsStore::load() {
    if (file_.empty()) return;
    const FileRead read = readRegularFile(file_, kMaxFileBytes);
    if (!read.missing && !read.text) {
        log_.error("Settings: the store " + file_.string() + " could not be read (" + read.problem +
                   "); it is left as it is and this run keeps its values in memory only");
        return;
    }
    persistent_ = true;
    removeStaleTemporaries();
    if (read.missing) return;
    if (auto problem = parseStore(*read.text, values_)) {
        values_.clear();
        keepCorruptAside(*problem);
    }
}

void SettingsStore::keepCorruptAside(const std::string& problem) {
    const auto stamp =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    const std::string base = file_.string() + ".corrupt-" + std::to_string(stamp);
    // Copies kept within one second get a count, so no copy ever replaces another.
    for (int n = 0; n < 1000; ++n) {
        const fs::path aside = n == 0 ? fs::path(base) : fs::path(base + "-" + std::to_string(n));
        if (renameNoReplace(file_, aside)) {
            log_.error("Settings: the store " + file_.string() + " is corrupt (" + problem + "); kept as " +
                       aside.string() + ", starting from defaults");
            return;
        }
        if (errno != EEXIST) break;
    }
    // Saving now would destroy the only copy: keep this run in memory instead.
    persistent_ = false;
    log_.error("Settings: the store " + file_.string() + " is corrupt (" + problem + ") and could not be kept aside (" +
               errnoText(errno) + "); it is left as it is and this run keeps its values in memory only");
}

void SettingsStore::removeStaleTemporaries() {
    // Temporaries of saves that were cut short. A save takes moments, so one left a minute ago is
    // no other process's save in flight. Removing one removes a link, never its target.
    const auto staleBefore = fs::file_time_type::clock::now() - std::chrono::minutes(1);
    const std::string prefix = file_.filename().string() + std::string(kTemporaryMark);
    std::error_code ec;
    for (fs::directory_iterator it(file_.parent_path(), ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->path().filename().string().starts_with(prefix)) continue;
        struct stat st {};
        if (::lstat(it->path().c_str(), &st) != 0) continue;
        if (fs::file_time_type::clock::from_sys(std::chrono::system_clock::from_time_t(st.st_mtime)) > staleBefore)
            continue;
        std::error_code rm;
        fs::remove(it->path(), rm);
    }
}

int32_t SettingsStore::GetInt(std::string_view key, int32_t defaultValue) const {
    auto it = values_.find(key);
    return it == values_.end() ? defaultValue : it->second;
}

void SettingsStore::changed() {
    dirty_ = true;
    pending_ = true;
}

void SettingsStore::SetInt(std::string_view key, int32_t value) {
    auto [it, added] = values_.try_emplace(std::string(key), value);
    if (!added && it->second == value) return;
    it->second = value;
    changed();
}

bool SettingsStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void SettingsStore::DeleteKey(std::string_view key) {
    if (auto it = values_.find(key); it != values_.end()) {
        values_.erase(it);
        changed();
    }
}

void SettingsStore::DeleteAll() {
    if (values_.empty()) return;
    values_.clear();
    changed();
}

void SettingsStore::saveIfChanged() {
    if (pending_) Save();
}

bool SettingsStore::Save() {
    pending_ = false;
    if (file_.empty()) {
        dirty_ = false;
        return true;
    }
    if (!persistent_) return false;
    std::string text;
    try {
        nlohmann::json j = nlohmann::json::object();
        for (const auto& [k, v] : values_) j[k] = v;
        text = j.dump(2) + "\n";
    } catch (const std::exception& e) {  // a key that is not UTF-8
        log_.error("Settings: could not save " + file_.string() + " (" + e.what() + ")");
        return false;
    }

    std::error_code ec;
    fs::create_directories(file_.parent_path(), ec);
    // A fresh name created exclusively: nothing planted under it can be followed or reused.
    std::string tmp = file_.string() + std::string(kTemporaryMark) + "XXXXXX";
    const int fd = ::mkostemp(tmp.data(), O_CLOEXEC);
    std::string problem;
    if (fd < 0) problem = errnoText(errno);
    size_t written = 0;
    while (problem.empty() && written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0)
            problem = n < 0 ? errnoText(errno) : "nothing written";
        else
            written += static_cast<size_t>(n);
    }
    // The data must be on disk before the rename makes it the store.
    if (problem.empty() && ::fsync(fd) != 0) problem = errnoText(errno);
    if (fd >= 0 && ::close(fd) != 0 && problem.empty()) problem = errnoText(errno);
    if (problem.empty() && std::rename(tmp.c_str(), file_.c_str()) != 0) problem = errnoText(errno);
    if (!problem.empty()) {
        if (fd >= 0) ::unlink(tmp.c_str());
        log_.error("Settings: could not save " + file_.string() + " (" + problem + ")");
        return false;
    }
    // And the rename itself, so a crash right after cannot bring the old store back.
    const fs::path dir = file_.parent_path().empty() ? fs::path(".") : file_.parent_path();
    if (const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    dirty_ = false;
    return true;
}

}  // namespace engine
