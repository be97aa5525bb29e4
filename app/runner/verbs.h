#pragma once
// The script verbs, declared once: how each is written, what it takes, what it does. The script
// parser checks lines against this table, the player carries commands out through it, and
// `spellwalk run --help` lists it, so the three cannot disagree.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Engine;
}

namespace app {

// What a command acts on while it is carried out.
struct VerbContext {
    engine::Engine& engine;
    bool quit = false;  // set by `quit`: the run ends before the next frame
};

struct VerbSpec {
    std::string_view name;
    std::string_view usage;    // the line as written after its time: "pointer down|move|up X Y"
    std::string_view summary;  // what it does, one line
    size_t minArgs = 0;
    size_t maxArgs = 0;
    // Checks the arguments when the script is read: "" or why the line is refused.
    std::string (*check)(const std::vector<std::string>& args) = nullptr;
    // Carries the command out now: false with the reason when it cannot be.
    bool (*run)(VerbContext& context, const std::vector<std::string>& args, std::string& error) = nullptr;
    // A window's device event kept by a recording: the trace shows it as "input ARGS", as the
    // recorded window's own trace did, rather than as a script command.
    bool device = false;
};

// Every verb, in the order the help lists them.
[[nodiscard]] std::span<const VerbSpec> scriptVerbs();
// The verb of that name, or nullptr.
[[nodiscard]] const VerbSpec* findVerb(std::string_view name);
// The verbs as `run --help` and the README list them: one "  USAGE  SUMMARY" line each.
[[nodiscard]] std::string verbHelp();

// Script pointer coordinates are screen pixels within this bound (either sign).
inline constexpr double kMaxPointerCoordinate = 100000.0;
// Touch ids a pointer command names: the window's finger ids keep their low 30 bits.
inline constexpr int64_t kMaxTouchId = 0x3fffffff;
// The largest screen side a recorded resize names, pixels (as the window's own bound).
inline constexpr int64_t kMaxScreenSide = 16384;

}  // namespace app
