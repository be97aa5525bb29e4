#pragma once
// A played session kept as a runner script that plays it again headless (`spellwalk run --replay`).
//
// The file starts with one "#! args" line, the options of `spellwalk run` that rebuild the start of
// the session (scene, seed, screen, services switches, every stored value as --pref, and its
// length as --frames); then every input at the start of the frame that took it: the script's
// commands as they were carried out, and the device's pointer, touch and key events and the
// window's resizes as `input` commands. A time is the start of its frame rounded down to 0.1 ms, so a replay that steps
// the same fixed frame time carries each line out before the very same frame.
//
// The figures drawn on drawing surfaces are kept beside it, one gesture log each, in FILE.figures/
// named after the figure recognised ("Lighting01.xml", "unrecognised01.xml"): `draw-file` plays
// them and figure_eval reads the folder.

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "app/replay/figure_log.h"
#include "app/runner/script.h"
#include "app/setup.h"
#include "engine/core/handle.h"
#include "engine/input/input_event.h"

namespace engine {
class Engine;
namespace gesture {
class DrawingSurface;
}
}  // namespace engine

namespace app {

// What a session started from.
struct RecordingStart {
    std::string scene;                                   // the scene it started in, by name
    SessionOptions session;                              // seed, screen, offline, channel, platform, safe area
    std::vector<std::pair<std::string, int32_t>> prefs;  // the settings store before the scene loaded
    double frameTime = 1.0 / 60.0;                       // seconds a frame
};

// The time a recording writes for the start of the frame stepped after `frame` frames of
// `frameSeconds`: rounded down to 0.1 ms, so never after the replay's own time for that frame and
// always after the frame before's ("1.5", "0.0166").
[[nodiscard]] std::string recordedTime(int64_t frame, double frameSeconds);

// The folder of a recording's figures: FILE.figures beside FILE.
[[nodiscard]] std::filesystem::path figuresFolder(const std::filesystem::path& recording);

class SessionRecorder {
public:
    SessionRecorder(std::filesystem::path file, RecordingStart start);

    // A script command just carried out, before the engine's next frame.
    void command(const engine::Engine& engine, const ScriptCommand& command);
    // A device event the engine's next frame will sample; written to the trace as the runner line
    // "input ARGS", the line its replay writes for it.
    void deviceEvent(engine::Engine& engine, const engine::input::InputEvent& event);
    // After each frame: keeps a change of the screen's size (a resized window) as an input for the
    // next frame, follows the strokes on the scene's drawing surfaces and keeps the figures they
    // recognised.
    void afterFrame(engine::Engine& engine);

    // Whether the recording can be written where it was asked for, before a session is played for
    // nothing; false with the reason.
    [[nodiscard]] bool writable(std::string& error) const;
    // Writes the recording of a session of `frames` frames (the file anew, its figures folder);
    // false with the reason.
    bool write(int64_t frames, std::string& error) const;

    [[nodiscard]] const std::vector<std::string>& lines() const { return lines_; }
    [[nodiscard]] const std::vector<FigureLog>& figures() const { return figures_; }
    // The header's options, as `spellwalk run` reads them.
    [[nodiscard]] std::vector<std::string> runArguments(int64_t frames) const;

private:
    struct TrackedSurface {
        engine::Ref<engine::gesture::DrawingSurface> surface;
        int recognitions = 0;
        std::vector<std::vector<TimedPoint>> strokes;  // as the surface holds them (y up), each point timed
    };
    void input(engine::Engine& engine, const std::string& args);
    void track(TrackedSurface& tracked, double now, float screenHeight);
    void keepFigure(const engine::gesture::DrawingSurface& surface, const std::vector<std::vector<TimedPoint>>& strokes,
                    float screenHeight);

    std::filesystem::path file_;
    RecordingStart start_;
    std::vector<std::string> lines_;          // the commands, in the order they happened
    int screenWidth_ = 0, screenHeight_ = 0;  // the size the replay has reached
    std::vector<TrackedSurface> surfaces_;
    std::vector<FigureLog> figures_;
};

}  // namespace app
