#include "app/setup.h"

#include <cstdlib>
#include <mutex>

#include "engine/engine_types.h"
#include "game/game_types.h"

namespace app {

namespace fs = std::filesystem;

fs::path findAssets() {
    if (const char* env = std::getenv("SPELLWALK_ASSETS"); env && *env) return env;
#ifdef SPELLWALK_DEFAULT_ASSETS
    if (fs::exists(fs::path(SPELLWALK_DEFAULT_ASSETS) / "project.json")) return SPELLWALK_DEFAULT_ASSETS;
#endif
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        for (const fs::path& p : {exe.parent_path() / "assets", exe.parent_path().parent_path() / "assets",
                                  exe.parent_path().parent_path().parent_path() / "assets"})
            if (fs::exists(p / "project.json")) return p;
    }
    return "assets";
}

fs::path defaultProfileDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return fs::path(xdg) / "spellwalk";
    if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".local/share/spellwalk";
    return ".spellwalk";
}

void registerAllTypes() {
    static std::once_flag once;
    std::call_once(once, [] {
        auto& registry = engine::TypeRegistry::global();
        engine::registerEngineTypes(registry);
        game::registerGameTypes(registry);
    });
}

void installServices(engine::Engine& engine, const SessionOptions& options) {
    engine::installEngineServices(engine);
    (void)options;
}

}  // namespace app
