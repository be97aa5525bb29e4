/*
 * Places the pieces of a rich text label in a rectangle. linesOf first cuts the runs into lines;
 * layoutText then measures the pieces to get each line's width and height, and only after that
 * assigns positions, because centring needs the totals. Pieces point back to the caller's runs
 * instead of copying their style.
 */
#include "engine/render/text_layout.h"

#include <algorithm>
#include <cmath>

namespace engine::render {

namespace {

struct Piece {
    const ui::TextRun* run;
    std::string text;
};

// Lines of (run, text piece) pairs: runs split at '\n'.
std::vector<std::vector<Piece>> linesOf(const std::vector<ui::TextRun>& runs) {
    // Starts with one line, so no runs at all still give one empty line.
    std::vector<std::vector<Piece>> lines(1);
    for (const auto& r : runs) {
        if (r.isSprite()) {
            lines.back().push_back({&r, {}});
            continue;
        }
        size_t start = 0;
        // A run continues the current line, and each break opens a new one: "ab" followed by
        // "c\nd" gives the lines "ab", "c" and "d", with the first two together. A break at the
        // very end leaves an empty last line.
        for (;;) {
            const size_t nl = r.text.find('\n', start);
            std::string part = r.text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
            if (!part.empty()) lines.back().push_back({&r, std::move(part)});
            if (nl == std::string::npos) break;
            lines.emplace_back();
            start = nl + 1;
        }
    }
    return lines;
}

}  // namespace

std::vector<PlacedPiece> layoutText(const std::vector<ui::TextRun>& runs, const TextBox& box,
                                    const MeasureText& measure) {
    auto lines = linesOf(runs);
    std::vector<std::vector<PlacedPiece>> placed(lines.size());
    std::vector<float> widths(lines.size(), 0.0f), heights(lines.size(), 0.0f);
    for (size_t l = 0; l < lines.size(); ++l) {
        for (auto& p : lines[l]) {
            // Kept to at least one pixel. Text is rendered at the rounded size, while a sprite's
            // square keeps the exact one.
            const float px = std::max(1.0f, p.run->style.size * box.pixelsPerUnit);
            PlacedPiece q{p.run, std::move(p.text), static_cast<int>(std::lround(px)), {}, {px, px}};
            if (!q.run->isSprite()) {
                const auto size = measure(q.text, q.pixelSize, q.run->style.bold);
                // A skipped piece adds no width, so its neighbours close up.
                if (!size) continue;
                q.size = *size;
            }
            widths[l] += q.size.x;
            heights[l] = std::max(heights[l], q.size.y);
            placed[l].push_back(std::move(q));
        }
        // Reached by lines without pieces and by lines where none could be measured; they still
        // take up room.
        if (heights[l] == 0.0f) heights[l] = box.fontSize * box.pixelsPerUnit;
    }
    float total = 0.0f;
    for (float h : heights) total += h;
    std::vector<PlacedPiece> out;
    // Y grows upwards, so this is the block's upper edge: a height of 100 with 40 of text starts
    // at 70 and ends at 30.
    float top = box.rect.y + box.rect.height * 0.5f + total * 0.5f;
    for (size_t l = 0; l < placed.size(); ++l) {
        float x = box.rect.x;
        // A line wider than the rectangle gives a negative shift and sticks out equally on both
        // sides.
        if (box.alignment == ui::TextAlignment::Center) x += (box.rect.width - widths[l]) * 0.5f;
        if (box.alignment == ui::TextAlignment::Right) x += box.rect.width - widths[l];
        const float base = top - heights[l];
        for (auto& q : placed[l]) {
            // A piece 20 high in a line of 40 sits 10 above the line's base.
            q.origin = {x, base + (heights[l] - q.size.y) * 0.5f};
            x += q.size.x;
            out.push_back(std::move(q));
        }
        top = base;
    }
    return out;
}

}  // namespace engine::render
