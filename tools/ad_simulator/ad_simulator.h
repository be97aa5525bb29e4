#pragma once
// The advertising simulator: the native Android side of the game's services channel on the
// desktop. It answers the availability flags, "shows" splashes, interstitials, banners, big
// native advertisements, floating icons and rewarded or hidden videos as overlays for a set time,
// and reports their statuses, the close code "106" and the reward codes as the native SDK would.
// It never talks to a network.
//
// It is driven line by line (one JSON object a line, see kProtocol in main.cpp) and keeps time by
// the game's ticks, so the same game run gives the same reports on the same frames.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace adsim {

struct Options {
    double seconds = 2.0;    // how long a splash, an interstitial or a video stays on screen
    bool failLoad = false;   // every advertisement fails to load
    bool failShow = false;   // every advertisement loads and fails to show
    bool skip = false;       // the player skips videos and closes interstitials halfway
    bool noFill = false;     // no advertisement is available: every flag answers false
    bool failLogin = false;  // logins fail
    bool failInit = false;   // the SDK fails to initialise
    int32_t channelValue = 0;
    std::vector<std::string> blocked{"blocked"};  // words the blocked-words check finds
};

class AdSimulator {
public:
    explicit AdSimulator(Options options) : options_(std::move(options)) {}

    // One line from the game; the lines to answer with (none for a request, the answer for a
    // call, what became due and then {"done":true} for a tick).
    [[nodiscard]] std::vector<std::string> handle(const std::string& line);

private:
    struct Due {
        double at;
        uint64_t order;
        std::function<void()> act;
    };
    struct Kind {
        int32_t adType;
        const char* slot;   // where its overlay shows: "full", "banner", "native", "icon", "promo"
        const char* label;  // its overlay text and its name in the log
    };

    void request(int32_t code, const std::string& text);
    [[nodiscard]] std::string answer(const std::string& method) const;
    void tick(double now, std::vector<std::string>& out);

    void at(double when, std::function<void()> act);
    void report(int32_t type, const std::string& msg);
    void status(const Kind& kind, int32_t adStatus, const std::string& error = "");
    void log(const std::string& text);
    void overlay(const char* slot, const std::string& text);

    // A splash, interstitial or video: shown for the set time, then closed. `closed(skipped)`
    // runs at the close, `failed()` after a failed load or show.
    void showFor(const Kind& kind, std::function<void(bool skipped)> closed, std::function<void()> failed);
    // A banner or big native advertisement: shown until hidden.
    void showUntilHidden(const Kind& kind);
    void hide(const Kind& kind);
    // Loads and shows, or fails as the options say; false when it failed.
    bool loadAndShow(const Kind& kind);

    Options options_;
    double now_ = 0.0;
    bool started_ = false;
    uint64_t order_ = 0;
    std::vector<Due> due_;
    std::vector<std::string> pending_;          // lines waiting for the next tick
    std::map<std::string, std::string> shown_;  // overlay text by slot
    std::string lastOverlay_ = "[]";
    std::map<std::string, std::string> archives_;  // archive data by version key
};

// The simulator's options from its command line; false with the reason for a bad one.
bool parseOptions(const std::vector<std::string>& args, Options& out, std::string& error);

}  // namespace adsim
