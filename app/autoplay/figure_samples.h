#pragma once
// Human drawings for the autoplay player (`spellwalk autoplay --samples DIR`): a folder of gesture
// logs, each a drawing of the game figure its name gives. A log named after a figure
// ("Lighting01.xml", "Custom_Box03.xml", as `play --record` keeps them) draws that figure; a log of
// the unistroke data set draws the figure made from its class ("circle07.xml" draws Water). Logs of
// other names ("unrecognised01.xml", "arrow04.xml") are left out.

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/gesture/gesture_log.h"

namespace app {

// The game figure drawn from each class of the unistroke data set that one is made of.
[[nodiscard]] const std::map<std::string, std::string>& figureOfDatasetClass();

class FigureSamples {
public:
    // Reads every *.xml below `folder` (any depth) as drawings of the figures in `figureIds`. A log
    // that cannot be read costs that log: its reason goes to `warnings`. Nullopt, with one line
    // naming the folder in `error`, when the folder is missing, is not a folder, or holds no
    // readable log of a figure. The seed orders each figure's samples.
    [[nodiscard]] static std::optional<FigureSamples> load(const std::filesystem::path& folder,
                                                           const std::vector<std::string>& figureIds, uint64_t seed,
                                                           std::vector<std::string>& warnings, std::string& error);

    // The next drawing of `figure`, going round its samples in the order the seed chose; null when
    // there are none. Valid while this object lives.
    [[nodiscard]] const engine::gesture::GestureSample* next(const std::string& figure);
    [[nodiscard]] size_t count(const std::string& figure) const;
    // "Custom_Box 2, Water 3": the figures with samples and how many, by id.
    [[nodiscard]] std::string counts() const;
    // Classes of the logs read that draw no figure, by name, with how many logs of each.
    [[nodiscard]] const std::map<std::string, int>& leftOut() const { return leftOut_; }

private:
    struct Figure {
        std::vector<engine::gesture::GestureSample> samples;
        size_t next = 0;
    };
    std::map<std::string, Figure> figures_;
    std::map<std::string, int> leftOut_;
};

}  // namespace app
