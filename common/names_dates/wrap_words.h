#pragma once
// Running text fitted to the rows of the screen.
#include <string>
#include <string_view>
#include <vector>

#include "common/names_dates/fixed_text.h"

namespace kw {

// The words of a text in lines of at most width characters (at least one),
// broken between words; a word longer than a line is broken where the line
// ends, so nothing is lost. An empty text gives one empty line.
inline std::vector<std::string> WrapWords(std::string_view text, std::size_t width) {
    const std::size_t room = width > 0 ? width : 1;
    std::vector<std::string> lines;
    std::string line;
    for (std::string_view word : Words(text)) {
        if (!line.empty() && line.size() + 1 + word.size() > room) {
            lines.push_back(line);
            line.clear();
        }
        if (!line.empty()) line += ' ';
        while (line.size() + word.size() > room) {
            const std::size_t fits = room - line.size();
            lines.push_back(line + std::string(word.substr(0, fits)));
            line.clear();
            word.remove_prefix(fits);
        }
        line += word;
    }
    if (!line.empty() || lines.empty()) lines.push_back(line);
    return lines;
}

}  // namespace kw
