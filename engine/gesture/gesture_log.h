#pragma once
// Reader of recorded single-stroke gesture logs (the XML files of the human unistroke data used
// to evaluate the recognizer):
//   <Gesture Name="circle03" Subject="2" Speed="medium" Number="3" ...>
//     <Point X="123" Y="456" T="11435895" /> ...
//   </Gesture>
// Only these tags and attributes are read; anything else in the file is skipped. This is not a
// general XML parser (no entities, no CDATA, no nesting beyond the above), and needs none.
//
// A log is refused with an error naming what is wrong when: Subject is not a whole number; a
// point's X or Y is not a finite number a float holds; some points have a time (T, milliseconds)
// and others none; a time is not finite or earlier than the one before; the times span more than
// kMaxFigureSeconds.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/gesture/point_cloud.h"

namespace engine::gesture {

inline constexpr double kMaxFigureSeconds = 60.0;

struct GestureSample {
    std::string name;       // e.g. "circle03"
    std::string className;  // the name without its trailing digits, e.g. "circle"
    int subject = 0;
    std::string speed;          // "slow", "medium" or "fast"
    Stroke points;              // screen pixels, y grows downward
    std::vector<double> times;  // milliseconds, one per point, never decreasing; empty when untimed
};

struct GestureLogLoad {
    GestureSample sample;
    std::string error;  // names the source and what is wrong; empty on success
    [[nodiscard]] bool ok() const { return error.empty(); }
};

[[nodiscard]] GestureLogLoad ParseGestureLog(std::string_view xml, std::string_view sourceName);
[[nodiscard]] GestureLogLoad LoadGestureLog(const std::filesystem::path& file);

struct GestureLogFolder {
    std::vector<GestureSample> samples;  // in path order
    std::vector<std::string> errors;     // files that could not be read (skipped)
};
// Every *.xml file below `root`, at any depth.
[[nodiscard]] GestureLogFolder LoadGestureLogFolder(const std::filesystem::path& root);

}  // namespace engine::gesture
