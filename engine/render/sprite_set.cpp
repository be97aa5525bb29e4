/*
 * Reads the project's "spriteSets" into lists of inline sprites and looks a sprite up by set name
 * and index. Each list goes element by element through readSprite, and the first failure rejects
 * the whole set with one logged reason, while the other sets are still read. findSprite then works
 * on the finished map and hands out pointers into it, so the map must outlive them.
 */
#include "engine/render/sprite_set.h"

#include <nlohmann/json.hpp>
#include <optional>

#include "engine/core/log.h"

namespace engine::render {

namespace {

// One sprite, or why it is not one.
std::optional<InlineSprite> readSprite(const nlohmann::json& j, std::string& problem) {
    if (!j.is_object()) {
        problem = "expected an object";
        return std::nullopt;
    }
    // Keys that are absent keep the defaults, so an empty object is a valid white disc of size 1.
    InlineSprite s;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const auto& v = it.value();
        if (it.key() == "shape") {
            // A value that is not a string also differs from "disc" and gets this message.
            if (v != "disc") {
                problem = "\"shape\" must be \"disc\"";
                return std::nullopt;
            }
        } else if (it.key() == "color") {
            if (!v.is_array() || v.size() != 4) {
                problem = "\"color\" must be [r, g, b, a]";
                return std::nullopt;
            }
            for (int i = 0; i < 4; ++i) {
                // The number test comes first because get<double> throws on a string.
                if (!v[i].is_number() || !(v[i].get<double>() >= 0.0 && v[i].get<double>() <= 1.0)) {
                    problem = "\"color\" must be [r, g, b, a] of numbers from 0 to 1";
                    return std::nullopt;
                }
                s.color[i] = v[i].get<float>();
            }
        } else if (it.key() == "size") {
            // Zero is refused, while exactly 4 is accepted.
            if (!v.is_number() || !(v.get<double>() > 0.0 && v.get<double>() <= 4.0)) {
                problem = "\"size\" must be a number above 0, at most 4";
                return std::nullopt;
            }
            s.size = v.get<float>();
        } else {
            problem = "unknown key \"" + it.key() + "\"";
            return std::nullopt;
        }
    }
    return s;
}

}  // namespace

SpriteSets readSpriteSets(const nlohmann::json& project, Log& log) {
    SpriteSets sets;
    const auto it = project.find("spriteSets");
    if (it == project.end()) return sets;
    if (!it->is_object()) {
        log.error("Render: project \"spriteSets\" must be an object of sprite lists; no sprites drawn");
        return sets;
    }
    for (auto set = it->begin(); set != it->end(); ++set) {
        std::vector<InlineSprite> sprites;
        // Doubles as the status of the set: empty means good so far. The loop tests it first, so
        // it stops at the first bad sprite and does not run when the value is not a list.
        std::string problem;
        if (!set.value().is_array()) problem = "expected a list of sprites";
        for (size_t i = 0; problem.empty() && i < set.value().size(); ++i) {
            // On failure the reason is given the sprite's position counted from 0, the same number
            // a text uses to name it.
            auto s = readSprite(set.value()[i], problem);
            if (s)
                sprites.push_back(*s);
            else
                problem = "sprite " + std::to_string(i) + ": " + problem;
        }
        // Leaving out just the bad entry would renumber the rest: without sprite 1 of three,
        // sprite 2 would be found at index 1.
        if (!problem.empty()) {
            log.error("Render: sprite set \"" + set.key() + "\": " + problem + "; the set is left out");
            continue;
        }
        sets.emplace(set.key(), std::move(sprites));
    }
    return sets;
}

// The set name is compared as a string_view without building a string, which the map's transparent
// comparator allows.
const InlineSprite* findSprite(const SpriteSets& sets, std::string_view set, int index) {
    const auto it = sets.find(set);
    // The sign is tested before the cast, which would turn -1 into a huge index. A set of three
    // accepts 0 to 2.
    if (it == sets.end() || index < 0 || static_cast<size_t>(index) >= it->second.size()) return nullptr;
    return &it->second[static_cast<size_t>(index)];
}

}  // namespace engine::render
