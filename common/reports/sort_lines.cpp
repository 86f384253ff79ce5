/*
 * Cuts a work file into fixed-length lines, orders them stably on a list of column keys and writes
 * the lines out whole. SortLineFile reads and cuts the bytes, and SortLines runs one stable sort
 * whose comparison tries each key in turn, using KeyOf to pick out a line's key columns and
 * Compare to order them.
 */
#include "common/reports/sort_lines.h"

#include <algorithm>
#include <string_view>

#include "platform/whole_file.h"

namespace kw {

namespace {

// A work file is small: the largest is one line per person.
constexpr std::size_t kMostWorkFile = std::size_t{64} << 20;

// Turns 1-based columns into a view: key {1, 25} gives offset 0 and length 25. A start past the
// end of the line gives an empty view, and a last column before the first gives length 0.
std::string_view KeyOf(const std::string& line, const SortKey& key) {
    const auto first = static_cast<std::size_t>(std::max(key.first, 1) - 1);
    if (first >= line.size()) return {};
    const std::size_t length = key.last <= 0 ? std::string_view::npos
                                             : static_cast<std::size_t>(std::max(key.last - key.first + 1, 0));
    return std::string_view(line).substr(first, length);
}

unsigned char Folded(char c, SortCase letters) {
    if (letters == SortCase::IgnoreCase && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return static_cast<unsigned char>(c);
}

// Bytes compare unsigned after folding. When one view is a prefix of the other the shorter comes
// first, so an empty key sorts before any other key.
int Compare(std::string_view a, std::string_view b, SortCase letters) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char x = Folded(a[i], letters), y = Folded(b[i], letters);
        if (x != y) return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

}  // namespace

void SortLines(std::vector<std::string>& lines, std::span<const SortKey> keys, SortCase letters) {
    std::stable_sort(lines.begin(), lines.end(), [&](const std::string& a, const std::string& b) {
        for (const SortKey& key : keys)
            if (const int c = Compare(KeyOf(a, key), KeyOf(b, key), letters); c != 0) return c < 0;
        // Lines that are equal on every key, or compared with no keys at all, are not less, so
        // stable_sort leaves them in input order.
        return false;
    });
}

Status SortLineFile(const std::string& fromHostPath, const std::string& toHostPath, std::size_t recordLength,
                    std::span<const SortKey> keys, SortCase letters) {
    // With a length of 0 the cutting loop below would never advance.
    if (recordLength == 0) return Status::failure("no line length");
    const WholeFile content = ReadWholeFile(fromHostPath, kMostWorkFile);
    if (!content.ok()) return Status::failure("cannot read " + fromHostPath + ": " + content.status.reason());
    std::vector<std::string> lines;
    // 130 bytes cut at 59 give lines of 59, 59 and 12 bytes.
    for (std::size_t at = 0; at < content.bytes.size(); at += recordLength)
        lines.push_back(content.bytes.substr(at, recordLength));
    SortLines(lines, keys, letters);
    std::string sorted;
    sorted.reserve(content.bytes.size());
    for (const std::string& line : lines) sorted += line;
    return ReplaceWholeFile(toHostPath, sorted, Durability::WorkFile);
}

}  // namespace kw
