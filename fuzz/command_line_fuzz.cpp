// The options of `spellwalk run` on any words (the input split at newlines): refused with a
// reason, or read into values a run can use: a finite frame time within its range, whole counts,
// prefs with UTF-8 keys.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/cli.h"
#include "app/option_values.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> args;
    std::string word;
    for (size_t i = 0; i < size && args.size() < 32; ++i) {
        const char c = static_cast<char>(data[i]);
        if (c == '\n') {
            args.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty()) args.push_back(word);
    // Help and version print and stop the parse; their text is not the subject here.
    for (const auto& a : args)
        if (a.rfind("-h", 0) == 0 || a.rfind("--h", 0) == 0 || a.rfind("--v", 0) == 0) return 0;

    app::RunOptions options;
    std::string error;
    if (!app::parseRunArguments(args, options, error)) {
        FUZZ_CHECK(!error.empty(), "a refusal has a reason");
        return 0;
    }
    FUZZ_CHECK(std::isfinite(options.dt) && options.dt >= app::kMinFrameTime && options.dt <= app::kMaxFrameTime,
               "the frame time is within its range");
    if (options.seconds)
        FUZZ_CHECK(std::isfinite(*options.seconds) && *options.seconds >= 0 && *options.seconds <= app::kMaxRunSeconds,
                   "the run's seconds are within their range");
    if (options.frames) FUZZ_CHECK(*options.frames >= 0 && *options.frames <= app::kMaxRunFrames, "frames in range");
    for (const auto& [key, value] : options.prefs) FUZZ_CHECK(app::isUtf8(key) && !key.empty(), "a pref key is UTF-8");
    return 0;
}
