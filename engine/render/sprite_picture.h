#pragma once
// Pictures that images draw by name (engine::ui::Image::sprite). A project names them in
// project.json under "sprites", each a shape our own code paints once into a picture of `size`
// pixels, which the image stretches over its rectangle and tints by its colour:
//   "sprites": {"Vignette": {"shape": "frame", "size": [256, 144], "width": 0.3, "blotches": 6}}
// Every shape takes a `color` [r, g, b, a] of its own (default white), under the image's tint: a
// picture that has its colour (a red frame) shows it under a white image. Shapes and their keys
// (each optional but "shape"; a "comment" text beside the pictures is a note):
//   "disc"     a filled disc;
//   "frame"    clear in the middle, opaque at the sides: `width` of the soft band as a fraction of
//              each side, `blotches` darker spots on it;
//   "glow"     clear within `inner`, full from `outer` (fractions of the half diagonal), with
//              `rays` brighter streaks outwards;
//   "switch"   a pill with a round knob, at the `knob` "left" or "right";
//   "rounded"  a box with round corners, `radius` a fraction of its smaller side (0.5: a capsule);
//   "hand"     a fist, its index finger left to a "rounded" picture of its own above it.
// The pictures are their colour where they are lit, darker in outlines and blotches. Pure code: no
// GL.

#include <glm/glm.hpp>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/render/image8.h"

namespace engine {
class Log;
}

namespace engine::render {

struct SpritePicture {
    enum class Shape { Disc, Frame, Glow, Switch, Rounded, Hand };
    Shape shape = Shape::Disc;
    glm::ivec2 size{128, 128};
    glm::vec4 color{1.0f};
    float width = 0.25f;    // frame
    int blotches = 0;       // frame
    float inner = 0.3f;     // glow
    float outer = 1.0f;     // glow
    int rays = 0;           // glow
    bool knobRight = true;  // switch
    float radius = 0.5f;    // rounded
};

using SpritePictures = std::map<std::string, SpritePicture, std::less<>>;

// The project's "sprites"; a malformed picture is logged ("Render: ...") and left out, so images
// naming it draw flat.
[[nodiscard]] SpritePictures readSpritePictures(const nlohmann::json& project, Log& log);

// The picture painted at its size: straight (not premultiplied) alpha, top row first.
[[nodiscard]] Image8 paintSprite(const SpritePicture& picture);

}  // namespace engine::render
