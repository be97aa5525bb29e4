/*
 * Plays the levels headless inside one session, a fixed frame at a time: after a step the loop
 * reads the game's state and then clicks a button, draws the figure the current platform calls
 * for, or waits. Clicks and synthesised figures go through one-line runner scripts, while human
 * samples are drawn directly. What the recogniser made of a figure comes back through a log sink
 * handed to the session at its start, so the wording of those log lines matters here. A level that
 * is not finished ends the play, and the printers turn the collected rows into a table or a
 * two-line text.
 */
#include "app/autoplay/autoplay.h"

#include <algorithm>
#include <chrono>
#include <iomanip>
#include <iterator>
#include <optional>
#include <ostream>
#include <set>
#include <sstream>

#include "app/autoplay/figure_samples.h"
#include "app/runner/figure_drawing.h"
#include "app/runner/script.h"
#include "app/runner/script_player.h"
#include "app/session.h"
#include "engine/core/log.h"
#include "engine/gesture/figure_playback.h"
#include "engine/gesture/gesture_library.h"
#include "engine/gesture/pattern_preview.h"
#include "engine/input/script_input_player.h"
#include "engine/path/path_follower.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/combat/enemy.h"
#include "game/combat/enemy_shielded.h"
#include "game/combat/enemy_shooter.h"
#include "game/combat/player_health.h"
#include "game/economy/coins.h"
#include "game/level/fire_obsticle.h"
#include "game/level/game_manager.h"
#include "game/level/level_manager.h"
#include "game/level/platform_manager.h"
#include "game/spells/pattern_extension.h"

namespace app {

namespace {

// Seconds between two figures: a drawing takes under a second, and the hand rests a little.
constexpr double kCastPause = 1.6;
// The rest after a long drawing (a slow human sample) before the next.
constexpr double kRestAfterFigure = 1.2;
// The full-strength spells, which a player takes in turn; the default attack (half the damage) only
// when none of them is ready.
constexpr std::pair<SpellType, const char*> kSpells[] = {
    {SpellType::Lighting, "Lighting"}, {SpellType::Water, "Water"}, {SpellType::Fire, "Fire"}};
constexpr const char* kMarkedFigure = "Enemy_Dragon";
constexpr const char* kMoveFigure = "Move";

// Counts the figures the drawing surface took or refused, for the last figure asked.
class FigureSink final : public engine::LogSink {
public:
    // The two texts are matched literally, so a change to the recogniser's log wording would
    // silently stop the rejected count.
    void write(const engine::LogRecord& r) override {
        if (r.text == "Gesture: no figure recognised") {
            ++answered;
            ++rejected;
        } else if (r.text.starts_with("Gesture: recognised ")) {
            ++answered;
            // 20 is the length of the prefix tested above, and the added space stops a name from
            // matching a longer one. With "Fire" asked, "Gesture: recognised Fire 0.9" matches
            // "Fire ", while a figure named "Fireball" counts as rejected.
            if (r.text.compare(20, asked.size() + 1, asked + " ") != 0) ++rejected;
        }
    }
    // Has to be set before the figure is drawn, because the answer is compared with it when the
    // log line arrives, which may be frames later.
    std::string asked;
    int answered = 0;
    int rejected = 0;
};

// The three enemy types carry separate flags of the same name, so each is asked in turn; the first
// component found decides, and an object with none of them counts as plain.
bool marked(engine::SceneObject& o) {
    if (auto* e = o.GetComponent<Enemy>()) return e->useCustomSpell;
    if (auto* e = o.GetComponent<EnemyShooter>()) return e->useCustomSpell;
    if (auto* e = o.GetComponent<EnemyShielded>()) return e->useCustomSpell;
    return false;
}

// The first platform with something left on it, in the level's order.
platformManager* currentPlatform(engine::Engine& engine) {
    auto* level = engine.FindFirst<LevelManager>();
    if (!level) return nullptr;
    // Null references are skipped. A platform is done when its three counters add up to zero, so
    // one with no enemies but a single obstacle left still holds the player.
    for (const auto& ref : level->platformManagers)
        if (auto* p = ref.get(); p && p->remaingEnemies + p->remaingObsticles + p->remaingPatternObsticles > 0)
            return p;
    return nullptr;
}

// A spell a player can reach for now: unlocked (the level start left its icon shown) and not cooling
// down.
bool ready(const PatternExtension* hands, SpellType spell) {
    // With no spell component in the scene nothing can be locked or cooling down, so every spell
    // counts as ready.
    if (!hands) return true;
    if (hands->coolingDown(spell)) return false;
    // An icon belongs to a spell when its object's name contains the spell's name, so renaming the
    // icon objects would break the unlock test.
    const std::string_view name = SpellTypeName(spell);
    for (const auto& r : hands->Spells)
        if (auto* icon = r.get(); icon && icon->object().name().find(name) != std::string::npos)
            return icon->object().activeSelf();
    // No icon stands for this spell, so nothing can mark it as locked.
    return true;
}

// What a player would draw now at this platform, or "" to wait (no fitting spell ready). Plain
// enemies get the ready full-strength spells in turn, starting after `lastSpell`, so every opened
// spell is used.
std::string answer(platformManager& p, const PatternExtension* hands, const std::string& lastSpell) {
    // The order of the tests is the priority: figure-locked obstacles, then marked enemies, then
    // plain ones, then what can be pushed. An active obstacle without a sign is passed over and
    // the search goes on.
    for (const auto& ref : p.listPatternObsticle)
        if (auto* o = ref.get(); o && o->activeInScene()) {
            // A fire wall also gives way to a water projectile, once the water spell is open.
            if (o->GetComponent<FireObsticle>() && ready(hands, SpellType::Water)) return "Water";
            if (auto* sign = o->GetComponentInChildren<engine::gesture::PatternPreview>(true)) return sign->patternId;
        }
    bool plain = false;
    for (const auto& ref : p.listEnemy)
        if (auto* o = ref.get(); o && o->activeInScene()) {
            // Returns at once, so a marked enemy is answered before plain ones that stand earlier
            // in the list.
            if (marked(*o)) return kMarkedFigure;
            plain = true;
        }
    if (plain) {
        constexpr size_t n = std::size(kSpells);
        // The search starts one past the last spell and wraps. After "Water" (index 1) first is 2,
        // so Fire, Lighting and Water are tried in that order; after "Fire" first is 3, which
        // wraps to Lighting. Any other name leaves first at 0.
        size_t first = 0;
        for (size_t i = 0; i < n; ++i)
            if (lastSpell == kSpells[i].second) first = i + 1;
        for (size_t i = 0; i < n; ++i)
            if (const auto& [spell, figure] = kSpells[(first + i) % n]; ready(hands, spell)) return figure;
        return ready(hands, SpellType::DefaultAttack) ? "DefaultAttack" : "";
    }
    // Reached when no listed enemy is active, so pushing obstacles waits until the enemies are
    // dealt with.
    if (p.remaingObsticles > 0) return ready(hands, SpellType::Move) ? kMoveFigure : "";
    // Something may still be counted here without being active yet; the caller then asks again on
    // the next frame.
    return "";
}

// Carries out one runner command now, as a script line would.
bool command(engine::Engine& engine, double now, const std::string& text, std::ostream& messages) {
    // Goes through the script parser and player rather than calling the engine, so a click here
    // behaves as one in a script file. True means that the line parsed and its command was carried
    // out.
    Script script;
    std::string error;
    std::ostringstream line;
    // 17 digits bring a double back exactly. With the default six, 123.45678 would be written as
    // 123.457, a moment after now, and the command would not be due yet.
    line << std::setprecision(17) << now << ' ' << text << '\n';
    if (!parseScript("autoplay", line.str(), script, error)) {
        messages << error << '\n';
        return false;
    }
    ScriptPlayer player(std::move(script), messages);
    player.runDue(engine, now);
    return player.commandsFailed() == 0;
}

// The samples of --samples as figures of the engine's pattern set, or nullopt with the error; the
// logs read and left out are noted.
std::optional<FigureSamples> readSamples(engine::Engine& engine, const AutoplayOptions& options, std::ostream& notes,
                                         std::string& error) {
    std::vector<std::string> ids;
    for (const auto& p : engine::gesture::GestureLibrary::install(engine).patterns().patterns()) ids.push_back(p->id());
    std::vector<std::string> warnings;
    auto samples = FigureSamples::load(options.samples, ids, options.session.seed, warnings, error);
    // Written before the result is checked, so unreadable logs are named even when the load fails
    // as a whole.
    for (const std::string& w : warnings) notes << "autoplay: left out " << w << '\n';
    if (!samples) return samples;
    notes << "autoplay: drawing from " << options.samples.string() << ": " << samples->counts() << '\n';
    if (!samples->leftOut().empty()) {
        std::string list;
        for (const auto& [name, count] : samples->leftOut())
            list += (list.empty() ? "" : ", ") + name + " " + std::to_string(count);
        notes << "autoplay: left out the logs of no figure: " << list << '\n';
    }
    return samples;
}

// "1 hit", "3 hits".
std::string counted(int n, const std::string& thing) { return std::to_string(n) + " " + thing + (n == 1 ? "" : "s"); }

// Seconds from a figure's first point to its last.
double lastTime(const engine::gesture::TimedFigure& figure) {
    // Takes the latest end among the strokes, relying on the points of a stroke being in time
    // order: strokes ending at 0.4 and 1.1 give 1.1. A figure without points gives 0.
    double seconds = 0.0;
    for (const auto& stroke : figure)
        if (!stroke.empty()) seconds = std::max(seconds, static_cast<double>(stroke.back().t));
    return seconds;
}

}  // namespace

bool AutoplayResult::allFinished() const {
    // No rows means that nothing was played, which must not pass as success although the loop
    // below would find no unfinished level.
    if (!error.empty() || levels.empty()) return false;
    for (const LevelPlay& l : levels)
        if (!l.finished) return false;
    return true;
}

// A failure before play sets the error and leaves the rows empty. Once play has begun, trouble
// shows in a level's row or in the messages printed at the end, and the error stays empty.
AutoplayResult autoplay(const AutoplayOptions& options, std::ostream& progress, std::ostream& notes) {
    AutoplayResult result;
    // Shared with the session, which writes to it while the engine steps; the loop below reads its
    // counters.
    auto figures = std::make_shared<FigureSink>();
    SessionOptions sessionOptions = options.session;
    sessionOptions.headless = true;
    std::string error;
    auto session = Session::start(sessionOptions, {figures}, error);
    if (!session) {
        result.error = error;
        return result;
    }
    engine::Engine& engine = session->engine();
    if (!session->loadScene("Level 1", error)) {
        result.error = error;
        return result;
    }
    std::optional<FigureSamples> samples;
    // An empty folder option skips the load. When a load fails, its reason is already in
    // result.error, so returning is enough.
    if (!options.samples.empty() && !(samples = readSamples(engine, options, notes, result.error))) return result;
    std::set<std::string> synthesised;  // figures drawn without samples, said once each
    std::ostringstream messages;
    // Taken after the session, the first scene and the samples are loaded, so the speed reported
    // at the end covers the play alone.
    const auto wallStart = std::chrono::steady_clock::now();
    int64_t frames = 0;
    double now = 0.0;
    // Draws `figure` now: a sample of it when there are samples, else the synthesiser's. The
    // seconds the drawing takes, or nullopt when it could not be drawn.
    auto draw = [&](const std::string& figure) -> std::optional<double> {
        if (samples) {
            if (const auto* sample = samples->next(figure)) {
                const auto timed = engine::gesture::TimedFigureOf(*sample);
                std::string why;
                if (!drawFigure(engine, timed, why)) return messages << "autoplay: " << why << '\n', std::nullopt;
                return lastTime(timed);
            }
            // insert reports true for a new name only, which keeps the note to one line a figure.
            if (synthesised.insert(figure).second)
                notes << "autoplay: no samples of " << figure << " in " << options.samples.string()
                      << ": the synthesiser draws it\n";
        }
        // The synthesised drawing reports a length of 0, which leaves the wait before the next one
        // to kCastPause.
        return command(engine, now, "draw " + figure, messages) ? std::optional<double>(0.0) : std::nullopt;
    };
    auto step = [&] {
        engine.step(static_cast<float>(options.dt));
        ++frames;
        // Multiplied afresh instead of summed, so rounding errors do not pile up over a long play:
        // frame 7200 at 1/60 s is 120 s.
        now = static_cast<double>(frames) * options.dt;
    };

    // Keeps whatever figure was drawn last, also from one level to the next. After a "Move" it
    // matches no entry of kSpells, and the turn starts again at Lighting.
    std::string lastSpell;
    for (int n = 1; n <= options.levels; ++n) {
        LevelPlay play;
        play.level = n;
        const double start = now;
        // The sink counts over the whole play, so a level's share is the difference between its
        // end and its start.
        const int rejectedBefore = figures->rejected;
        double nextCast = now + 0.5;
        double nextTap = now + 0.2;
        // Negative means no reading yet, so the first health value seen becomes the baseline and
        // not a hit.
        float lastHealth = -1.0f;
        bool nextClicked = false;
        while (now - start < options.levelSeconds) {
            // Comes before all the checks, so each continue below still moves the time on;
            // otherwise a waiting state would never reach the level's time limit.
            step();
            GameManager* gm = GameManager::instance.get();
            if (!gm) continue;
            if (auto* health = engine.FindFirst<playerHealth>()) {
                const float h = health->healthSystem.currentHealth;
                // A hit is a drop between two frames: 100 to 80 counts one, two blows within one
                // frame also count one, and a gain merely moves the baseline.
                if (lastHealth >= 0.0f && h < lastHealth) ++play.hits;
                lastHealth = h;
            }
            if (gm->LevelComplete) {
                // Later frames still see the level as complete while the win panel is on its way,
                // so the time is taken on the first one.
                if (!play.finished) {
                    play.finished = true;
                    play.seconds = now - start;
                }
                // The win panel comes up a moment later; its next button loads the following level.
                if (n < options.levels && gm->btnNext.get() && gm->btnNext.get()->object().activeInScene() &&
                    !nextClicked) {
                    nextClicked = command(engine, now, "click GameManager.btnNext", messages);
                }
                // The last level has no successor to load and ends at once; the others keep
                // stepping until the click went through.
                if (n == options.levels || nextClicked) break;
                continue;
            }
            if (gm->LevelFailed) {
                // A death is counted when the revive click succeeds, not when the level fails,
                // because the failed state can last many frames. The health baseline is dropped
                // with it, so the refilled bar is read afresh.
                auto* health = engine.FindFirst<playerHealth>(true);
                if (health && health->btnRevive.get() && health->btnRevive.get()->object().activeInScene() &&
                    command(engine, now, "click playerHealth.btnRevive", messages)) {
                    ++play.deaths;
                    lastHealth = -1.0f;
                }
                continue;
            }
            if (!gm->LevelStarted) {
                // Tried once a second until the game reports its start. The result is ignored
                // because the next try covers a click that failed.
                if (now >= nextTap) {
                    (void)command(engine, now, "click GameManager.btn_tapToPlay", messages);
                    nextTap = now + 1.0;
                }
                continue;
            }
            auto* walker = engine.FindFirst<engine::PathFollower>();
            // Figures are drawn while the walker stands still; during a walk, or before the pause
            // is over, the frame just passes.
            if (!walker || walker->follow || now < nextCast) continue;
            // The hand is still drawing the last figure.
            if (auto* hand = engine.service<engine::input::ScriptInputPlayer>(); hand && hand->busy()) continue;
            platformManager* platform = currentPlatform(engine);
            if (!platform) continue;
            const std::string figure = answer(*platform, engine.FindFirst<PatternExtension>(), lastSpell);
            if (figure.empty()) continue;
            figures->asked = figure;
            const auto drawn = draw(figure);
            // A cast is a figure that was drawn, whether or not it is recognised later. One that
            // could not be drawn leaves the counts and the spell turn as they were.
            if (drawn) {
                ++play.casts;
                ++play.figures[figure];
                lastSpell = figure;
            }
            // A synthesised figure gives max(1.6, 0 + 1.2) = 1.6 s, a human one of 2.5 s gives 3.7
            // s. A failed drawing waits 1.6 s too, so it is not retried on every frame.
            nextCast = now + std::max(kCastPause, drawn.value_or(0.0) + kRestAfterFigure);
        }
        const double elapsed = now - start;
        // Waiting out the next level's load.
        for (int i = 0; i < 2 && play.finished && n < options.levels; ++i) step();
        play.rejected = figures->rejected - rejectedBefore;
        play.coins = Coins::GetCoin(engine);
        result.levels.push_back(play);
        if (options.progress) {
            progress << "Level " << n << ": " << (play.finished ? "finished" : "NOT finished") << " in " << std::fixed
                     << std::setprecision(1) << (play.finished ? play.seconds : elapsed) << " s, "
                     << counted(play.casts, "cast") << ", " << play.rejected << " rejected, "
                     << counted(play.hits, "hit") << ", " << counted(play.deaths, "death") << ", "
                     << counted(play.coins, "coin") << '\n'
                     << std::defaultfloat;
        }
        // The next level is reached through the win panel of this one, so after an unfinished
        // level there is nothing to go on with.
        if (!play.finished) break;
    }
    result.gameSeconds = now;
    result.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    // Held back until now so that they do not break up the level lines.
    if (!messages.str().empty()) progress << messages.str();
    return result;
}

void printAutoplaySummary(const AutoplayResult& result, std::ostream& out) {
    if (!result.error.empty()) {
        out << "autoplay: " << result.error << '\n';
        return;
    }
    out << "level  finished  time (s)  casts  rejected  hits  deaths  coins\n";
    LevelPlay total;
    double time = 0.0;
    for (const LevelPlay& l : result.levels) {
        out << std::setw(5) << l.level << "  " << std::setw(8) << (l.finished ? "yes" : "NO") << "  " << std::setw(8)
            << std::fixed << std::setprecision(1) << l.seconds << "  " << std::setw(5) << l.casts << "  "
            << std::setw(8) << l.rejected << "  " << std::setw(4) << l.hits << "  " << std::setw(6) << l.deaths << "  "
            << std::setw(5) << l.coins << '\n';
        total.casts += l.casts;
        total.rejected += l.rejected;
        total.hits += l.hits;
        total.deaths += l.deaths;
        // Coins are a balance, not a gain, so the last row stands for the total: 30, 55 and 90
        // give 90, not 175.
        total.coins = l.coins;
        time += l.seconds;
    }
    out << "total  " << std::setw(8) << (result.allFinished() ? "all" : "NOT all") << "  " << std::setw(8) << time
        << "  " << std::setw(5) << total.casts << "  " << std::setw(8) << total.rejected << "  " << std::setw(4)
        << total.hits << "  " << std::setw(6) << total.deaths << "  " << std::setw(5) << total.coins << '\n';
    // A wall time of zero prints a factor of 0 instead of dividing by it.
    out << std::setprecision(0) << result.gameSeconds << " s of play in " << std::setprecision(2) << result.wallSeconds
        << " s: " << std::setprecision(0) << (result.wallSeconds > 0 ? result.gameSeconds / result.wallSeconds : 0.0)
        << "x real time\n"
        << std::defaultfloat;
}

void printAutoplayBrief(const AutoplayResult& result, std::ostream& out) {
    if (!result.error.empty()) {
        out << "autoplay: " << result.error << '\n';
        return;
    }
    LevelPlay total;
    int finished = 0;
    for (const LevelPlay& l : result.levels) {
        finished += l.finished ? 1 : 0;
        total.casts += l.casts;
        total.rejected += l.rejected;
        total.hits += l.hits;
        total.deaths += l.deaths;
        total.coins = l.coins;
    }
    // Both parts are cut, not rounded: 754.9 s gives 12 min and 34 s.
    const auto minutes = static_cast<int>(result.gameSeconds / 60.0);
    const auto seconds = static_cast<int>(result.gameSeconds - 60.0 * minutes);
    // Play stops at the first unfinished level, so the last row is the one to name. Three rows
    // with the third unfinished give level 3 with 2 finished before it; no rows at all name level
    // 1.
    if (result.allFinished())
        out << "All " << finished << " levels finished";
    else
        out << "Level " << (result.levels.empty() ? 1 : result.levels.back().level) << " was NOT finished (" << finished
            << " finished before it)";
    out << " in " << minutes << " min " << seconds << " s of play: " << counted(total.casts, "cast") << ", "
        << counted(total.rejected, "figure") << " rejected, " << counted(total.hits, "hit") << " taken, "
        << counted(total.deaths, "death") << ", " << counted(total.coins, "coin") << ".\n";
    out << "That took " << std::fixed << std::setprecision(1) << result.wallSeconds << " s here, "
        << std::setprecision(0) << (result.wallSeconds > 0 ? result.gameSeconds / result.wallSeconds : 0.0)
        << "x real time.\n"
        << std::defaultfloat;
}

}  // namespace app
