// The parsers of the native side's reports on any text: each either answers or refuses with a
// reason, never both, and never neither.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "game/services/native_report.h"

namespace {

template <class Parse>
void check(Parse parse, std::string_view text) {
    std::string error;
    const auto answer = parse(text, error);
    FUZZ_CHECK(answer.has_value() == error.empty(), "an answer, or a refusal with its reason");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    check(VelaSDK::parseNativeReport, text);
    check(VelaSDK::parseBooleanWords, text);
    check(VelaSDK::parseAdStatus, text);
    return 0;
}
