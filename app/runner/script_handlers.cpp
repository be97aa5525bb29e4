// The script verbs carried out by engine services: pointer and keys through the scripted input
// source, clicks straight on the button (its listeners run before the next frame's input), and
// drawn figures played into the first active drawing surface over the following frames.
#include <climits>

#include "app/runner/runner.h"
#include "engine/gesture/drawing_surface.h"
#include "engine/gesture/figure_playback.h"
#include "engine/gesture/gesture_library.h"
#include "engine/input/input.h"
#include "engine/input/script_input_player.h"
#include "engine/input/scripted_input_source.h"
#include "engine/ui/button.h"

namespace app {

namespace {

engine::gesture::DrawingSurface* activeSurface(engine::Engine& e) {
    for (auto* s : e.FindAll<engine::gesture::DrawingSurface>())
        if (s->isActiveAndEnabled()) return s;
    return nullptr;
}

// Plays a figure into the surface; false with a reason when there is nothing to draw on.
bool playInto(engine::Engine& e, const engine::gesture::TimedFigure& figure, std::string& error) {
    auto* surface = activeSurface(e);
    if (!surface) return error = "no active drawing surface in the scene", false;
    const auto events = engine::gesture::PointerEventsInRect(figure, surface->screenRect());
    if (events.empty()) return error = "the figure has no points", false;
    engine::input::ScriptInputPlayer::install(e).play(events);
    return true;
}

}  // namespace

void installScriptHandlers() {
    auto& h = scriptHandlers();
    h.pointer = [](engine::Engine& e, const std::string& action, float x, float y, std::string& error) {
        auto* in = e.service<engine::input::Input>();
        if (!in) return error = "no input service", false;
        auto& src = in->scripted();
        if (action == "down")
            src.pointerDown(x, y);
        else if (action == "move")
            src.pointerMove(x, y);
        else
            src.pointerUp(x, y);
        return true;
    };
    h.key = [](engine::Engine& e, const std::string& name, std::string& error) {
        auto* in = e.service<engine::input::Input>();
        if (!in) return error = "no input service", false;
        const auto key = engine::input::Input::keyFromName(name);
        if (!key) return error = "unknown key '" + name + "'", false;
        in->scripted().key(*key);
        return true;
    };
    h.click = [](engine::Engine&, engine::SceneObject& target, engine::Component* held, std::string& error) {
        auto* button = dynamic_cast<engine::ui::Button*>(held);
        if (!button) button = target.GetComponent<engine::ui::Button>();
        if (!button) return error = "'" + target.path() + "' has no button", false;
        if (!button->Click()) return error = "the button '" + target.path() + "' is not interactable", false;
        return true;
    };
    h.draw = [](engine::Engine& e, const std::string& id, std::string& error) {
        auto* library = e.service<engine::gesture::GestureLibrary>();
        if (!library) return error = "no gesture library service", false;
        if (!activeSurface(e)) return error = "no active drawing surface in the scene", false;
        const auto pattern = library->find(id);
        if (!pattern) {
            std::string known;
            for (const auto& p : library->patterns().patterns()) known += (known.empty() ? "" : ", ") + p->id();
            return error =
                       "no figure '" + id + "' in the pattern set (" + (known.empty() ? "it is empty" : known) + ")",
                   false;
        }
        // Seeded from the engine's generator, so a run with the same seed draws the same figure.
        const auto hi = static_cast<uint64_t>(e.random().Range(0, INT_MAX));
        const auto lo = static_cast<uint64_t>(e.random().Range(0, INT_MAX));
        return playInto(e, engine::gesture::SynthesizeFigure(*pattern, hi << 31 ^ lo), error);
    };
    h.drawFile = [](engine::Engine& e, const std::string& path, std::string& error) {
        if (!activeSurface(e)) return error = "no active drawing surface in the scene", false;
        const auto load = engine::gesture::LoadGestureLog(path);
        if (!load.ok()) return error = load.error, false;
        return playInto(e, engine::gesture::TimedFigureOf(load.sample), error);
    };
}

}  // namespace app
