#include "app/replay/session_recorder.h"

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>

#include "engine/core/engine.h"
#include "engine/gesture/drawing_surface.h"
#include "engine/screen/screen.h"

namespace app {

namespace fs = std::filesystem;

namespace {

// A word as the script reader splits it back: quoted when it holds a space, a quote or a
// backslash, or is empty.
std::string scriptWord(const std::string& word) {
    if (!word.empty() && word.find_first_of(" \t\"\\") == std::string::npos) return word;
    std::string out = "\"";
    for (char c : word) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

// The shortest text that reads back as the same float.
std::string pixels(float v) {
    char text[32];
    const auto r = std::to_chars(text, text + sizeof text, v);
    return std::string(text, r.ptr);
}

const char* keyName(engine::input::Key key) {
    switch (key) {
        case engine::input::Key::Space:
            return "space";
        case engine::input::Key::Escape:
            return "escape";
        case engine::input::Key::Home:
            return "home";
    }
    return "space";
}

}  // namespace

std::string recordedTime(int64_t frame, double frameSeconds) {
    // The small allowance keeps 1.5 from reading 1.4999 where the product falls a hair short; it is
    // far below the script player's own margin.
    const auto ticks = static_cast<int64_t>(std::floor(static_cast<double>(frame) * frameSeconds * 1e4 + 1e-6));
    std::string out = std::to_string(ticks / 10000);
    if (const int64_t rest = ticks % 10000; rest != 0) {
        std::string digits = std::to_string(rest);
        digits.insert(0, 4 - digits.size(), '0');
        while (digits.back() == '0') digits.pop_back();
        out += "." + digits;
    }
    return out;
}

fs::path figuresFolder(const fs::path& recording) {
    fs::path folder = recording;
    folder += ".figures";
    return folder;
}

SessionRecorder::SessionRecorder(fs::path file, RecordingStart start)
    : file_(std::move(file)), start_(std::move(start)) {}

void SessionRecorder::command(const engine::Engine& engine, const ScriptCommand& command) {
    // The line as written, its own time replaced by the frame's.
    const size_t afterTime = command.text.find_first_of(" \t");
    const size_t rest = command.text.find_first_not_of(" \t", afterTime);
    lines_.push_back(recordedTime(engine.time().frameCount, start_.frameTime) + " " + command.text.substr(rest));
}

void SessionRecorder::input(engine::Engine& engine, const std::string& args) {
    lines_.push_back(recordedTime(engine.time().frameCount, start_.frameTime) + " input " + args);
    engine.log().runner("input " + args);
}

void SessionRecorder::deviceEvent(engine::Engine& engine, const engine::input::InputEvent& e) {
    using Type = engine::input::InputEvent::Type;
    std::string args;
    if (e.type == Type::KeyDown) {
        args = std::string("key ") + keyName(e.key);
    } else {
        args = e.type == Type::PointerDown ? "pointer down "
               : e.type == Type::PointerUp ? "pointer up "
                                           : "pointer move ";
        args += pixels(e.position.x) + " " + pixels(e.position.y) + " ";
        args += e.pointer == engine::input::kMousePointer ? "mouse" : std::to_string(e.pointer);
    }
    input(engine, args);
}

void SessionRecorder::afterFrame(engine::Engine& engine) {
    // The window sets the screen to its size as it draws a frame; the replay learns of a change
    // before the next frame, which is the first to see it.
    const engine::ScreenDef screen = engine::screenOf(engine);
    if (screenWidth_ == 0) {
        screenWidth_ = start_.session.screenWidth > 0 ? start_.session.screenWidth : screen.width;
        screenHeight_ = start_.session.screenHeight > 0 ? start_.session.screenHeight : screen.height;
    }
    if (screen.width != screenWidth_ || screen.height != screenHeight_) {
        screenWidth_ = screen.width;
        screenHeight_ = screen.height;
        input(engine, "screen " + std::to_string(screen.width) + " " + std::to_string(screen.height));
    }
    std::erase_if(surfaces_, [](const TrackedSurface& t) { return t.surface.empty(); });
    const double now = engine.time().unscaledTime * 1000.0;
    const auto screenHeight = static_cast<float>(screen.height);
    // Inactive ones too: a surface hidden in the frame it recognised a figure still counts it.
    for (auto* surface : engine.FindAll<engine::gesture::DrawingSurface>(true)) {
        auto it = std::find_if(surfaces_.begin(), surfaces_.end(),
                               [&](const TrackedSurface& t) { return t.surface.get() == surface; });
        if (it == surfaces_.end()) {
            it = surfaces_.insert(
                surfaces_.end(),
                TrackedSurface{surface->ref<engine::gesture::DrawingSurface>(), surface->recognitionCount(), {}});
        }
        track(*it, now, screenHeight);
    }
}

void SessionRecorder::track(TrackedSurface& tracked, double now, float screenHeight) {
    const engine::gesture::DrawingSurface& surface = *tracked.surface;
    const auto& strokes = surface.strokes();
    auto& mine = tracked.strokes;
    // A new figure (or ClearStrokes) starts the surface's strokes afresh.
    bool restarted = strokes.size() < mine.size();
    for (size_t i = 0; i < mine.size() && !restarted; ++i)
        restarted = strokes[i].size() < mine[i].size() ||
                    (!mine[i].empty() &&
                     (strokes[i].front().x != mine[i].front().x || strokes[i].front().y != mine[i].front().y));
    const bool recognised = surface.recognitionCount() != tracked.recognitions;
    tracked.recognitions = surface.recognitionCount();
    // A listener of the recognition may clear the strokes in that very frame: the figure is the
    // one followed so far.
    if (recognised && restarted) keepFigure(surface, mine, screenHeight);
    if (restarted) mine.clear();
    mine.resize(strokes.size());
    // Points the surface took in this frame carry this frame's time.
    for (size_t i = 0; i < strokes.size(); ++i)
        for (size_t j = mine[i].size(); j < strokes[i].size(); ++j)
            mine[i].push_back({strokes[i][j].x, strokes[i][j].y, now});
    if (recognised && !restarted) keepFigure(surface, mine, screenHeight);
}

void SessionRecorder::keepFigure(const engine::gesture::DrawingSurface& surface,
                                 const std::vector<std::vector<TimedPoint>>& strokes, float screenHeight) {
    FigureLog log;
    log.figure = surface.lastResult().isEmpty() ? "" : surface.lastResult().id();
    for (const FigureLog& earlier : figures_)
        if (earlier.figure == log.figure) ++log.number;
    // The logs' y grows downward, from the top of the screen.
    for (const auto& stroke : strokes)
        for (const TimedPoint& p : stroke) log.points.push_back({p.x, screenHeight - p.y, p.ms});
    if (!log.points.empty()) figures_.push_back(std::move(log));
}

std::vector<std::string> SessionRecorder::runArguments(int64_t frames) const {
    const SessionOptions& s = start_.session;
    std::vector<std::string> args{"--scene",  start_.scene,          "--seed", std::to_string(s.seed),
                                  "--frames", std::to_string(frames)};
    if (start_.frameTime != 1.0 / 60.0) {
        char dt[32];
        const auto r = std::to_chars(dt, dt + sizeof dt, start_.frameTime);
        args.insert(args.end(), {"--dt", std::string(dt, r.ptr)});
    }
    if (s.screenWidth > 0 && s.screenHeight > 0)
        args.insert(args.end(), {"--width", std::to_string(s.screenWidth), "--height", std::to_string(s.screenHeight)});
    if (s.offline) args.emplace_back("--offline");
    if (!s.channel.empty()) args.insert(args.end(), {"--channel", s.channel});
    if (!s.platform.empty()) args.insert(args.end(), {"--platform", s.platform});
    if (s.safeAreaTop > 0) args.insert(args.end(), {"--safe-area-top", std::to_string(s.safeAreaTop)});
    for (const auto& [key, value] : start_.prefs)
        args.insert(args.end(), {"--pref", key + "=" + std::to_string(value)});
    return args;
}

namespace {

fs::path temporaryBeside(const fs::path& file) {
    fs::path temporary = file;
    temporary += ".tmp-" + std::to_string(::getpid());
    return temporary;
}

}  // namespace

bool SessionRecorder::writable(std::string& error) const {
    const fs::path probe = temporaryBeside(file_);
    const bool ok = static_cast<bool>(std::ofstream(probe, std::ios::binary | std::ios::trunc));
    std::error_code ec;
    fs::remove(probe, ec);
    std::error_code dirEc;
    if (ok && fs::is_directory(file_, dirEc))
        return error = "cannot write the recording " + file_.string() + ": it is a folder", false;
    return ok || (error = "cannot write the recording " + file_.string(), false);
}

bool SessionRecorder::write(int64_t frames, std::string& error) const {
    std::string text = "# A session of spellwalk play; `spellwalk run --replay " + file_.filename().string() +
                       "` plays it again headless.\n#! args";
    for (const std::string& arg : runArguments(frames)) text += " " + scriptWord(arg);
    text += "\n";
    for (const std::string& line : lines_) text += line + "\n";

    // A new file renamed over the old one: an interrupted write leaves the earlier recording whole.
    const fs::path temporary = temporaryBeside(file_);
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out.flush()) {
            std::error_code ec;
            fs::remove(temporary, ec);
            return error = "cannot write the recording " + file_.string(), false;
        }
    }
    std::error_code ec;
    fs::rename(temporary, file_, ec);
    if (ec) {
        fs::remove(temporary, ec);
        return error = "cannot write the recording " + file_.string() + ": " + ec.message(), false;
    }
    return writeFigureLogs(figuresFolder(file_), figures_, error);
}

}  // namespace app
