#pragma once
// The sort of the list work files, done inside the program: fixed-width
// lines ordered on the key columns a list names, stably (lines with equal
// keys keep the order they were written in).
//
//   SortLineFile(data + "ALPHA1.DTA", data + "ALPHA2.DTA", 59, {{1, 25}});
#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "platform/status.h"

namespace kw {

// Columns of a key, counted from 1 as the lists name them; last 0 means to
// the end of the line. A column past the end of a line compares as nothing
// (shorter first).
struct SortKey {
    int first = 1;
    int last = 0;
};

enum class SortCase { Exact, IgnoreCase };

// Orders lines on the keys, the first key first; byte values compare
// unsigned; IgnoreCase compares the ASCII letters as capitals.
void SortLines(std::vector<std::string>& lines, std::span<const SortKey> keys, SortCase letters = SortCase::Exact);

// Reads a work file of recordLength-byte lines (line end included), sorts
// them and writes them to another file, replaced whole. A last, shorter
// piece is kept as a line of its own.
Status SortLineFile(const std::string& fromHostPath, const std::string& toHostPath, std::size_t recordLength,
                    std::span<const SortKey> keys, SortCase letters = SortCase::Exact);

}  // namespace kw
