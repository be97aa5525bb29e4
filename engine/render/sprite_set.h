#pragma once
// Inline pictures of texts (<sprite=N> draws sprite N of the text's `spriteSet`). A project names
// its sprite sets in project.json, each a list of flat shapes:
//   "spriteSets": {"": [{"shape": "disc", "color": [1, 0.82, 0.1, 1], "size": 0.84}]}
// `size` is the shape's width as a fraction of the text's line height. Pure code: no GL.

#include <glm/glm.hpp>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Log;
}

namespace engine::render {

struct InlineSprite {
    enum class Shape { Disc };
    Shape shape = Shape::Disc;
    glm::vec4 color{1.0f};
    float size = 1.0f;
};

using SpriteSets = std::map<std::string, std::vector<InlineSprite>, std::less<>>;

// The project's "spriteSets"; a malformed set is logged ("Render: ...") and left out whole, so a
// sprite never draws as a neighbour's picture.
[[nodiscard]] SpriteSets readSpriteSets(const nlohmann::json& project, Log& log);

// Sprite `index` of set `set`, or nullptr.
[[nodiscard]] const InlineSprite* findSprite(const SpriteSets& sets, std::string_view set, int index);

}  // namespace engine::render
