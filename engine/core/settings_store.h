#pragma once
// Persistent 32-bit integer values by string key, kept as a JSON file in the player's data folder.
// Save writes a new file and renames it over the old one, so a crash never leaves a half-written
// store. A corrupt file is logged, kept aside for inspection, and the store starts from defaults.

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace engine {

class Log;

class SettingsStore {
public:
    // An empty path keeps the store in memory only.
    SettingsStore(std::filesystem::path file, Log& log);

    [[nodiscard]] int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const;
    void SetInt(std::string_view key, int32_t value);
    [[nodiscard]] bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();
    // Writes the store to its file; false (and a logged error) when it could not be written.
    bool Save();

    [[nodiscard]] const std::map<std::string, int32_t, std::less<>>& values() const { return values_; }
    [[nodiscard]] const std::filesystem::path& file() const { return file_; }
    [[nodiscard]] bool dirty() const { return dirty_; }

private:
    void load();
    std::filesystem::path file_;
    Log& log_;
    std::map<std::string, int32_t, std::less<>> values_;
    bool dirty_ = false;
};

}  // namespace engine
