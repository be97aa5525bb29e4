#pragma once
// The environment a test gives a game process it starts. A window's display and GL driver
// libraries keep allocations until the process exits, which a sanitizer build reports as leaks
// of the child; address and undefined-behaviour checks stay on, and the game's own code is
// leak-checked by the in-process tests.
namespace test {
inline constexpr const char* kChildEnvironment = "ASAN_OPTIONS=detect_leaks=0";
}  // namespace test
