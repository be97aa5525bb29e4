#pragma once
// The screen the interface lays out on: its size in pixels and its safe area (the part not covered
// by notches and rounded corners). Pixels have their origin at the bottom-left corner, y up.
//
// Install once per engine with Screen::install(engine); the size comes from the project file
// ("screen": {"width": 1280, "height": 720, "insets": {"top": 80}}) or the definition, and the
// window loop updates it when the window is resized. Without the service, screenOf() answers the
// default 1280 x 720 screen with no insets.

#include <glm/glm.hpp>

#include "engine/core/service.h"

namespace engine {

// An axis-aligned rectangle in pixels: lower-left corner and size.
struct ScreenRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    [[nodiscard]] glm::vec2 min() const { return {x, y}; }
    [[nodiscard]] glm::vec2 max() const { return {x + width, y + height}; }
    [[nodiscard]] glm::vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // Edges included, so a point on the border of two adjacent elements hits both.
    [[nodiscard]] bool contains(glm::vec2 p) const {
        return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height;
    }
    friend bool operator==(const ScreenRect&, const ScreenRect&) = default;
};

// Pixels cut from each edge of the screen by the device (a notch on top, a home bar at the bottom).
struct SafeAreaInsets {
    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;
    friend bool operator==(const SafeAreaInsets&, const SafeAreaInsets&) = default;
};

struct ScreenDef {
    int width = 1280;
    int height = 720;
    SafeAreaInsets insets{};
};

class Screen final : public Service {
public:
    Screen(Engine& engine, ScreenDef def);
    // Adds the screen service, or returns the one already installed. Values from the project file's
    // "screen" object override `def`.
    static Screen& install(Engine& engine, ScreenDef def = {});

    [[nodiscard]] int width() const { return def_.width; }
    [[nodiscard]] int height() const { return def_.height; }
    // Sizes below one pixel are a caller's mistake; they are raised to one pixel.
    void setSize(int width, int height);
    [[nodiscard]] const SafeAreaInsets& insets() const { return def_.insets; }
    void setInsets(const SafeAreaInsets& insets) { def_.insets = insets; }
    // The whole screen less the insets, never smaller than zero.
    [[nodiscard]] ScreenRect safeArea() const;
    [[nodiscard]] ScreenRect rect() const {
        return {0.0f, 0.0f, static_cast<float>(def_.width), static_cast<float>(def_.height)};
    }
    [[nodiscard]] const ScreenDef& def() const { return def_; }

private:
    ScreenDef def_;
};

// The installed screen's definition, or the default one.
[[nodiscard]] ScreenDef screenOf(const Engine& engine);
// The safe area of a screen definition.
[[nodiscard]] ScreenRect safeAreaOf(const ScreenDef& def);

}  // namespace engine
