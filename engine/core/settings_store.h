#pragma once
// Persistent 32-bit integer values by string key, kept as a JSON file in the player's data folder.
//
// Saving writes a temporary file of its own (created exclusively, so a planted link is never
// followed), syncs it and renames it over the store, so a crash never leaves a half-written store.
// The engine saves at the end of every frame in which a value changed, so a killed process loses
// at most that frame.
//
// Loading takes a regular file of at most kMaxFileBytes, never following a link and never waiting
// on a FIFO. A file that cannot be read is an error that leaves it as it is: the run keeps its
// values in memory and never writes over it. A file that was read but holds no valid store (not
// JSON, not an object, a value that is not a 32-bit integer) is corrupt: it is logged, kept aside
// under a name that no other copy has, and the store starts from defaults.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace engine {

class Log;

class SettingsStore {
public:
    static constexpr size_t kMaxFileBytes = size_t{1} << 20;

    // An empty path keeps the store in memory only.
    SettingsStore(std::filesystem::path file, Log& log);

    [[nodiscard]] int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const;
    void SetInt(std::string_view key, int32_t value);
    [[nodiscard]] bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();
    // Writes the store to its file; false (and a logged error) when it could not be written, and
    // false without a word when the file could not be read at the start (that was logged then).
    bool Save();
    // Saves once if a value changed since the last save or attempt; the engine's end of frame.
    void saveIfChanged();

    [[nodiscard]] const std::map<std::string, int32_t, std::less<>>& values() const { return values_; }
    [[nodiscard]] const std::filesystem::path& file() const { return file_; }
    [[nodiscard]] bool dirty() const { return dirty_; }
    // False when the store lives in memory only: no file, or one that could not be read.
    [[nodiscard]] bool persistent() const { return persistent_; }

private:
    void load();
    void keepCorruptAside(const std::string& problem);
    void removeStaleTemporaries();
    void changed();

    std::filesystem::path file_;
    Log& log_;
    std::map<std::string, int32_t, std::less<>> values_;
    bool persistent_ = false;
    bool dirty_ = false;    // holds values not yet in the file
    bool pending_ = false;  // changed since the last save or attempt
};

}  // namespace engine
