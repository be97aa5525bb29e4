// The runner's script parser on any text: it either refuses with "FILE:LINE: reason" or gives
// commands in time order, each at a finite, non-negative time with a verb.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/runner/script.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    app::Script script;
    std::string error;
    if (!app::parseScript("fuzz.script", text, script, error)) {
        FUZZ_CHECK(error.rfind("fuzz.script:", 0) == 0, "a refusal names the file and line");
        return 0;
    }
    FUZZ_CHECK(error.empty(), "an accepted script has no error");
    double last = 0.0;
    for (const auto& c : script.commands) {
        FUZZ_CHECK(std::isfinite(c.at) && c.at >= 0.0, "a command's time is finite and not negative");
        FUZZ_CHECK(c.at >= last, "commands are in time order");
        FUZZ_CHECK(c.verb != nullptr, "every command has a verb");
        last = c.at;
    }
    return 0;
}
