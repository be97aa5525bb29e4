/*
 * Saves recorded figures as XML, one file per figure. writeFigureLogs() clears old files from the
 * folder, then writes each log under the name from figureLogName(), which figureLogXml() also puts
 * in the Name attribute.
 */
#include "app/replay/figure_log.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <fstream>

namespace app {

namespace fs = std::filesystem;

namespace {

// to_chars gives the shortest text that reads back as the same double, with a point whatever the
// locale; 32 characters are enough for any double.
std::string number(double v) {
    char text[32];
    const auto r = std::to_chars(text, text + sizeof text, v);
    return std::string(text, r.ptr);
}

}  // namespace

std::string figureLogName(const FigureLog& log) {
    std::string name = log.figure.empty() ? "unrecognised" : log.figure;
    // Replacing everything else with '_' lets the name serve both as a file name and as an XML
    // attribute without escaping. The cast is needed because isalnum is undefined for negative
    // char values.
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-') c = '_';
    const std::string n = std::to_string(log.number);
    // Pads the number to two digits: figure "fire ball" with number 3 becomes "fire_ball03", and
    // number 12 is left as it is.
    return name + (n.size() < 2 ? "0" : "") + n;
}

std::string figureLogXml(const FigureLog& log) {
    const double start = log.points.empty() ? 0.0 : log.points.front().ms;
    const double end = log.points.empty() ? 0.0 : log.points.back().ms;
    std::string out = "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?>\n";
    // The duration is the last time minus the first, rounded after subtracting, while each T keeps
    // its own clock: points at 1000.4 and 1250 give a duration of 250 and T values of 1000 and
    // 1250.
    out += "<Gesture Name=\"" + figureLogName(log) + "\" Subject=\"0\" Number=\"" + std::to_string(log.number) +
           "\" NumPts=\"" + std::to_string(log.points.size()) + "\" Millseconds=\"" + number(std::round(end - start)) +
           "\">\n";
    for (const TimedPoint& p : log.points)
        out +=
            "  <Point X=\"" + number(p.x) + "\" Y=\"" + number(p.y) + "\" T=\"" + number(std::round(p.ms)) + "\" />\n";
    out += "</Gesture>\n";
    return out;
}

bool writeFigureLogs(const fs::path& folder, const std::vector<FigureLog>& logs, std::string& error) {
    std::error_code ec;
    if (fs::exists(folder, ec)) {
        if (!fs::is_directory(folder, ec)) return error = folder.string() + " is not a folder", false;
        // An earlier recording of the same name: its figures are not this session's.
        for (const auto& entry : fs::directory_iterator(folder, ec))
            if (entry.is_regular_file() && entry.path().extension() == ".xml") fs::remove(entry.path(), ec);
    }
    // Comes after the clearing, so a session without figures still removes the old ones but makes
    // no new folder.
    if (logs.empty()) return true;
    fs::create_directories(folder, ec);
    if (ec) return error = "cannot make the folder " + folder.string() + ": " + ec.message(), false;
    for (const FigureLog& log : logs) {
        const fs::path file = folder / (figureLogName(log) + ".xml");
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << figureLogXml(log);
        // A stream that failed to open or write stays failed, so this one test covers opening,
        // writing and flushing. Files already written remain.
        if (!out.flush()) return error = "cannot write " + file.string(), false;
    }
    return true;
}

}  // namespace app
