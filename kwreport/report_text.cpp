/*
 * Holds the text helpers of the descendant reports. A paragraph is built in a ParagraphBuffer by
 * writing at a moving position, with items separated by commaBlank and a sentence closed by
 * turning its last comma into a period. WordWrap then cuts the buffer's text into printed lines.
 */
#include "kwreport/report_text.h"

#include <algorithm>
#include <cmath>

namespace kw {

void ParagraphBuffer::clear() {
    // Only what was written can be other than blank.
    std::fill(text_.begin(), text_.begin() + end_, ' ');
    position_ = 1;
    end_ = 0;
}

void ParagraphBuffer::write(std::string_view text) {
    // Each character goes through put, so characters past either end are dropped while the
    // position still advances.
    for (char c : text) put(position_++, c);
}

void ParagraphBuffer::writeWord(std::string_view word, int advance) {
    const int start = position_;
    write(word);
    position_ = start + advance;
}

// With "b. 1900" ending at 7, the position becomes 9, leaving one blank at 8.
void ParagraphBuffer::oneBlank() { position_ = lastNonBlank() + 2; }

void ParagraphBuffer::commaBlank() {
    position_ = lastNonBlank() + 1;
    write(",");
    oneBlank();
}

void ParagraphBuffer::item(std::string_view text) {
    if (text.find_first_not_of(' ') == std::string_view::npos) return;
    write(text);
    commaBlank();
}

char ParagraphBuffer::at(int position) const {
    if (position < 1 || position > capacity()) return ' ';
    return text_[static_cast<std::size_t>(position - 1)];
}

void ParagraphBuffer::put(int position, char c) {
    if (position < 1 || position > capacity()) return;
    text_[static_cast<std::size_t>(position - 1)] = c;
    if (c != ' ') {
        end_ = std::max(end_, position);
    } else if (position == end_) {
        // The last character was blanked: the end moves back to the one before.
        while (end_ > 0 && text_[static_cast<std::size_t>(end_ - 1)] == ' ') --end_;
    }
}

bool ParagraphBuffer::commaToPeriod() {
    // After commaBlank the position is two past the comma, so this finds the comma when nothing
    // was written after it.
    if (at(position_ - 2) != ',') return false;
    put(position_ - 2, '.');
    return true;
}

std::string ParagraphBuffer::text() const { return text_.substr(0, static_cast<std::size_t>(lastNonBlank())); }

std::vector<std::string> WordWrap(std::string_view text, int width) {
    constexpr std::size_t kShortestLine = 21;
    const std::string t = RightTrimmed(text);
    const std::size_t w = static_cast<std::size_t>(std::max(width, 1));
    std::vector<std::string> lines;
    std::size_t pos = 0;
    while (t.size() - pos > w) {
        std::size_t length = w;
        std::size_t skip = 0;
        // A blank just past the width means the first width characters fit exactly, and that blank
        // is skipped.
        if (t[pos + w] == ' ') {
            skip = 1;
        } else {
            // With width 30 and the last blank in the window at offset 25, the line is 25
            // characters long; a blank before offset 21 is not used.
            for (std::size_t l = w - 1; l >= kShortestLine && l < w; --l) {
                if (t[pos + l] == ' ') {
                    length = l;
                    skip = 1;
                    break;
                }
            }
        }
        lines.push_back(t.substr(pos, length));
        pos += length + skip;
    }
    lines.push_back(RightTrimmed(std::string_view(t).substr(pos)));
    return lines;
}

int HalfRounded(int n) {
    const int half = n >= 0 ? n / 2 : -((-n + 1) / 2);  // floor of n / 2
    if (n % 2 == 0) return half;
    return half % 2 == 0 ? half : half + 1;
}

int AnswerNumber(std::string_view text) {
    std::size_t i = 0;
    auto skipBlanks = [&] {
        while (i < text.size() && text[i] == ' ') ++i;
    };
    skipBlanks();
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    double value = 0;
    for (; i < text.size() && (text[i] == ' ' || (text[i] >= '0' && text[i] <= '9')); ++i)
        if (text[i] != ' ') value = std::min(value * 10 + (text[i] - '0'), 1e9);
    if (i < text.size() && text[i] == '.') {
        double scale = 0.1;
        for (++i; i < text.size() && (text[i] == ' ' || (text[i] >= '0' && text[i] <= '9')); ++i) {
            if (text[i] == ' ') continue;
            value += (text[i] - '0') * scale;
            scale /= 10;
        }
    }
    const double rounded = std::nearbyint(value);  // the default rounding takes halves to even
    return static_cast<int>(negative ? -rounded : rounded);
}

}  // namespace kw
