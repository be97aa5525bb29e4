#pragma once
// The game's figure set: which figure answers which id, how its templates are chosen from human
// drawings, and its files in assets/figures. The same build makes the shipped set (from every
// subject) and the sets of the leave-one-subject-out evaluation (without the subject under test).

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/gesture/gesture_log.h"
#include "engine/gesture/pattern_set.h"

namespace figure_eval {

struct FigureSpec {
    std::string id;
    std::string datasetClass;  // human class whose samples become templates; "" when hand-made
    std::string look;          // a few words for the tables and the file's "source"
    engine::gesture::PatternOptions options;
};

// Every figure of the game, in the order they are listed.
[[nodiscard]] const std::vector<FigureSpec>& GameFigures();
// Dataset class -> id, for figures taken from the human logs.
[[nodiscard]] std::map<std::string, std::string> IdOfDatasetClass();

// Subjects whose drawings make the shipped set.
[[nodiscard]] std::set<int> ShippedTemplateSubjects();

struct FigureSetBuild {
    engine::gesture::PatternSet set;              // in GameFigures() order
    std::map<std::string, std::string> sourceOf;  // id -> the file's "source" text
    std::string error;                            // empty on success
    [[nodiscard]] bool ok() const { return error.empty(); }
};

// Builds the set from the human drawings of `subjects` (and the hand-made figures).
[[nodiscard]] FigureSetBuild BuildFigureSet(const std::vector<engine::gesture::GestureSample>& samples,
                                            const std::set<int>& subjects);

// The text of every figure file of a build, by file name (<id>.json).
[[nodiscard]] std::map<std::string, std::string> FigureFiles(const FigureSetBuild& build);

// Writes the build's files into `folder`. Returns "" or an error text.
[[nodiscard]] std::string WriteFigureFiles(const FigureSetBuild& build, const std::filesystem::path& folder);

// Names the files of `folder` that differ from the build's (missing, changed or extra *.json);
// empty when the folder holds exactly the build.
[[nodiscard]] std::vector<std::string> DifferingFigureFiles(const FigureSetBuild& build,
                                                            const std::filesystem::path& folder);

}  // namespace figure_eval
