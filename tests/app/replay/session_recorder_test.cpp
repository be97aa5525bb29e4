// A session recorded as the window records it (device input taken before each frame, the recorder
// after it), without a display: its replay gives the same trace, and its figures are gesture logs
// the runner draws again.
#include "app/replay/session_recorder.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "app/cli.h"
#include "app/replay/recording_input_source.h"
#include "app/runner/runner.h"
#include "app/runner/script_player.h"
#include "app/session.h"
#include "engine/gesture/drawing_surface.h"
#include "engine/gesture/figure_playback.h"
#include "engine/gesture/gesture_library.h"
#include "engine/input/input.h"
#include "engine/screen/screen.h"
#include "tests/app/replay/trace_lines.h"
#include "tests/support/run_script.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;
using engine::input::InputEvent;

namespace {

const fs::path kAssets = fs::path(SPELLWALK_SOURCE_DIR) / "assets";

// A device whose events the test hands it frame by frame.
struct FakeDevice final : engine::input::InputSource {
    std::vector<InputEvent> queued;
    void drain(std::vector<InputEvent>& out) override {
        out.insert(out.end(), queued.begin(), queued.end());
        queued.clear();
    }
};

InputEvent pointer(InputEvent::Type type, float x, float y, int id) {
    InputEvent e;
    e.type = type;
    e.position = {x, y};
    e.pointer = id;
    return e;
}

using test::fromSceneLoad;

bool contains(const std::vector<std::string>& lines, const std::string& text) {
    for (const auto& l : lines)
        if (l.find(text) != std::string::npos) return true;
    return false;
}

}  // namespace

TEST(SessionRecording, DeviceInputReplaysToTheSameTrace) {
    const test::TempDir dir{"spellwalk-recording"};
    const fs::path file = dir / "session.replay";
    app::SessionOptions options;
    options.assets = kAssets;
    options.seed = 7;
    std::ostringstream played;
    std::string error;
    auto session = app::Session::start(options, {std::make_shared<engine::StreamSink>(played)}, error);
    ASSERT_TRUE(session) << error;
    engine::Engine& engine = session->engine();
    engine.prefs().SetInt("tapToPlay", 1);
    engine.prefs().SetInt("Coins", 250);
    auto device = std::make_shared<FakeDevice>();
    auto recorded = std::make_shared<app::RecordingInputSource>(device);
    engine::input::Input::install(engine).setSource(recorded);
    const auto& stored = engine.prefs().values();
    app::SessionRecorder recorder(file, {"Level 1", options, {stored.begin(), stored.end()}});
    ASSERT_TRUE(session->loadScene("Level 1", error)) << error;

    // The script draws a figure while the mouse hovers; then the mouse draws the water figure; a
    // second finger taps while a first one holds; a key is pressed; the script's touch and the
    // mouse press in one frame.
    using Type = InputEvent::Type;
    std::map<int, std::vector<InputEvent>> timeline;
    timeline[3] = {pointer(Type::PointerMove, 100, 100, engine::input::kMousePointer),
                   pointer(Type::PointerMove, 120.5f, 101.25f, engine::input::kMousePointer)};
    auto* surface = engine.FindAll<engine::gesture::DrawingSurface>().at(0);
    const auto water = engine.service<engine::gesture::GestureLibrary>()->find("Water");
    ASSERT_TRUE(water);
    for (const auto& e :
         engine::gesture::PointerEventsInRect(engine::gesture::SynthesizeFigure(*water, 3), surface->screenRect())) {
        const Type type = e.type == engine::input::TimedPointerEvent::Type::Down ? Type::PointerDown
                          : e.type == engine::input::TimedPointerEvent::Type::Up ? Type::PointerUp
                                                                                 : Type::PointerMove;
        timeline[60 + static_cast<int>(e.t * 60.0)].push_back(pointer(type, e.x, e.y, engine::input::kMousePointer));
    }
    timeline[120] = {pointer(Type::PointerDown, 900, 200, 3)};
    timeline[121] = {pointer(Type::PointerDown, 950, 250, 4), pointer(Type::PointerUp, 950, 250, 4)};
    timeline[124] = {pointer(Type::PointerUp, 905, 205, 3)};
    InputEvent space;
    space.type = Type::KeyDown;
    timeline[130] = {space};
    timeline[140] = {pointer(Type::PointerDown, 400, 400, engine::input::kMousePointer)};
    timeline[142] = {pointer(Type::PointerUp, 410, 400, engine::input::kMousePointer)};
    app::Script script;
    ASSERT_TRUE(app::parseScript("s.script",
                                 "0.05 draw Lighting\n2.3333 pointer down 300 300\n2.35 pointer up 300 300\n"
                                 "2.5 print GameManager.LevelStarted\n",
                                 script, error))
        << error;
    std::ostringstream scriptMessages;
    app::ScriptPlayer player(std::move(script), scriptMessages);
    player.onCommand([&](const app::ScriptCommand& c) { recorder.command(engine, c); });

    // As the window steps: the script's commands due, the device's events, the frame.
    for (int frame = 0; frame < 170; ++frame) {
        player.runDue(engine, engine.time().unscaledTime);
        device->queued = timeline[frame];
        recorded->take([&](const InputEvent& e) { recorder.deviceEvent(engine, e); });
        engine.step(1.0f / 60.0f);
        // The window resized, as the renderer sets the screen in its frame.
        if (frame == 150) engine::Screen::install(engine).setSize(1024, 640);
        recorder.afterFrame(engine);
    }
    ASSERT_TRUE(recorder.write(engine.time().frameCount, error)) << error;
    engine.shutdown();

    const std::vector<std::string> header = recorder.runArguments(170);
    EXPECT_EQ(header, (std::vector<std::string>{"--scene", "Level 1", "--seed", "7", "--frames", "170", "--pref",
                                                "Coins=250", "--pref", "tapToPlay=1"}));
    const auto& lines = recorder.lines();
    ASSERT_GE(lines.size(), 3u);
    // In one frame the script's command comes first, as it did in the frame.
    EXPECT_EQ(lines[0], "0.05 draw Lighting");
    EXPECT_EQ(lines[1], "0.05 input pointer move 100 100 mouse");
    EXPECT_EQ(lines[2], "0.05 input pointer move 120.5 101.25 mouse");
    EXPECT_TRUE(contains(lines, "2.0166 input pointer down 950 250 4"));
    EXPECT_TRUE(contains(lines, "2.1666 input key space"));
    EXPECT_TRUE(contains(lines, "2.3333 pointer down 300 300"));
    EXPECT_TRUE(contains(lines, "2.3333 input pointer down 400 400 mouse"));
    EXPECT_TRUE(contains(lines, "2.5166 input screen 1024 640"));

    app::RunOptions replay;
    ASSERT_TRUE(app::parseRunArguments({"--replay", file.string(), "--no-summary"}, replay, error)) << error;
    replay.session.assets = kAssets;
    std::ostringstream trace, messages;
    const auto result = app::run(replay, trace, messages);
    EXPECT_EQ(result.exitCode, 0) << messages.str();
    EXPECT_EQ(result.frames, 170);
    const auto playedLines = fromSceneLoad(played.str());
    EXPECT_EQ(scriptMessages.str(), "");
    EXPECT_TRUE(contains(playedLines, "I Gesture: recognised Lighting")) << played.str();
    EXPECT_TRUE(contains(playedLines, "I Gesture: recognised Water")) << played.str();
    EXPECT_TRUE(contains(playedLines, "R input pointer up 905 205 3")) << played.str();
    EXPECT_EQ(fromSceneLoad(trace.str()), playedLines);
}

TEST(SessionRecording, FiguresAreKeptAsGestureLogsTheRunnerDrawsAgain) {
    const test::TempDir dir{"spellwalk-recording"};
    const fs::path file = dir / "drawn.replay";
    // A stale log of an earlier recording of that name goes; other files stay.
    dir.write("drawn.replay.figures/Fire01.xml", "<Gesture Name=\"Fire01\"><Point X=\"1\" Y=\"2\" /></Gesture>");
    dir.write("drawn.replay.figures/notes.txt", "mine");

    app::RunOptions options;
    options.session.assets = kAssets;
    options.scene = "Level 1";
    options.seconds = 4;
    options.prefs = {{"tapToPlay", 1}};
    options.record = file.string();
    std::string trace, messages;
    auto result = test::runScript(options, dir / "draw.script",
                                  "0.5 draw Water\n1.5 draw Lighting\n2.5 pointer down 640 360\n"
                                  "2.55 pointer up 640 360\n3 draw Water\n",
                                  trace, messages);
    ASSERT_EQ(result.exitCode, 0) << messages;

    const fs::path folder = app::figuresFolder(file);
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Lighting01.xml", "Water01.xml", "Water02.xml", "notes.txt",
                                               "unrecognised01.xml"}));

    const auto logs = engine::gesture::LoadGestureLogFolder(folder);
    EXPECT_TRUE(logs.errors.empty());
    ASSERT_EQ(logs.samples.size(), 4u);
    const auto& lighting = logs.samples[0];
    EXPECT_EQ(lighting.className, "Lighting");
    EXPECT_GT(lighting.points.size(), 10u);
    // Timed at the frames the surface took each point, and y grows downward as in the logs.
    EXPECT_GE(lighting.times.front(), 1500.0);
    EXPECT_GT(lighting.times.back(), lighting.times.front());
    for (const auto& p : lighting.points) EXPECT_TRUE(p.y >= 0.0f && p.y <= 720.0f) << p.y;

    // Drawn again from the files, each is recognised as it was.
    options.record.clear();
    result = test::runScript(options, dir / "again.script",
                             "0.5 draw-file " + (folder / "Lighting01.xml").string() + "\n2 draw-file " +
                                 (folder / "Water02.xml").string() + "\n",
                             trace, messages);
    ASSERT_EQ(result.exitCode, 0) << messages;
    EXPECT_NE(trace.find("I Gesture: recognised Lighting"), std::string::npos) << trace;
    EXPECT_NE(trace.find("I Gesture: recognised Water"), std::string::npos) << trace;
}

// The game may clear the strokes as it hears of the figure, in the frame of the recognition.
TEST(SessionRecording, AFigureClearedOnItsRecognitionIsKept) {
    const test::TempDir dir{"spellwalk-recording"};
    app::SessionOptions options;
    options.assets = kAssets;
    std::string error;
    auto session = app::Session::start(options, {}, error);
    ASSERT_TRUE(session) << error;
    engine::Engine& engine = session->engine();
    app::SessionRecorder recorder(dir / "r.replay", {"Level 1", options, {}});
    ASSERT_TRUE(session->loadScene("Level 1", error)) << error;
    auto* surface = engine.FindAll<engine::gesture::DrawingSurface>().at(0);
    const auto token = surface->onRecognize.AddListener(
        [surface](const engine::gesture::RecognitionResult&) { surface->ClearStrokes(); });
    (void)token;
    app::Script script;
    ASSERT_TRUE(app::parseScript("s.script", "0.1 draw Water\n1.5 pointer down 640 360\n1.55 pointer up 640 360\n",
                                 script, error))
        << error;
    std::ostringstream messages;
    app::ScriptPlayer player(std::move(script), messages);
    for (int frame = 0; frame < 150; ++frame) {
        player.runDue(engine, engine.time().unscaledTime);
        engine.step(1.0f / 60.0f);
        recorder.afterFrame(engine);
    }
    EXPECT_EQ(messages.str(), "");
    ASSERT_EQ(recorder.figures().size(), 2u);
    EXPECT_EQ(recorder.figures()[0].figure, "Water");
    EXPECT_GT(recorder.figures()[0].points.size(), 10u);
    EXPECT_EQ(recorder.figures()[1].figure, "");  // the tap
    EXPECT_FALSE(recorder.figures()[1].points.empty());
}

TEST(SessionRecording, RecordedTimesFallInTheFrameTheyWereTakenIn) {
    struct Case {
        int64_t frame;
        std::string text;
    };
    for (const auto& c : std::vector<Case>{{0, "0"},
                                           {1, "0.0166"},
                                           {30, "0.5"},
                                           {90, "1.5"},
                                           {61, "1.0166"},
                                           {216000, "3600"},
                                           {216001, "3600.0166"}})
        EXPECT_EQ(app::recordedTime(c.frame, 1.0 / 60.0), c.text) << c.frame;

    // The replay carries a command out before the first frame whose start (frames x frame time) it
    // has reached within the script player's margin: each recorded time reaches its own frame and
    // not the one before, over a long session too.
    for (const double dt : {1.0 / 60.0, 1.0 / 30.0, 0.02}) {
        for (int64_t frame = 1; frame <= 2000000; frame += frame < 2000 ? 1 : 997) {
            const double at = std::stod(app::recordedTime(frame, dt));
            ASSERT_LE(at, static_cast<double>(frame) * dt + 1e-9) << frame << " at " << dt;
            ASSERT_GT(at, static_cast<double>(frame - 1) * dt + 1e-9) << frame << " at " << dt;
        }
    }
}

// An hour and a half in, a command still runs before the frame that starts at its time, not one
// frame later: the runner's clock is the frame count times the frame time, not a running sum.
TEST(SessionRecording, ALongRunCarriesACommandOutInTheFrameOfItsTime) {
    const test::TempDir dir{"spellwalk-recording"};
    dir.write("project.json", R"({"scenes": ["Empty"]})");
    dir.write("scenes/Empty.json", R"({"objects": []})");
    app::RunOptions options;
    options.session.assets = dir.path();
    options.frames = 89731;
    std::string trace, messages;
    const auto result = test::runScript(options, dir / "late.script", "1495.5 quit\n", trace, messages);
    EXPECT_EQ(result.exitCode, 0) << messages;
    EXPECT_NE(trace.find("89730 1495.500 R script 1495.5 quit"), std::string::npos) << trace;
}

// Where the recording cannot be written the session does not start, rather than being played
// for nothing.
TEST(SessionRecording, ARecordingThatCannotBeWrittenStopsTheStart) {
    const test::TempDir dir{"spellwalk-recording"};
    for (const fs::path& file : {dir / "missing" / "r.replay", dir.path()}) {
        app::RunOptions options;
        options.session.assets = kAssets;
        options.scene = "Level 1";
        options.record = file.string();
        std::string trace, messages;
        const auto result = test::runScript(options, {}, "", trace, messages);
        EXPECT_EQ(result.exitCode, 2) << file;
        EXPECT_NE(messages.find("cannot write the recording " + file.string()), std::string::npos) << messages;
        EXPECT_EQ(trace, "");
    }
}
