// The settings store on any file content: a store it loads (whole, or from defaults when the
// content is corrupt) saves a file that loads back to the same values, without an error.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/core/log.h"
#include "engine/core/settings_store.h"
#include "fuzz_check.h"

namespace fs = std::filesystem;

namespace {

// A folder of this process, in memory where the system offers one (saves sync to disk).
const fs::path& folder() {
    static const fs::path dir = [] {
        std::error_code ec;
        const fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
        fs::path d = base / ("spellwalk-fuzz-settings-" + std::to_string(::getpid()));
        fs::create_directories(d);
        return d;
    }();
    return dir;
}

bool hasError(const engine::CaptureSink& sink) {
    for (const auto& r : sink.records())
        if (r.level == engine::LogLevel::Error) return true;
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder(), ec)) fs::remove_all(e.path(), ec);
    const fs::path file = folder() / "prefs.json";
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    engine::Log log;
    auto first = std::make_shared<engine::CaptureSink>();
    log.addSink(first);
    engine::SettingsStore store(file, log);
    const auto loaded = store.values();
    store.SetInt("fuzz", static_cast<int32_t>(size));
    FUZZ_CHECK(store.Save(), "a loaded store saves");

    engine::Log again;
    auto second = std::make_shared<engine::CaptureSink>();
    again.addSink(second);
    engine::SettingsStore reread(file, again);
    FUZZ_CHECK(!hasError(*second), "a saved store loads without an error");
    FUZZ_CHECK(reread.values() == store.values(), "a saved store loads back to the same values");
    for (const auto& [key, value] : loaded)
        FUZZ_CHECK(key == "fuzz" || reread.GetInt(key) == value, "every loaded value survives the round trip");
    return 0;
}
