/*
 * Plays the part of the advertising SDK at the far end of a line-based JSON channel. A call is
 * answered at once, while a request merely schedules acts for later. Time moves only with ticks: a
 * tick runs the acts that have come due, which queue reports and log lines and change the overlay
 * slots, and then hands over the queue closed by a done line. The options decide whether loading,
 * showing, login or start-up fail, so the game's handling of each outcome can be played through
 * without a real SDK.
 */
#include "ad_simulator.h"

#include <algorithm>
#include <charconv>
#include <nlohmann/json.hpp>

namespace adsim {

namespace {

using nlohmann::json;

// Codes of the channel, as the game's tables have them.
enum Request : int32_t {
    Login = 1,
    ShowInterVideo = 3,
    BannerAD = 4,
    ShowRewardedVideo = 5,
    Exit = 8,
    ShowSplash = 11,
    QueryGameData = 12,
    OpenMoment = 13,
    HideBanner = 14,
    HideBigNative = 16,
    CheckBigNative = 17,
    OpenMoreGame = 18,
    ShowBigNative = 19,
    UmCustomEvent = 20,
    SwitchAccount = 22,
    OnLogout = 23,
    UmRegisterEvent = 24,
    SetGameArchive = 25,
    GetGameArchive = 26,
    ShowNativeInters = 27,
    SetVibrator = 28,
    GetBlockedWords = 30,
    ClearGameArchive = 31,
    ShowHiddenVideo = 32,
    ShowFloatIcon = 34,
    HideFloatIcon = 35,
    CentermutualPush = 37,
};

// The "type" of a report. These numbers go over the channel as they are, so renumbering one
// changes the protocol.
enum Report : int32_t {
    InitSDKSuccessful = 0,
    InitSDKFail = 1,
    LoginSuccess = 2,
    LoginFail = 3,
    OnResult = 7,
    OnResourceResult = 8,
    LogOut = 9,
    OnSwitchAccount = 10,
    GameArchive = 12,
    OnSelectResult = 13,
    OnAdResult = 14,
};

// The "adStatus" of an OnAdResult report. A rewarded video watched to its end passes through 500,
// 501, 503, 504, 509 and 507, in that order.
enum Status : int32_t {
    AD_LOAD = 500,
    AD_LOAD_S = 501,
    AD_LOAD_F = 502,
    AD_SHOW = 503,
    AD_SHOW_S = 504,
    AD_SHOW_F = 505,
    AD_CLOSE = 507,
    AD_HIDE = 508,
    AD_REWARD = 509,
    AD_SKIP = 510,
};

// Overlay slots in the order they are listed.
constexpr const char* kSlots[] = {"full", "banner", "native", "icon", "promo"};

// Shared by the video kind and the check in showFor, where this type alone earns AD_REWARD.
constexpr int32_t kVideoType = 4;

// Uses the shortest text that reads back as the same number, whatever the locale: 5.0 gives "5 s"
// and 2.5 gives "2.5 s".
std::string seconds(double s) {
    char buffer[32];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, s);
    return std::string(buffer, r.ptr) + " s";
}

}  // namespace

// Parsing without exceptions turns malformed text into a value that is not an object, so bad input
// ends in a log line. If a line holds several keys, tick wins over call and call over send. Logs
// and the effects of a send wait in the queue, so such lines return nothing until the next tick.
std::vector<std::string> AdSimulator::handle(const std::string& line) {
    const json message = json::parse(line, nullptr, /*allow_exceptions=*/false);
    std::vector<std::string> out;
    if (!message.is_object()) {
        log("ignored a line that is not a JSON object");
        return out;
    }
    if (auto t = message.find("tick"); t != message.end() && t->is_number()) {
        tick(t->get<double>(), out);
    } else if (auto c = message.find("call"); c != message.end() && c->is_string()) {
        out.push_back(answer(c->get<std::string>()));
    } else if (auto s = message.find("send"); s != message.end() && s->is_number_integer()) {
        const auto text = message.find("text");
        request(s->get<int32_t>(), text != message.end() && text->is_string() ? text->get<std::string>() : "");
    } else {
        log("ignored a line without tick, call or send");
    }
    return out;
}

// Const and free of queueing, since the caller waits for this value. The availability flags follow
// noFill alone: with failLoad set an advertisement is still announced as available and fails when
// requested. An unknown method answers false and is named in the reply.
std::string AdSimulator::answer(const std::string& method) const {
    const bool fill = !options_.noFill;
    if (method == "requestChannelValue") return json{{"answer", options_.channelValue}}.dump();
    if (method == "isSupportExit") return json{{"answer", true}}.dump();
    for (const char* flag :
         {"getBigNativeFlag", "getIntersFlag", "getVideoFlag", "getNativeIntersFlag", "getHiddenVideoFlag"})
        if (method == flag) return json{{"answer", fill}}.dump();
    return json{{"answer", false}, {"unknown", method}}.dump();
}

void AdSimulator::tick(double now, std::vector<std::string>& out) {
    // The clock does not run backwards: a tick of 3 after one of 5 leaves it at 5.
    now_ = std::max(now_, now);
    // The outcome of start-up is reported once, on the first tick, and before the due acts run, so
    // it precedes the reports of requests sent earlier.
    if (!started_) {
        started_ = true;
        if (options_.failInit) {
            log("the SDK failed to initialise");
            report(InitSDKFail, "");
        } else {
            report(InitSDKSuccessful, "");
        }
    }
    // Acts that come due may schedule more; those run on a later tick.
    std::stable_sort(due_.begin(), due_.end(),
                     [](const Due& a, const Due& b) { return a.at < b.at || (a.at == b.at && a.order < b.order); });
    // The due acts are moved out and erased before the first one runs, because an act may call
    // at(), which appends to due_ and could invalidate iterators into it.
    std::vector<Due> ready;
    auto split = std::find_if(due_.begin(), due_.end(), [&](const Due& d) { return d.at > now_; });
    ready.assign(std::make_move_iterator(due_.begin()), std::make_move_iterator(split));
    due_.erase(due_.begin(), split);
    // Acts run by due time, ties in the order scheduled. They see the time of the tick, not their
    // own: one due at 1.0 but reached by a tick at 1.25 counts its delays from 1.25.
    for (Due& d : ready) d.act();

    // Walks kSlots rather than the map, so the listing order is fixed. The whole overlay is sent
    // when its text differs from the last one sent; a slot filled and emptied within one tick
    // therefore sends nothing.
    json overlay = json::array();
    for (const char* slot : kSlots)
        if (auto it = shown_.find(slot); it != shown_.end()) overlay.push_back({{"slot", slot}, {"text", it->second}});
    if (overlay.dump() != lastOverlay_) {
        lastOverlay_ = overlay.dump();
        pending_.push_back(json{{"overlay", overlay}}.dump());
    }
    for (std::string& line : pending_) out.push_back(std::move(line));
    pending_.clear();
    // Closes the reply to a tick, so the reader knows when to stop waiting for lines. It must stay
    // last.
    out.push_back(R"({"done":true})");
}

// The running number in order_ settles ties: a hide sent after a show runs after it even when both
// are due at the same time.
void AdSimulator::at(double when, std::function<void()> act) { due_.push_back({when, order_++, std::move(act)}); }

// The report is JSON text inside a JSON string, so the receiver parses twice:
// {"report":"{\"msg\":\"\",\"type\":2}"}. An advertisement status adds a third level, as its
// parameters are dumped into msg.
void AdSimulator::report(int32_t type, const std::string& msg) {
    pending_.push_back(json{{"report", json{{"type", type}, {"msg", msg}}.dump()}}.dump());
}

void AdSimulator::status(const Kind& kind, int32_t adStatus, const std::string& error) {
    // Numbers travel in their text form, as the native SDK writes them.
    const json params{{"adCode", std::string("sim-") + kind.slot},
                      {"adSource", "1"},
                      {"adType", std::to_string(kind.adType)},
                      {"adStatus", std::to_string(adStatus)},
                      {"error", error}};
    report(OnAdResult, params.dump());
}

void AdSimulator::log(const std::string& text) { pending_.push_back(json{{"log", text}}.dump()); }

// A slot holds one text, so a later one replaces it, also across kinds that share a slot such as
// "full". Empty text frees the slot.
void AdSimulator::overlay(const char* slot, const std::string& text) {
    if (text.empty())
        shown_.erase(slot);
    else
        shown_[slot] = text;
}

// Reports the steps of one attempt and returns true when the advertisement is up. Loading is tried
// first, so with both failures set the load failure is the one seen. The overlay is left to the
// caller.
bool AdSimulator::loadAndShow(const Kind& kind) {
    status(kind, AD_LOAD);
    if (options_.failLoad) {
        status(kind, AD_LOAD_F, "no advertisement to load");
        log(std::string(kind.label) + ": failed to load");
        return false;
    }
    status(kind, AD_LOAD_S);
    if (options_.failShow) {
        status(kind, AD_SHOW_F, "the advertisement could not be shown");
        log(std::string(kind.label) + ": failed to show");
        return false;
    }
    status(kind, AD_SHOW);
    status(kind, AD_SHOW_S);
    return true;
}

// Shows an advertisement that closes by itself. Either callback may be null; `failed` runs if it
// never came up, `closed` after it went away, so one attempt calls at most one of them. The kind
// is captured by value because the acts run after this call has returned.
void AdSimulator::showFor(const Kind& kind, std::function<void(bool skipped)> closed, std::function<void()> failed) {
    at(now_, [this, kind, closed = std::move(closed), failed = std::move(failed)] {
        if (!loadAndShow(kind)) {
            if (failed) failed();
            return;
        }
        const bool skipped = options_.skip;
        // A skip comes halfway: with 5 seconds set, the advertisement closes after 2.5, though the
        // overlay still names the full 5.
        const double shownFor = skipped ? options_.seconds / 2 : options_.seconds;
        overlay(kind.slot, std::string(kind.label) + " (simulated, " + seconds(options_.seconds) + ")");
        log(std::string(kind.label) + ": shown for " + seconds(shownFor));
        at(now_ + shownFor, [this, kind, closed, skipped] {
            if (skipped) status(kind, AD_SKIP);
            // The reward is reported before the close, and `closed` runs last, so the game's
            // result arrives after both statuses.
            if (!skipped && kind.adType == kVideoType) status(kind, AD_REWARD);
            status(kind, AD_CLOSE);
            overlay(kind.slot, "");
            log(std::string(kind.label) + (skipped ? ": skipped" : ": closed"));
            if (closed) closed(skipped);
        });
    });
}

// No closing act is scheduled: the overlay stays until hide() or another text for the same slot.
void AdSimulator::showUntilHidden(const Kind& kind) {
    at(now_, [this, kind] {
        if (!loadAndShow(kind)) return;
        overlay(kind.slot, std::string(kind.label) + " (simulated)");
        log(std::string(kind.label) + ": shown");
    });
}

void AdSimulator::hide(const Kind& kind) {
    at(now_, [this, kind] {
        // Checked when the act runs, not when the request arrives, so a show still waiting in the
        // same tick is seen and hidden. Hiding an empty slot reports nothing.
        if (!shown_.count(kind.slot)) return;
        if (kind.adType) status(kind, AD_HIDE);
        overlay(kind.slot, "");
        log(std::string(kind.label) + ": hidden");
    });
}

// Turns a request code into scheduled acts; even the immediate ones wait for the next tick. The
// kinds are static, so the lambdas can use them without capturing them.
void AdSimulator::request(int32_t code, const std::string& text) {
    static const Kind splash{1, "full", "splash"};
    static const Kind banner{2, "banner", "banner"};
    static const Kind interstitial{3, "full", "interstitial"};
    static const Kind video{kVideoType, "full", "rewarded video"};
    static const Kind bigNative{5, "native", "big native"};
    static const Kind floatIcon{6, "icon", "floating icon"};
    static const Kind nativeInters{0, "full", "native interstitial"};  // reports nothing
    static const Kind promo{0, "promo", "cross-promotion"};

    auto later = [this](std::function<void()> act) { at(now_, std::move(act)); };
    switch (code) {
        case Login:
            later([this] {
                log(options_.failLogin ? "login failed" : "logged in");
                report(options_.failLogin ? LoginFail : LoginSuccess, "");
            });
            break;
        case OnLogout:
            later([this] { report(LogOut, ""); });
            break;
        case SwitchAccount:
            later([this] { report(OnSwitchAccount, ""); });
            break;
        case ShowInterVideo:
            // The same result is sent whether it was skipped or not, and none when loading or
            // showing failed; then the statuses alone tell the game.
            showFor(
                interstitial, [this](bool) { report(OnResult, "106"); }, nullptr);
            break;
        case ShowRewardedVideo:
            // Every outcome ends in one result: "1" when watched to the end, "0" when skipped or
            // failed.
            showFor(
                video, [this](bool skipped) { report(OnResult, skipped ? "0" : "1"); },
                [this] { report(OnResult, "0"); });
            break;
        case ShowHiddenVideo:
            // Has no overlay and no statuses. The result comes after the full time even when it is
            // skipped or fails.
            at(now_ + options_.seconds, [this] {
                const bool earned = !options_.failLoad && !options_.failShow && !options_.skip;
                log(std::string("hidden video: ") + (earned ? "watched" : "not watched"));
                report(OnResult, earned ? "1" : "0");
            });
            break;
        case ShowSplash:
            showFor(splash, nullptr, nullptr);
            break;
        case ShowNativeInters:
            later([this] {
                overlay(nativeInters.slot, "native interstitial (simulated)");
                log("native interstitial: shown for " + seconds(options_.seconds));
            });
            // Counted from the request, not from the showing. With 0 seconds both acts fall in one
            // tick and run in this order, so the slot ends up empty and no overlay is sent.
            at(now_ + options_.seconds, [this] { overlay(nativeInters.slot, ""); });
            break;
        case BannerAD:
            showUntilHidden(banner);
            break;
        case HideBanner:
            hide(banner);
            break;
        case ShowBigNative:
            showUntilHidden(bigNative);
            break;
        case HideBigNative:
            hide(bigNative);
            break;
        case ShowFloatIcon: {
            // The place is optional: text that is not an object with both keys leaves it out.
            // {"PosX":10,"PosY":20} gives "floating icon at 10, 20".
            const json position = json::parse(text, nullptr, false);
            const bool placed = position.is_object() && position.contains("PosX") && position.contains("PosY");
            const std::string where = placed ? " at " + position["PosX"].dump() + ", " + position["PosY"].dump() : "";
            later([this, where] {
                if (!loadAndShow(floatIcon)) return;
                overlay(floatIcon.slot, "floating icon" + where);
                log("floating icon: shown" + where);
            });
            break;
        }
        case HideFloatIcon:
            hide(floatIcon);
            break;
        case CentermutualPush:
            later([this, text] {
                // "3" hides and "1" picks the first text; anything else, empty text included,
                // shows the second.
                if (text == "3") {
                    overlay(promo.slot, "");
                    log("cross-promotion: hidden");
                } else {
                    overlay(promo.slot, text == "1" ? "more games (simulated)" : "try these games (simulated)");
                    log("cross-promotion " + text + ": shown");
                }
            });
            break;
        case Exit:
            later([this] {
                log("the player left the game");
                pending_.push_back(R"({"quit":true})");
            });
            break;
        case QueryGameData:
            later([this, text] { report(OnResourceResult, json{{"url", text}, {"data", json::object()}}.dump()); });
            break;
        case SetGameArchive: {
            // Splits at the first underscore, so the data may contain more of them: "2_a_b" stores
            // "a_b" under "2". Without one, the whole text is the version and the data is empty.
            const auto cut = text.find('_');
            const std::string version = text.substr(0, cut);
            const std::string data = cut == std::string::npos ? "" : text.substr(cut + 1);
            later([this, version, data] {
                archives_[version] = data;
                report(GameArchive, json{{"gameArchive", data}}.dump());
            });
            break;
        }
        case GetGameArchive:
            later([this, text] {
                // Looked up with find so that asking does not create an entry. An unknown version
                // answers the same as one stored empty.
                const auto it = archives_.find(text);
                report(GameArchive, json{{"gameArchive", it == archives_.end() ? "" : it->second}}.dump());
            });
            break;
        case ClearGameArchive:
            later([this, text] {
                archives_.erase(text);
                report(GameArchive, json{{"gameArchive", ""}}.dump());
            });
            break;
        case GetBlockedWords:
            later([this, text] {
                // A plain, case-sensitive substring search. Empty words are passed over because
                // they would be found in any text and block everything.
                const bool contains = std::any_of(options_.blocked.begin(), options_.blocked.end(), [&](const auto& w) {
                    return !w.empty() && text.find(w) != std::string::npos;
                });
                report(OnSelectResult, std::string("True_") + (contains ? "True" : "False"));
            });
            break;
        case UmCustomEvent:
        case UmRegisterEvent:
            later([this, code, text] { log((code == UmCustomEvent ? "event " : "registered event ") + text); });
            break;
        case SetVibrator:
            later([this, text] { log("vibrate " + text + " ms"); });
            break;
        case OpenMoment:
        case OpenMoreGame:
        case CheckBigNative:
            later([this, code] { log("request " + std::to_string(code)); });
            break;
        default:
            later([this, code] { log("unknown request code " + std::to_string(code)); });
            break;
    }
}

// Options are written to `out` as they are read, so after a failure it may hold those before the
// faulty one; use it only when this returns true. A repeated setting takes its last value, while
// --blocked collects its words.
bool parseOptions(const std::vector<std::string>& args, Options& out, std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument whatever it looks like, and advances i so the loop does not read
        // it again: in "--seconds --skip" the second is the value, which then fails as a number.
        auto value = [&](std::string& v) {
            if (i + 1 >= args.size()) return error = a + " needs a value", false;
            v = args[++i];
            return true;
        };
        std::string v;
        if (a == "--fail-load") {
            out.failLoad = true;
        } else if (a == "--fail-show") {
            out.failShow = true;
        } else if (a == "--skip") {
            out.skip = true;
        } else if (a == "--no-fill") {
            out.noFill = true;
        } else if (a == "--fail-login") {
            out.failLogin = true;
        } else if (a == "--fail-init") {
            out.failInit = true;
        } else if (a == "--seconds") {
            if (!value(v)) return false;
            double s = 0;
            const auto r = std::from_chars(v.data(), v.data() + v.size(), s);
            // The end check refuses trailing text such as "5s". The range is tested in negated
            // form so that NaN, which compares false with everything, is refused too.
            if (r.ec != std::errc{} || r.ptr != v.data() + v.size() || !(s >= 0.0 && s <= 3600.0))
                return error = "--seconds needs a number of seconds from 0 to 3600, got '" + v + "'", false;
            out.seconds = s;
        } else if (a == "--channel-value") {
            if (!value(v)) return false;
            int32_t n = 0;
            const auto r = std::from_chars(v.data(), v.data() + v.size(), n);
            if (r.ec != std::errc{} || r.ptr != v.data() + v.size())
                return error = "--channel-value needs a 32-bit integer, got '" + v + "'", false;
            out.channelValue = n;
        } else if (a == "--blocked") {
            if (!value(v)) return false;
            out.blocked.push_back(v);
        } else {
            return error = "unknown option '" + a + "'", false;
        }
    }
    return true;
}

}  // namespace adsim
