/*
 * Merges the marks of a page into the ink they leave and, separately, into lines of plain text.
 * InkOf sorts mark indices by a rounded place key of row, position and pitch, walks each run of
 * equal keys, joins the style flags, and counts each distinct non-blank byte. A byte struck more
 * than once makes the place bold, and an underscore sharing the place with another character
 * becomes an underline. TextLinesOf ignores places and pitch and lays each mark into its line and
 * column.
 */
#include "kwprint/overstrike.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <tuple>

namespace kw::printer {

namespace {

constexpr std::uint8_t kUnderscore = '_';

// Places are told apart to 1/1440 inch, finer than any printer moves.
long long Grid(double inches) { return std::llround(inches * 1440); }

// Pitch is part of the key, so characters of different pitch at one point stay separate strikes;
// putting y before x orders strikes top to bottom, then left to right.
auto PlaceOf(const Mark& m) { return std::make_tuple(Grid(m.y), Grid(m.x), Grid(m.style.pitch)); }

}  // namespace

bool IsBlank(std::uint8_t byte) { return byte == ' ' || byte == 0 || byte == 0xFF; }

std::vector<Strike> InkOf(const Page& page) {
    std::vector<std::size_t> order(page.marks.size());
    std::iota(order.begin(), order.end(), 0);
    // A stable sort keeps the marks of one place in the order they were struck, which is the order
    // glyphs are recorded in.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return PlaceOf(page.marks[a]) < PlaceOf(page.marks[b]); });

    std::vector<Strike> ink;
    for (std::size_t i = 0; i < order.size();) {
        const Mark& first = page.marks[order[i]];
        Strike s;
        s.x = first.x;
        s.y = first.y;
        s.pitch = first.style.pitch;
        std::vector<int> times;
        std::size_t j = i;
        for (; j < order.size() && PlaceOf(page.marks[order[j]]) == PlaceOf(first); ++j) {
            const Mark& m = page.marks[order[j]];
            s.bold = s.bold || m.style.bold;
            s.italic = s.italic || m.style.italic;
            s.underline = s.underline || m.style.underline;
            if (IsBlank(m.byte)) continue;
            const auto seen = std::find(s.glyphs.begin(), s.glyphs.end(), m.byte);
            if (seen == s.glyphs.end()) {
                s.glyphs.push_back(m.byte);
                times.push_back(1);
            } else {
                ++times[static_cast<std::size_t>(seen - s.glyphs.begin())];
            }
        }
        i = j;
        // Struck again on itself: the ink doubles, as in bold print.
        s.bold = s.bold || std::any_of(times.begin(), times.end(), [](int n) { return n > 1; });
        const auto underscore = std::find(s.glyphs.begin(), s.glyphs.end(), kUnderscore);
        // Only an underscore sharing its place with another glyph turns into an underline; an
        // underscore alone stays a glyph.
        if (underscore != s.glyphs.end() && s.glyphs.size() > 1) {
            s.glyphs.erase(underscore);
            s.underline = true;
        }
        if (!s.glyphs.empty() || s.underline) ink.push_back(std::move(s));
    }
    return ink;
}

std::vector<std::string> TextLinesOf(const Page& page) {
    // Starting from page.lines keeps fed lines that have no marks as empty strings.
    int count = page.lines;
    for (const Mark& m : page.marks) count = std::max(count, m.line + 1);
    std::vector<std::string> lines(static_cast<std::size_t>(count));
    for (const Mark& m : page.marks) {
        if (IsBlank(m.byte)) continue;
        std::string& line = lines[static_cast<std::size_t>(m.line)];
        const auto column = static_cast<std::size_t>(m.column);
        // Lines grow only for non-blank bytes, so they never end in padding spaces.
        if (line.size() <= column) line.resize(column + 1, ' ');
        char& cell = line[column];
        // An underscore does not cover a character already in the cell, but a character struck
        // after an underscore replaces it.
        if (m.byte == kUnderscore && cell != ' ') continue;
        cell = static_cast<char>(m.byte);
    }
    return lines;
}

}  // namespace kw::printer
