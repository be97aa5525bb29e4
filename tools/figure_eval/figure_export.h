#pragma once
// The game's figure set: which figure answers which id, and how its templates are made.

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/gesture/gesture_log.h"
#include "engine/gesture/gesture_pattern.h"

namespace figure_eval {

struct FigureSpec {
    std::string id;
    std::string datasetClass;  // human class whose samples become templates; "" when hand-made
    std::string look;          // a few words for the table and the file's "source"
    engine::gesture::PatternOptions options;
};

// Every figure of the game, in the order they are listed.
[[nodiscard]] const std::vector<FigureSpec>& GameFigures();
// Dataset class -> id, for figures taken from the human logs.
[[nodiscard]] std::map<std::string, std::string> IdOfDatasetClass();

// Subjects whose samples become templates; the others are kept for the human check.
[[nodiscard]] bool IsTemplateSubject(int subject);

// Writes one <id>.json per figure into `folder`. Returns "" or an error text.
[[nodiscard]] std::string ExportFigures(const std::vector<engine::gesture::GestureSample>& samples,
                                        const std::filesystem::path& folder);

}  // namespace figure_eval
