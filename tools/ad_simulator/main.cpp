// ad_simulator: the native advertising side of the game on the desktop. The game starts it (with
// --channel android) and speaks to it over a pipe, one JSON object a line each way.
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "ad_simulator.h"

namespace {

// Goes to standard output on --help and, after the reason, to standard error for a bad option.
constexpr const char* kUsage = R"(usage: ad_simulator [OPTIONS]
The game's advertising simulator; the game starts it and writes to its standard input.

Options:
  --seconds S         how long splashes, interstitials and videos stay on screen (default 2)
  --fail-load         every advertisement fails to load
  --fail-show         every advertisement loads and fails to show
  --skip              videos are skipped (no reward) and interstitials closed halfway
  --no-fill           no advertisement is available (every flag answers false)
  --fail-login        logins fail
  --fail-init         the SDK fails to initialise
  --channel-value N   the channel value it answers (default 0)
  --blocked WORD      a word the blocked-words check finds (repeatable; "blocked" always is)

Lines from the game:   {"send": CODE, "text": TEXT}   a request, no answer
                       {"call": METHOD}               a flag or the channel value: {"answer": VALUE}
                       {"tick": SECONDS}              the game's unscaled time; what became due, then {"done": true}
Lines to the game:     {"report": TEXT}  {"log": TEXT}  {"overlay": [{"slot": S, "text": T}...]}  {"quit": true}
)";

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    // Help is looked for before parsing, so it wins over a bad option elsewhere on the line and
    // exits with 0.
    for (const std::string& a : args) {
        if (a == "--help" || a == "-h") {
            std::cout << kUsage;
            return 0;
        }
    }
    adsim::Options options;
    std::string error;
    // A bad option ends the run with code 2 before a line is read. The message goes to standard
    // error because standard output carries the protocol.
    if (!adsim::parseOptions(args, options, error)) {
        std::cerr << "ad_simulator: " << error << "\n" << kUsage;
        return 2;
    }
    adsim::AdSimulator simulator(options);
    std::string line;
    // The loop ends when the game closes its end of the pipe, which is the normal way out and
    // returns 0.
    while (std::getline(std::cin, line)) {
        for (const std::string& out : simulator.handle(line)) std::cout << out << '\n';
        // Flushing comes before the state check so that a failed write shows on this line's
        // answer, not on a later one. A request has no answer lines, and then this flush has
        // nothing to send.
        std::cout.flush();
        if (!std::cout) return 1;  // the game is gone
    }
    return 0;
}
