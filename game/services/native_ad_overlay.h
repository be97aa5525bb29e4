#pragma once
// What the native advertising side shows, drawn over the game: a kept-alive canvas
// "NativeAdOverlay" above every other, with one panel per place an advertisement takes (the
// whole screen, a banner strip at the bottom, a big native box, a floating icon, a promotion
// strip at the top) showing its text. The panels catch the pointer, as an advertisement would.
// Headless runs build the same objects; the trace has the native side's lines.
//
// Install: NativeAdOverlay::of(engine) returns the engine's instance, adding it on first use.

#include <vector>

#include "engine/core/handle.h"
#include "engine/core/scene_object.h"
#include "engine/core/service.h"
#include "game/services/native_channel.h"

namespace VelaSDK {

class NativeAdOverlay final : public engine::Service {
public:
    explicit NativeAdOverlay(engine::Engine& engine) : Service(engine) {}
    [[nodiscard]] static NativeAdOverlay& of(engine::Engine& engine);

    // Shows exactly these advertisements; every other place is hidden.
    void show(const std::vector<OverlayItem>& items);
    [[nodiscard]] const std::vector<OverlayItem>& shown() const { return shown_; }

private:
    engine::SceneObject& root();

    engine::Ref<engine::SceneObject> root_;
    std::vector<OverlayItem> shown_;
};

}  // namespace VelaSDK
