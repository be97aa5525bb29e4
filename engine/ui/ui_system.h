#pragma once
// The interface service: the root canvases, the interface ray cast, pointer clicks and slider
// drags, scripted clicks, and the list of what to draw.
//
// Install: UiSystem::install(engine) (it installs the Screen and Input services when missing).
// Each frame, in the input phase, a press over a button or slider that is then released over the
// same button clicks it; scripted clicks queued with click() run at the same point of the next
// frame, so their listeners see the frame as a real click's would.

#include <glm/glm.hpp>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/service.h"
#include "engine/screen/screen.h"

namespace engine {
class Camera;
class SceneObject;
}  // namespace engine

namespace engine::ui {

class Button;
class Canvas;
class Graphic;
class Image;
class LineGraphic;
class Slider;
class Text;

// One element under a screen point. Pointers are valid for the current frame only.
struct UiHit {
    SceneObject* object = nullptr;
    Graphic* graphic = nullptr;
    int layer = 0;  // the object's layer
    ScreenRect rect;
};

// One graphic to draw, in draw order (back to front).
struct UiDrawItem {
    enum class Kind { Image, Text, Lines };
    Kind kind = Kind::Image;
    const Image* image = nullptr;
    const Text* text = nullptr;
    const LineGraphic* lines = nullptr;  // Lines: asked for its polylines at draw time
    ScreenRect rect;                     // pixels
    glm::vec4 color{1.0f};               // clamped, canvas-group alpha applied
    float pixelsPerUnit = 1;             // canvas units to pixels (vertical), for text sizes
};

class UiSystem final : public Service {
public:
    explicit UiSystem(Engine& engine);
    ~UiSystem() override;
    static UiSystem& install(Engine& engine);

    // Every ray-cast target under a screen point, topmost first: later root canvases (by sorting
    // order) above earlier ones, and within a canvas later siblings and children above what comes
    // before them. Inactive objects, disabled graphics, graphics that are not ray-cast targets
    // and elements under a canvas group that does not block ray casts are skipped.
    [[nodiscard]] std::vector<UiHit> raycast(glm::vec2 screenPoint) const;
    void raycast(glm::vec2 screenPoint, std::vector<UiHit>& out) const;
    // True when any hit at the point is on `layer`.
    [[nodiscard]] bool isOverLayer(glm::vec2 screenPoint, int layer) const;

    // Queues a click of the button for the next frame's input phase. False (with a logged error)
    // when the button cannot be clicked now: inactive, disabled or not interactable.
    bool click(Button& button);

    // What to draw this frame, back to front.
    void collectDrawList(std::vector<UiDrawItem>& out) const;

    // Canvases register themselves while enabled.
    void addCanvas(Canvas& canvas);
    void removeCanvas(Canvas& canvas);

    // The main camera (Camera::main) as found at the first question of this frame (none, if there
    // was none), searched again only once that camera is gone or switched off: the world anchors of
    // every health bar and sign ask each frame, and a scene-wide search each would grow with the
    // square of their number.
    [[nodiscard]] const Camera* mainCamera();

    void frame(FramePhase phase) override;

private:
    struct Walk;
    void handlePointer();
    [[nodiscard]] std::vector<Canvas*> rootCanvases() const;

    std::vector<Ref<Canvas>> canvases_;
    std::vector<Ref<Button>> queuedClicks_;
    Ref<Button> pressedButton_;
    Ref<Slider> draggedSlider_;
    mutable std::vector<UiHit> scratch_;
    Ref<Camera> frameCamera_;
    bool frameCameraKnown_ = false;  // asked since this frame's input phase
    bool frameHadCamera_ = false;    // and found one
};

}  // namespace engine::ui
