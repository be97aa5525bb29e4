#pragma once
// Figures a player drew, written as gesture logs: the XML form of the human unistroke logs that
// engine/gesture/gesture_log.h reads (`draw-file`, figure_eval):
//   <Gesture Name="Lighting01" Subject="0" Number="1" NumPts="42" Millseconds="610">
//     <Point X="612" Y="300" T="1250" /> ...
//   </Gesture>
// A log holds one stroke: a figure of several strokes is kept as one, its strokes in the order
// drawn (the recognizer matches point clouds, so the figure is recognised alike).

#include <filesystem>
#include <string>
#include <vector>

namespace app {

struct TimedPoint {
    float x = 0.0f;  // pixels, y growing downward as in the logs
    float y = 0.0f;
    double ms = 0.0;  // milliseconds of unscaled time
};

struct FigureLog {
    std::string figure;  // the pattern id recognised; empty when nothing was
    int number = 1;      // counts the logs of one figure, from 1
    std::vector<TimedPoint> points;
};

// The log's name: the figure's id (or "unrecognised") with a two-digit number, "Lighting01";
// characters that do not belong in a file name become '_'.
[[nodiscard]] std::string figureLogName(const FigureLog& log);
[[nodiscard]] std::string figureLogXml(const FigureLog& log);
// Writes NAME.xml for each log into `folder`, made when missing; the logs an earlier recording
// left there are removed first. False with the reason.
bool writeFigureLogs(const std::filesystem::path& folder, const std::vector<FigureLog>& logs, std::string& error);

}  // namespace app
