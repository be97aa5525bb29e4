/*
 * Sorts a folder of gesture logs by the game figure they draw and hands them out one at a time.
 * Loading turns a log's class name into a figure id, directly or through the data set's table,
 * counts the logs that fit no figure, and shuffles each figure's list by the seed. Drawing then
 * goes round each list, so one seed and one folder give one sequence.
 */
#include "app/autoplay/figure_samples.h"

#include <algorithm>
#include <system_error>

namespace app {

namespace fs = std::filesystem;

namespace {

// The same order on every platform: no std:: distributions or hashes.
uint64_t splitMix(uint64_t& state) {
    uint64_t z = (state += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

uint64_t fnv1a(const std::string& text) {
    uint64_t h = 0xcbf29ce484222325ull;
    // Going through unsigned char keeps bytes above 127 from turning negative, so the hash does
    // not depend on the platform's char.
    for (unsigned char c : text) h = (h ^ c) * 0x100000001b3ull;
    return h;
}

}  // namespace

const std::map<std::string, std::string>& figureOfDatasetClass() {
    static const std::map<std::string, std::string> table{
        {"circle", "Water"},
        {"triangle", "Fire"},
        {"caret", "Move"},
        {"pigtail", "Custom_Water"},
        {"left_sq_bracket", "Custom_Box"},
        {"check", "Custom_Door"},
        {"x", "Custom_Trap"},
        {"star", "Enemy_Dragon"},
    };
    return table;
}

std::optional<FigureSamples> FigureSamples::load(const fs::path& folder, const std::vector<std::string>& figureIds,
                                                 uint64_t seed, std::vector<std::string>& warnings,
                                                 std::string& error) {
    const std::string where = "--samples " + folder.string();
    std::error_code ec;
    const fs::file_status status = fs::status(folder, ec);
    if (!fs::exists(status)) return error = where + ": no such folder", std::nullopt;
    if (!fs::is_directory(status)) return error = where + ": not a folder", std::nullopt;

    engine::gesture::GestureLogFolder logs = engine::gesture::LoadGestureLogFolder(folder);
    warnings.insert(warnings.end(), logs.errors.begin(), logs.errors.end());
    FigureSamples out;
    for (auto& sample : logs.samples) {
        std::string id = sample.className;
        // A figure's own id is tried first; the data set's table is asked only for names that are
        // not one.
        if (std::find(figureIds.begin(), figureIds.end(), id) == figureIds.end()) {
            const auto of = figureOfDatasetClass().find(id);
            id = of != figureOfDatasetClass().end() ? of->second : "";
        }
        // Checked again because the table may name a figure that is not in figureIds: "star"
        // becomes Enemy_Dragon and is left out when that id is missing.
        if (id.empty() || std::find(figureIds.begin(), figureIds.end(), id) == figureIds.end()) {
            ++out.leftOut_[sample.className.empty() ? sample.name : sample.className];
            continue;
        }
        // An entry comes into being together with its first sample, so no list is empty; next()
        // relies on that for its index and its modulo.
        out.figures_[id].samples.push_back(std::move(sample));
    }
    if (out.figures_.empty()) {
        error = where +
                ": no readable gesture log of a game figure (files such as Lighting01.xml, or the unistroke data "
                "set's circle01.xml)";
        return std::nullopt;
    }
    // Each figure's drawings in an order of the seed's, so runs with one seed draw alike.
    for (auto& [id, figure] : out.figures_) {
        // Mixing in the id gives each figure its own order, which does not change when logs of
        // another figure are added.
        uint64_t state = seed ^ fnv1a(id);
        for (size_t i = figure.samples.size(); i > 1; --i)
            std::swap(figure.samples[i - 1], figure.samples[splitMix(state) % i]);
    }
    return out;
}

const engine::gesture::GestureSample* FigureSamples::next(const std::string& figure) {
    const auto it = figures_.find(figure);
    if (it == figures_.end()) return nullptr;
    Figure& f = it->second;
    const auto* sample = &f.samples[f.next];
    // Wraps to the start after the last: three samples go 0, 1, 2, 0.
    f.next = (f.next + 1) % f.samples.size();
    return sample;
}

size_t FigureSamples::count(const std::string& figure) const {
    const auto it = figures_.find(figure);
    return it == figures_.end() ? 0 : it->second.samples.size();
}

std::string FigureSamples::counts() const {
    std::string out;
    for (const auto& [id, figure] : figures_)
        out += (out.empty() ? "" : ", ") + id + " " + std::to_string(figure.samples.size());
    return out;
}

}  // namespace app
