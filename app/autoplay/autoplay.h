#pragma once
// `spellwalk autoplay`: a fresh profile played through every level headless, answering each platform
// as a player would: the figure of each figure-locked obstacle (or the water spell on a fire wall),
// the move spell for what can be pushed, the marked enemies' own figure and the unlocked, ready
// spells in turn for the others, waiting out cool-downs and reviving after a death. Figures are
// drawn by the runner's synthesiser, or taken from a folder of human drawings (figure_samples.h), a
// rejected one drawn again as a player would.

#include <filesystem>
#include <iosfwd>
#include <map>
#include <string>
#include <vector>

#include "app/setup.h"

namespace app {

struct AutoplayOptions {
    SessionOptions session;
    double dt = 1.0 / 60.0;
    int levels = 20;              // Level 1 to Level <levels>
    double levelSeconds = 400.0;  // game time a level may take before it counts as not finished
    bool progress = true;         // a line per level as it ends
    // A folder of gesture logs to draw the figures from; empty: the synthesiser draws every figure.
    std::filesystem::path samples;
};

struct LevelPlay {
    int level = 0;
    bool finished = false;
    double seconds = 0.0;  // game time from load to completion
    int casts = 0;
    int rejected = 0;  // figures drawn that were not taken for the one asked
    int hits = 0;      // hits the player took
    int coins = 0;     // balance at the end of the level
    int deaths = 0;
    std::map<std::string, int> figures;  // how often each figure was drawn (spells by their figure's name)
};

struct AutoplayResult {
    std::vector<LevelPlay> levels;
    double gameSeconds = 0.0;
    double wallSeconds = 0.0;
    std::string error;  // the play could not start (the session, the samples folder): one line
    [[nodiscard]] bool allFinished() const;
};

// Progress lines go to `progress`; what the player notes about its samples (a log left out, a
// figure the synthesiser draws for want of samples) to `notes`.
[[nodiscard]] AutoplayResult autoplay(const AutoplayOptions& options, std::ostream& progress, std::ostream& notes);
[[nodiscard]] inline AutoplayResult autoplay(const AutoplayOptions& options, std::ostream& progress) {
    return autoplay(options, progress, progress);
}

// The summary table: one row a level and the totals, with how much faster than real time it ran.
void printAutoplaySummary(const AutoplayResult& result, std::ostream& out);
// The summary in two lines: how many levels were finished and the totals, then how long it took.
void printAutoplayBrief(const AutoplayResult& result, std::ostream& out);

}  // namespace app
