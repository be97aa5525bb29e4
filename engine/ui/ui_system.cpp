/*
 * Finds what is under the pointer and what to draw from one shared tree walk, and turns pointer
 * input into clicks and slider drags. The walk visits elements back to front; the draw list keeps
 * that order and the ray cast reverses it. In the input phase frame() forgets the cached camera,
 * handles the pointer and then runs the scripted clicks queued earlier. Objects remembered between
 * frames are held as Ref and looked up again before use, since they may be gone by then.
 */
#include "engine/ui/ui_system.h"

#include <algorithm>

#include "engine/camera/camera.h"
#include "engine/core/engine.h"
#include "engine/core/type_registry.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/line_graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

namespace engine::ui {

// A depth-first walk of a canvas's tree in draw order, carrying each element's space and the
// canvas groups above it. The ray cast runs every frame for the pointer test, so components are
// told apart by their registered type (a pointer compare); only components of other types (a
// game's own graphic, say) pay for a dynamic_cast. typeid compares were rejected: they fall back
// to string compares of the mangled names.
struct UiSystem::Walk {
    struct Kinds {
        const TypeInfo* rect;
        const TypeInfo* group;
        const TypeInfo* image;
        const TypeInfo* text;
        const TypeInfo* canvas;
        const TypeInfo* button;
        const TypeInfo* slider;
        static Kinds of(const TypeRegistry& r) {
            return {r.of<RectTransform>(), r.of<CanvasGroup>(), r.of<Image>(), r.of<Text>(),
                    r.of<Canvas>(),        r.of<Button>(),      r.of<Slider>()};
        }
    };

    // Gathers what one object's components contribute, visits it, then descends. The group state
    // is passed by value, so a canvas group affects its own object and those below it but not its
    // siblings. rootSpace is given only for the canvas object, whose space comes from the canvas
    // and not from its rectangle.
    template <class Visit>
    static void node(const Kinds& k, const SceneObject& o, const RectSpace* rootSpace, const RectSpace& parent,
                     GroupState group, Visit& visit) {
        const RectTransform* rt = nullptr;
        Graphic* graphic = nullptr;
        for (const auto& c : o.components()) {
            Component* p = c.get();
            if (p->removed()) continue;
            const TypeInfo* t = p->typeInfo();
            // The null check matters: a component without type information would otherwise match a
            // kind that is itself null. Such components go on to the casts below.
            if (t && t == k.rect) {
                rt = static_cast<const RectTransform*>(p);
            } else if (t && t == k.group) {
                if (p->enabled()) group = group.with(*static_cast<const CanvasGroup*>(p));
            } else if (t && (t == k.image || t == k.text)) {
                // An object shows one graphic, the first among its components.
                if (!graphic) graphic = static_cast<Graphic*>(p);
            } else if (t && (t == k.canvas || t == k.button || t == k.slider)) {
                // These known types add nothing to the walk, so they skip the casts.
                continue;
            } else if (auto* g = dynamic_cast<Graphic*>(p)) {
                if (!graphic) graphic = g;
            } else if (auto* r = dynamic_cast<const RectTransform*>(p)) {
                rt = r;
            } else if (auto* cg = dynamic_cast<const CanvasGroup*>(p); cg && cg->enabled()) {
                group = group.with(*cg);
            }
        }
        const RectSpace space = rootSpace ? *rootSpace : rt ? rt->place(parent) : parent;
        // Visiting waits until all components are seen, so a canvas group counts for its object's
        // graphic whichever comes first. Going before the children puts a parent behind them.
        visit(o, graphic, space, group);
        for (const Transform* child : o.transform().children()) {
            const SceneObject& c = child->object();
            // Checking the child's own flag is enough, because an inactive parent is never
            // entered.
            if (c.activeSelf() && !c.removed()) node(k, c, nullptr, space, group, visit);
        }
    }

    template <class Visit>
    static void canvases(const UiSystem& ui, Visit& visit) {
        const Kinds kinds = Kinds::of(ui.engine().types());
        for (Canvas* c : ui.rootCanvases()) {
            const RectSpace root = c->rootSpace();
            node(kinds, c->object(), &root, root, GroupState{}, visit);
        }
    }
};

UiSystem::UiSystem(Engine& engine) : Service(engine) {}
UiSystem::~UiSystem() = default;

UiSystem& UiSystem::install(Engine& engine) {
    Screen::install(engine);
    input::Input::install(engine);
    // A second install returns the service already there, with its canvases and queued clicks.
    if (auto* ui = engine.service<UiSystem>()) return *ui;
    return engine.addService<UiSystem>();
}

void UiSystem::addCanvas(Canvas& canvas) {
    Ref<Canvas> r = canvas.ref<Canvas>();
    if (std::find(canvases_.begin(), canvases_.end(), r) == canvases_.end()) canvases_.push_back(r);
}

void UiSystem::removeCanvas(Canvas& canvas) {
    // Also sweeps out empty references, so they don't pile up in the list.
    std::erase_if(canvases_, [&](const Ref<Canvas>& r) { return r.get() == &canvas || r.empty(); });
}

std::vector<Canvas*> UiSystem::rootCanvases() const {
    std::vector<Canvas*> out;
    out.reserve(canvases_.size());
    for (const auto& r : canvases_) {
        Canvas* c = r.get();
        if (c && c->isActiveAndEnabled() && c->isRootCanvas()) out.push_back(c);
    }
    // The stable sort keeps canvases of equal sorting order in the order they were registered.
    std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return out;
}

void UiSystem::raycast(glm::vec2 p, std::vector<UiHit>& out) const {
    out.clear();
    auto visit = [&](const SceneObject& o, Graphic* g, const RectSpace& space, const GroupState& group) {
        // Alpha plays no part here, so a fully faded graphic can still be hit unless its group
        // stops blocking ray casts.
        if (!g || !g->raycastTarget || !g->enabled() || !group.blocksRaycasts) return;
        const ScreenRect r = space.screenRect();
        if (r.contains(p)) out.push_back({const_cast<SceneObject*>(&o), g, o.layer(), r});
    };
    Walk::canvases(*this, visit);
    // The walk ends with what is drawn last, so reversing puts the topmost hit first.
    std::reverse(out.begin(), out.end());
}

std::vector<UiHit> UiSystem::raycast(glm::vec2 p) const {
    std::vector<UiHit> out;
    raycast(p, out);
    return out;
}

bool UiSystem::isOverLayer(glm::vec2 p, int layer) const {
    // scratch_ is reused to save an allocation per query. Every such query overwrites it, so
    // nothing may keep its hits across a call that could ask again.
    raycast(p, scratch_);
    return std::any_of(scratch_.begin(), scratch_.end(), [&](const UiHit& h) { return h.layer == layer; });
}

void UiSystem::collectDrawList(std::vector<UiDrawItem>& out) const {
    out.clear();
    auto visit = [&](const SceneObject&, Graphic* g, const RectSpace& space, const GroupState& group) {
        if (!g || !g->enabled()) return;
        UiDrawItem item;
        if (const auto* text = dynamic_cast<const Text*>(g)) {
            item.kind = UiDrawItem::Kind::Text;
            item.text = text;
        } else if (const auto* image = dynamic_cast<const Image*>(g)) {
            // The kind is left alone because a new item is already an image.
            item.image = image;
        } else if (const auto* lines = dynamic_cast<const LineGraphic*>(g)) {
            item.kind = UiDrawItem::Kind::Lines;
            item.lines = lines;
        } else {
            // Graphics of other types are not drawn from this list, though the ray cast can still
            // hit them.
            return;
        }
        item.rect = space.screenRect();
        item.color = g->drawColor(group.alpha);
        item.pixelsPerUnit = std::abs(space.scale.y);
        out.push_back(item);
    };
    Walk::canvases(*this, visit);
}

namespace {

// Meant for a button already known to be unclickable: the last answer is what remains once the
// first two are ruled out.
std::string notClickableReason(const Button& b) {
    if (!b.object().activeInScene()) return "its object is inactive";
    if (!b.enabled()) return "it is disabled";
    return "it is not interactable";
}

}  // namespace

bool UiSystem::click(Button& button) {
    if (!button.IsInteractable()) {
        engine().log().error("UI: cannot click '" + button.object().path() + "': " + notClickableReason(button));
        return false;
    }
    // Queued as a reference because the button may be destroyed before the click runs.
    queuedClicks_.push_back(button.ref<Button>());
    return true;
}

const Camera* UiSystem::mainCamera() {
    if (frameCameraKnown_) {
        const Camera* c = frameCamera_.get();
        // Finding no camera is remembered too, so a scene without one is searched once per frame
        // and not at every question.
        if (!frameHadCamera_) return nullptr;
        if (c && c->isActiveAndEnabled()) return c;
    }
    Camera* found = Camera::main(engine());
    frameCamera_ = found ? found->ref<Camera>() : Ref<Camera>{};
    frameHadCamera_ = found != nullptr;
    frameCameraKnown_ = true;
    return found;
}

void UiSystem::frame(FramePhase phase) {
    if (phase != FramePhase::Input) return;
    // Cleared before any click, so listeners that ask for the camera get this frame's answer.
    frameCameraKnown_ = false;
    handlePointer();
    // The queue is moved out first: a listener may call click() while the loop runs, and its entry
    // then waits for the next frame instead of changing the list being walked.
    auto queued = std::move(queuedClicks_);
    queuedClicks_.clear();
    for (auto& r : queued) {
        Button* b = r.get();
        if (!b) continue;
        // Click() can still refuse, as the button may have been switched off since it was queued.
        if (!b->Click())
            engine().log().error("UI: scripted click on '" + b->object().path() +
                                 "' ignored: " + notClickableReason(*b));
    }
}

void UiSystem::handlePointer() {
    auto* in = engine().service<input::Input>();
    if (!in) return;
    in->sample();

    // The nearest button or slider at or above the topmost element under the point.
    const auto targetAt = [&](glm::vec2 p, Button*& button, Slider*& slider) {
        button = nullptr;
        slider = nullptr;
        raycast(p, scratch_);
        if (scratch_.empty()) return;
        // Climbing from the hit lets a label or icon act for the button around it. Only the
        // topmost hit counts, so an element with no button or slider above it shields what lies
        // behind.
        for (SceneObject* o = scratch_.front().object; o; o = o->parent()) {
            if ((button = o->GetComponent<Button>())) return;
            if ((slider = o->GetComponent<Slider>())) return;
        }
    };
    const auto press = [&](glm::vec2 p) {
        Button* b;
        Slider* s;
        targetAt(p, b, s);
        // A press replaces both references, so one on empty space or a disabled control leaves
        // nothing for a later release to act on.
        pressedButton_ = b && b->IsInteractable() ? b->ref<Button>() : Ref<Button>{};
        draggedSlider_ = s && s->IsInteractable() ? s->ref<Slider>() : Ref<Slider>{};
        if (auto* d = draggedSlider_.get()) d->setFromScreenPoint(p);
    };
    const auto release = [&](glm::vec2 p) {
        // Checked again at each step, so a slider switched off during a drag stops following.
        if (auto* s = draggedSlider_.get(); s && s->IsInteractable()) s->setFromScreenPoint(p);
        draggedSlider_.reset();
        Button* pressed = pressedButton_.get();
        // Both references are cleared before Click() runs listeners, so no press is still pending
        // while they do.
        pressedButton_.reset();
        if (!pressed) return;
        Button* b;
        Slider* s;
        targetAt(p, b, s);
        // Only the release point is compared, so leaving the button and coming back before letting
        // go still clicks.
        if (b == pressed) pressed->Click();
    };

    const bool down = in->pointerWentDown();
    const bool up = in->pointerWentUp();
    // Both edges with the pointer still held mean the release came first. It must be handled
    // first, or it would end the new press at once.
    if (down && up && in->pointerHeld()) {
        // Released, then pressed again within the frame.
        release(in->pointerDownPosition());
        press(in->pointerDownPosition());
        return;
    }
    // Uses the place where the pointer went down, as it may have moved since. A quick tap has both
    // edges in one frame without being held, so this press and the release below both run and it
    // still clicks.
    if (down) press(in->pointerDownPosition());
    // Skipped in the frame of the press, which has already placed the slider.
    if (in->pointerHeld() && !down) {
        if (auto* s = draggedSlider_.get(); s && s->IsInteractable()) s->setFromScreenPoint(in->pointerPosition());
    }
    if (up) release(in->pointerPosition());
}

}  // namespace engine::ui
