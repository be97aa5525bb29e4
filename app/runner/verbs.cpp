// The script verbs. Pointer and keys go through the scripted input source; clicks go straight to
// the button (its listeners run before the next frame's input); drawn figures are played into the
// first active drawing surface over the following frames.
#include "app/runner/verbs.h"

#include <array>
#include <climits>
#include <optional>

#include "app/option_values.h"
#include "app/runner/figure_drawing.h"
#include "app/runner/target.h"
#include "engine/core/engine.h"
#include "engine/gesture/figure_playback.h"
#include "engine/gesture/gesture_library.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input_source.h"
#include "engine/screen/screen.h"
#include "engine/ui/button.h"
#include "game/services/native_callback_receiver.h"

namespace app {

namespace {

using Args = std::vector<std::string>;

// Indexing a[0] relies on the table's minimum of one argument for the verbs that use this check.
std::string nonEmptyTarget(const Args& a) { return a[0].empty() ? "empty target" : ""; }

engine::input::Input* inputOf(engine::Engine& e, std::string& error) {
    auto* in = e.service<engine::input::Input>();
    if (!in) error = "no input service";
    return in;
}

// --- checks, when the script is read ------------------------------------------------------------

// The pointer a command moves: the script's own touch, the mouse, or a touch by its id.
std::optional<int> pointerId(const Args& a) {
    // "pointer down 540 960" has three arguments and so moves the script's own touch; a fourth
    // names the mouse or a touch id.
    if (a.size() < 4) return engine::input::ScriptedInputSource::kScriptPointer;
    if (a[3] == "mouse") return engine::input::kMousePointer;
    // The upper bound, 1073741823, fits an int, so the cast loses nothing.
    if (const auto id = parseWholeNumber(a[3], 0, kMaxTouchId)) return static_cast<int>(*id);
    return std::nullopt;
}

// Refusing bad lines here is what lets runPointer dereference its parsed values without testing
// them again.
std::string checkPointer(const Args& a) {
    if (a[0] != "down" && a[0] != "move" && a[0] != "up") return "usage: pointer down|move|up X Y [mouse|ID]";
    for (size_t i = 1; i < 3; ++i)
        if (!parseDecimal(a[i], -kMaxPointerCoordinate, kMaxPointerCoordinate))
            return "pointer coordinates must be numbers from -100000 to 100000, got '" + a[i] + "'";
    // a[3] exists whenever this fails, because pointerId rejects nothing when there are fewer than
    // four arguments.
    if (!pointerId(a)) return "the pointer is 'mouse' or a touch id from 0 to 1073741823, got '" + a[3] + "'";
    return "";
}

std::string checkKey(const Args& a) {
    return engine::input::Input::keyFromName(a[0]) ? "" : "unknown key '" + a[0] + "' (space, escape or home)";
}

// "input pointer down|move|up X Y mouse|ID", "input key NAME" (the pointer and key commands with
// the pointer always named) or "input screen W H" (the window resized to W x H pixels).
std::string checkInput(const Args& a) {
    // Drops the leading kind, leaving the argument list the plain verb would get: "pointer down 5
    // 6 mouse" becomes "down 5 6 mouse". The sizes are compared before the shared checks run,
    // because those index their arguments directly.
    const Args rest(a.begin() + 1, a.end());
    if (a[0] == "pointer" && rest.size() == 4) return checkPointer(rest);
    if (a[0] == "key" && rest.size() == 1) return checkKey(rest);
    if (a[0] == "screen" && rest.size() == 2) {
        for (const std::string& side : rest)
            if (!parseWholeNumber(side, 1, kMaxScreenSide))
                return "a screen side is a whole number of pixels from 1 to 16384, got '" + side + "'";
        return "";
    }
    return "usage: input pointer down|move|up X Y mouse|ID, input key space|escape|home, or input screen W H";
}

std::string checkPref(const Args& a) {
    if (a[0].empty()) return "empty settings key";
    // These bounds must match those in runPref, which dereferences and narrows the number
    // unchecked: 2147483647 passes, 2147483648 is refused.
    if (!parseWholeNumber(a[1], INT32_MIN, INT32_MAX)) return "'" + a[1] + "' is not a 32-bit integer";
    return "";
}

// The optional third argument is not examined, so an empty text is accepted.
std::string checkCall(const Args& a) {
    if (a[0].empty()) return "empty target";
    if (a[1].empty()) return "empty operation name";
    return "";
}

// --- actions, when the command is due -----------------------------------------------------------

bool runPointer(VerbContext& c, const Args& a, std::string& error) {
    auto* in = inputOf(c.engine, error);
    if (!in) return false;
    // Checked against the coordinate bound when the script was read, so the float holds them.
    const auto x = static_cast<float>(*parseDecimal(a[1], -kMaxPointerCoordinate, kMaxPointerCoordinate));
    const auto y = static_cast<float>(*parseDecimal(a[2], -kMaxPointerCoordinate, kMaxPointerCoordinate));
    // Never empty here, since checkPointer refused any pointer name that does not parse.
    const int pointer = *pointerId(a);
    auto& src = in->scripted();
    if (a[0] == "down")
        src.pointerDown(x, y, pointer);
    else if (a[0] == "move")
        src.pointerMove(x, y, pointer);
    else
        src.pointerUp(x, y, pointer);
    return true;
}

bool runKey(VerbContext& c, const Args& a, std::string& error) {
    auto* in = inputOf(c.engine, error);
    if (!in) return false;
    // The dereference relies on checkKey having refused unknown names when the script was read.
    in->scripted().key(*engine::input::Input::keyFromName(a[0]));
    return true;
}

bool runInput(VerbContext& c, const Args& a, std::string& error) {
    const Args rest(a.begin() + 1, a.end());
    if (a[0] == "screen") {
        // Both sides are parsed with the bounds checkInput used, so the values exist and fit an
        // int.
        engine::Screen::install(c.engine).setSize(static_cast<int>(*parseWholeNumber(rest[0], 1, kMaxScreenSide)),
                                                  static_cast<int>(*parseWholeNumber(rest[1], 1, kMaxScreenSide)));
        return true;
    }
    // Whatever is neither a screen nor a pointer event must be a key, as checkInput lets no other
    // kind through.
    return a[0] == "pointer" ? runPointer(c, rest, error) : runKey(c, rest, error);
}

bool runClick(VerbContext& c, const Args& a, std::string& error) {
    Target t;
    if (!resolveTarget(c.engine, a[0], t, error)) return false;
    engine::SceneObject* o = heldObject(t);
    if (!o) return error = a[0] + " holds no object", false;
    // For a field holding a button, that very button is clicked. heldComponent may return null,
    // which dynamic_cast passes on as null; then, or when another kind of component is held, the
    // object's own Button is used.
    auto* button = dynamic_cast<engine::ui::Button*>(heldComponent(t));
    if (!button) button = o->GetComponent<engine::ui::Button>();
    if (!button) return error = "'" + o->path() + "' has no button", false;
    // A refused click counts as a failed command, so a script notices a button that could not be
    // pressed.
    if (!button->Click()) return error = "the button '" + o->path() + "' is not interactable", false;
    return true;
}

bool runDraw(VerbContext& c, const Args& a, std::string& error) {
    auto& e = c.engine;
    auto* library = e.service<engine::gesture::GestureLibrary>();
    if (!library) return error = "no gesture library service", false;
    // These tests and the pattern lookup come before any random number is taken, so a draw refused
    // by them leaves the generator's sequence unchanged for later commands.
    if (!activeSurface(e)) return error = "no active drawing surface in the scene", false;
    const auto pattern = library->find(a[0]);
    if (!pattern) {
        // Lists the known ids in the failure message, so a mistyped one can be corrected from the
        // trace.
        std::string known;
        for (const auto& p : library->patterns().patterns()) known += (known.empty() ? "" : ", ") + p->id();
        return error = "no figure '" + a[0] + "' in the pattern set (" + (known.empty() ? "it is empty" : known) + ")",
               false;
    }
    // Seeded from the engine's generator, so a run with the same seed draws the same figure.
    const auto hi = static_cast<uint64_t>(e.random().Range(0, INT_MAX));
    // Two separate statements fix the order of the draws; inside one expression C++ could evaluate
    // them either way and break repeatability. Each value fits in 31 bits, so the shifted half and
    // the low half do not overlap: hi = 1 and lo = 5 give 2147483653.
    const auto lo = static_cast<uint64_t>(e.random().Range(0, INT_MAX));
    return drawFigure(e, engine::gesture::SynthesizeFigure(*pattern, hi << 31 ^ lo), error);
}

// The log is opened when the command is due, not when the script is parsed, so a missing or
// malformed file shows up as a failed command during the run.
bool runDrawFile(VerbContext& c, const Args& a, std::string& error) {
    if (!activeSurface(c.engine)) return error = "no active drawing surface in the scene", false;
    const auto load = engine::gesture::LoadGestureLog(a[0]);
    if (!load.ok()) return error = load.error, false;
    return drawFigure(c.engine, engine::gesture::TimedFigureOf(load.sample), error);
}

bool runSet(VerbContext& c, const Args& a, std::string& error) {
    Target t;
    if (!resolveTarget(c.engine, a[0], t, error)) return false;
    // writeTarget refuses targets that name a whole object or component, so only fields and the
    // two object properties can be set.
    return writeTarget(c.engine, t, a[1], error);
}

bool runPrint(VerbContext& c, const Args& a, std::string& error) {
    Target t;
    if (!resolveTarget(c.engine, a[0], t, error)) return false;
    // The target is echoed as written, followed by its JSON form, as in "/Player:active = true".
    c.engine.log().runner(a[0] + " = " + readTarget(c.engine, t));
    return true;
}

bool runPref(VerbContext& c, const Args& a, std::string&) {
    c.engine.prefs().SetInt(a[0], static_cast<int32_t>(*parseWholeNumber(a[1], INT32_MIN, INT32_MAX)));
    return true;
}

bool runCall(VerbContext& c, const Args& a, std::string& error) {
    Target t;
    if (!resolveTarget(c.engine, a[0], t, error)) return false;
    // An omitted text and an explicit empty one reach the operation alike.
    const std::string text = a.size() > 2 ? a[2] : std::string{};
    // A component named (Type, Type#k, /Path:Type, a field holding one) answers alone.
    if (engine::Component* held = heldComponent(t)) {
        if (held->CallOperation(a[1], text)) return true;
        return error = held->typeName() + " on '" + held->object().path() + "' has no operation '" + a[1] + "'", false;
    }
    engine::SceneObject* o = heldObject(t);
    if (!o) return error = a[0] + " holds no object", false;
    // Components are asked in the object's order and the first to accept ends the search, so one
    // call is never carried out by two of them. This is the path of "call OSEvent ...", where the
    // target is a bare object.
    for (const auto& comp : o->components())
        if (comp->CallOperation(a[1], text)) return true;
    return error = "no component of '" + a[0] + "' has an operation '" + a[1] + "'", false;
}

// The report goes to the receiver as the native side would send it; a malformed one is dropped
// there with its error line, which is the behaviour under test, not a failed command.
bool runNative(VerbContext& c, const Args& a, std::string&) {
    (void)VelaSDK::NativeCallbackReceiver::Init().OnMessage(c.engine, a[0]);
    return true;
}

bool runQuit(VerbContext& c, const Args&, std::string&) {
    // Only raises a flag in this command's context; ScriptPlayer copies it into its own state and
    // skips the commands still waiting, even those due in the same frame.
    c.quit = true;
    return true;
}

// The counts here are what make the direct indexing in the check and run functions valid, so
// change them together. A null check means only the count is tested on reading, and bad content
// fails when the command runs. Row order is the help order. The trailing true on "input" marks a
// device event, which ScriptPlayer traces in the recorded form.
const std::array kVerbs{
    VerbSpec{"pointer", "pointer down|move|up X Y [mouse|ID]",
             "press, move or release a touch (touch ID, or the mouse) at screen pixels X Y", 3, 4, checkPointer,
             runPointer},
    VerbSpec{"click", "click TARGET", "click the button of the object TARGET names", 1, 1, nonEmptyTarget, runClick},
    VerbSpec{"key", "key space|escape|home", "press and release a key", 1, 1, checkKey, runKey},
    VerbSpec{"draw", "draw PATTERN_ID", "draw a figure of the pattern set on the active drawing surface", 1, 1, nullptr,
             runDraw},
    VerbSpec{"draw-file", "draw-file PATH", "draw a recorded gesture log on the active drawing surface", 1, 1, nullptr,
             runDrawFile},
    VerbSpec{"set", "set TARGET VALUE", "set a field or property (a JSON value, or a bare word as text)", 2, 2,
             nonEmptyTarget, runSet},
    VerbSpec{"print", "print TARGET", "print the value of TARGET into the trace", 1, 1, nonEmptyTarget, runPrint},
    VerbSpec{"pref", "pref KEY VALUE", "store a 32-bit integer in the settings store", 2, 2, checkPref, runPref},
    VerbSpec{"native", "native JSON", "deliver a report of the native advertising side (a JSON text)", 1, 1, nullptr,
             runNative},
    VerbSpec{"call", "call TARGET OPERATION [TEXT]", "call a named operation, with one text if given", 2, 3, checkCall,
             runCall},
    VerbSpec{"input", "input pointer|key|screen ARGS",
             "a window's pointer, key or resize event, as play --record keeps it", 2, 5, checkInput, runInput, true},
    VerbSpec{"quit", "quit", "end the run before the next frame", 0, 0, nullptr, runQuit},
};

}  // namespace

// The span and the pointers from findVerb refer to a table with static lifetime, so a
// ScriptCommand can hold its verb for the whole run.
std::span<const VerbSpec> scriptVerbs() { return kVerbs; }

const VerbSpec* findVerb(std::string_view name) {
    // The match is exact and case-sensitive; the first row with the name wins, so names must stay
    // unique.
    for (const VerbSpec& v : kVerbs)
        if (v.name == name) return &v;
    return nullptr;
}

std::string verbHelp() {
    // The first pass finds the longest usage and the second pads to two columns beyond it. With a
    // width of 20, "quit" gets 18 spaces. As no usage is longer than the width, the subtraction
    // cannot wrap below zero.
    size_t width = 0;
    for (const VerbSpec& v : kVerbs) width = std::max(width, v.usage.size());
    std::string out;
    for (const VerbSpec& v : kVerbs)
        out +=
            "  " + std::string(v.usage) + std::string(width + 2 - v.usage.size(), ' ') + std::string(v.summary) + "\n";
    return out;
}

}  // namespace app
