/*
 * Reads gesture logs by scanning the text for tags, without building a document tree. ForEachTag
 * hands each matching tag to a visitor, which pulls out attributes as views and converts them
 * strictly. Parsing takes two passes, first the gesture's header and then its points, and checks
 * at the end what concerns all points together. File and folder loading sit on top: a refused file
 * becomes an error entry and the remaining files are still read.
 */
#include "engine/gesture/gesture_log.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>

namespace engine::gesture {
namespace {

// Line breaks count as space, so a tag's attributes may be spread over several lines.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The value of attribute `name` inside one tag's text, or nullopt.
std::optional<std::string_view> Attribute(std::string_view tag, std::string_view name) {
    size_t pos = 0;
    // A hit counts when white space precedes it and an equals sign follows; otherwise the search
    // goes on. Looking for X in 'Point MaxX="9" X="1"' passes over the end of MaxX and returns 1.
    while ((pos = tag.find(name, pos)) != std::string_view::npos) {
        const bool startsWord = pos > 0 && IsSpace(tag[pos - 1]);
        size_t i = pos + name.size();
        while (i < tag.size() && IsSpace(tag[i])) ++i;
        if (startsWord && i < tag.size() && tag[i] == '=') {
            ++i;
            while (i < tag.size() && IsSpace(tag[i])) ++i;
            if (i < tag.size() && (tag[i] == '"' || tag[i] == '\'')) {
                // The value ends at the same kind of quote that opened it, so the other kind may
                // occur inside. The returned view points into the tag's text and must not outlive
                // it.
                const size_t end = tag.find(tag[i], i + 1);
                if (end == std::string_view::npos) return std::nullopt;
                return tag.substr(i + 1, end - i - 1);
            }
            return std::nullopt;
        }
        pos += name.size();
    }
    return std::nullopt;
}

// The whole text must be used up, so "12px", " 12" and an empty value are refused. The parser does
// accept "inf" and "nan", which is why callers check for finite values themselves. It ignores the
// locale, so the decimal sign is always a point.
std::optional<double> Number(std::string_view text) {
    double value = 0.0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// A coordinate: a finite number that a float holds (1e300 would become infinity).
bool IsCoordinate(double v) { return std::isfinite(v) && std::abs(v) <= std::numeric_limits<float>::max(); }

// Refuses "2.0" because characters are left over, and values beyond the range of int because the
// conversion reports an error.
std::optional<int> WholeNumber(std::string_view text) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Cut to 40 characters so that a long broken value cannot flood the error message.
std::string Quoted(std::string_view text) { return "\"" + std::string(text.substr(0, 40)) + "\""; }

// Calls visit(tagText) for every start tag `<name ...>` in the document.
template <typename Visit>
bool ForEachTag(std::string_view xml, std::string_view name, Visit visit) {
    size_t pos = 0;
    while ((pos = xml.find('<', pos)) != std::string_view::npos) {
        const size_t end = xml.find('>', pos);
        // False means either an unclosed tag or a visitor that asked to stop, so callers need
        // their own state to tell the two apart.
        if (end == std::string_view::npos) return false;
        const std::string_view tag = xml.substr(pos + 1, end - pos - 1);
        // The name must end here: "Point" matches "Point X=..." and "Point/", but not "Points".
        // Closing tags begin with a slash and so do not match.
        if (tag.substr(0, name.size()) == name &&
            (tag.size() == name.size() || IsSpace(tag[name.size()]) || tag[name.size()] == '/')) {
            if (!visit(tag)) return false;
        }
        pos = end + 1;
    }
    return true;
}

}  // namespace

GestureLogLoad ParseGestureLog(std::string_view xml, std::string_view sourceName) {
    GestureLogLoad out;
    // Returns a copy that still holds whatever was parsed up to the failure, so the sample is
    // complete only if ok() is true.
    const auto fail = [&](const std::string& what) {
        out.error = "gesture log: " + std::string(sourceName) + ": " + what;
        return out;
    };
    bool sawGesture = false;
    std::string problem;
    // The result is ignored because the visitor stops the scan on purpose; problem and sawGesture
    // tell what happened.
    ForEachTag(xml, "Gesture", [&](std::string_view tag) {
        sawGesture = true;
        const auto name = Attribute(tag, "Name");
        if (!name || name->empty()) {
            problem = "<Gesture> has no Name";
            return false;
        }
        out.sample.name = std::string(*name);
        // Only trailing digits go: "arrow2b07" becomes "arrow2b", and a name of digits alone
        // leaves an empty class.
        std::string cls = out.sample.name;
        while (!cls.empty() && std::isdigit(static_cast<unsigned char>(cls.back()))) cls.pop_back();
        out.sample.className = cls;
        if (const auto subject = Attribute(tag, "Subject")) {
            const auto number = WholeNumber(*subject);
            if (!number) {
                problem = "Subject " + Quoted(*subject) + " is not a whole number";
                return false;
            }
            out.sample.subject = *number;
        }
        if (const auto speed = Attribute(tag, "Speed")) out.sample.speed = std::string(*speed);
        return false;  // only the first <Gesture> counts
    });
    if (!problem.empty()) return fail(problem);
    if (!sawGesture) return fail("no <Gesture> element");

    int index = 0;
    int timed = 0;
    const bool closed = ForEachTag(xml, "Point", [&](std::string_view tag) {
        const std::string where = "<Point> " + std::to_string(index);
        const auto x = Attribute(tag, "X");
        const auto y = Attribute(tag, "Y");
        const auto nx = x ? Number(*x) : std::nullopt;
        const auto ny = y ? Number(*y) : std::nullopt;
        if (!nx || !ny) {
            problem = where + " lacks numeric X and Y";
            return false;
        }
        // Has to precede the casts below, since converting a double outside float range is
        // undefined behaviour.
        if (!IsCoordinate(*nx) || !IsCoordinate(*ny)) {
            problem =
                where + ": X " + Quoted(*x) + " and Y " + Quoted(*y) + " must be finite numbers within float range";
            return false;
        }
        out.sample.points.push_back({static_cast<float>(*nx), static_cast<float>(*ny)});
        if (const auto t = Attribute(tag, "T")) {
            const auto nt = Number(*t);
            if (!nt || !std::isfinite(*nt)) {
                problem = where + ": T " + Quoted(*t) + " is not a finite number";
                return false;
            }
            // Equal times pass, so two points may share a timestamp; a step backward is refused.
            if (!out.sample.times.empty() && *nt < out.sample.times.back()) {
                problem = where + ": T " + Quoted(*t) + " is earlier than the point before";
                return false;
            }
            out.sample.times.push_back(*nt);
            ++timed;
        }
        ++index;
        return true;
    });
    // Comes before the check of closed, because a visitor that stops on a bad point also makes the
    // scan return false and would be reported as an unclosed tag.
    if (!problem.empty()) return fail(problem);
    if (!closed) return fail("a tag is not closed");
    if (out.sample.points.empty()) return fail("no <Point> elements");
    // By now index is the number of points. Accepting only 0 or all of them ensures that times is
    // either empty or matches points entry for entry.
    if (timed != 0 && timed != index) {
        return fail(std::to_string(timed) + " of " + std::to_string(index) +
                    " <Point> elements have a T: give every point a time or none");
    }
    if (!out.sample.times.empty()) {
        // Since times never decrease, last minus first is the whole span. Times of 1000 and 62000
        // ms give 61 s, which is over the limit.
        const double span = (out.sample.times.back() - out.sample.times.front()) / 1000.0;
        if (span > kMaxFigureSeconds) {
            std::ostringstream text;
            text << "the points' times span " << span << " s; a figure takes at most " << kMaxFigureSeconds << " s";
            return fail(text.str());
        }
    }
    return out;
}

// Binary mode hands the bytes to the parser without newline translation.
GestureLogLoad LoadGestureLog(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        GestureLogLoad out;
        out.error = "gesture log: " + file.string() + ": cannot be opened";
        return out;
    }
    std::stringstream text;
    text << in.rdbuf();
    return ParseGestureLog(text.str(), file.string());
}

GestureLogFolder LoadGestureLogFolder(const std::filesystem::path& root) {
    GestureLogFolder out;
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    // The error code versions of the constructor and increment report a folder that cannot be read
    // without throwing. Such an error ends the walk, is recorded below, and the files found so far
    // are still loaded.
    for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (it->is_regular_file() && it->path().extension() == ".xml") files.push_back(it->path());
    }
    if (ec) out.errors.push_back("gesture log: " + root.string() + ": " + ec.message());
    // Directory iteration has no specified order; sorting gives the same sample order for the same
    // set of files.
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        GestureLogLoad load = LoadGestureLog(file);
        if (load.ok()) {
            out.samples.push_back(std::move(load.sample));
        } else {
            out.errors.push_back(std::move(load.error));
        }
    }
    return out;
}

}  // namespace engine::gesture
