/*
 * Packs and unpacks the byte streams of stored screen images and reads and writes the whole image
 * format. encode writes the five header bytes, then the palette if there is one, then the
 * character stream and the attribute stream, each packed by whichever of the three methods comes
 * out shortest. decode reads them back in the same order. It checks that both streams hold width x
 * height cells and, when there is a palette, that every attribute is a colour index from 1 to 20.
 * Malformed input raises BadImage instead of reading past the data.
 */
#include "common/console/screen_image.h"

#include <algorithm>
#include <string>

namespace kw {

namespace {

constexpr int kMaxRun = 255;
constexpr std::size_t kMaxSource = 0xFFFF;

std::uint8_t ByteAt(std::span<const std::uint8_t> bytes, std::size_t pos) {
    // Every header byte and every count byte is read through this check, so a short image throws
    // BadImage instead of reading out of range.
    if (pos >= bytes.size()) throw BadImage("packed data ends early");
    return bytes[pos];
}

void AppendRun(std::vector<std::uint8_t>& out, std::size_t n, std::uint8_t v) {
    out.insert(out.end(), n, v);
}

// Length of the run of equal cells starting at i, at most kMaxRun.
std::size_t RunLength(std::span<const std::uint8_t> cells, std::size_t i) {
    std::size_t n = 1;
    while (i + n < cells.size() && n < kMaxRun && cells[i + n] == cells[i]) ++n;
    return n;
}

std::vector<std::uint8_t> PackHighBitRuns(std::span<const std::uint8_t> cells) {
    std::vector<std::uint8_t> src;
    for (std::size_t i = 0; i < cells.size();) {
        std::size_t n = RunLength(cells, i);
        // A run of 3 or more costs two bytes, and anything shorter is cheaper as literal cells.
        // For example, five cells of 0x20 become 0xA0, 5.
        if (n >= 3) {
            src.push_back(static_cast<std::uint8_t>(cells[i] | 0x80));
            src.push_back(static_cast<std::uint8_t>(n));
        } else {
            src.insert(src.end(), n, cells[i]);
        }
        i += n;
    }
    return src;
}

// One-byte escape: the least used value, so it rarely has to be escaped itself.
std::vector<std::uint8_t> PackEscapeRuns(std::span<const std::uint8_t> cells) {
    std::array<std::size_t, 256> uses{};
    for (auto c : cells) ++uses[c];
    // min_element picks the first of the least-used values, so on a tie the lowest value is
    // chosen.
    auto escape = static_cast<std::uint8_t>(std::min_element(uses.begin(), uses.end()) - uses.begin());
    // The escape word's high byte is 0, which tells UnpackStream to use the three-byte run form.
    std::vector<std::uint8_t> src{escape, 0};
    for (std::size_t i = 0; i < cells.size();) {
        std::size_t n = RunLength(cells, i);
        // The escape value must always go out as a run, even a run of one, because as a literal it
        // would read as a run marker. A run costs three bytes, so runs under 4 stay literal.
        if (n >= 4 || cells[i] == escape) {
            src.push_back(escape);
            src.push_back(static_cast<std::uint8_t>(n));
            src.push_back(cells[i]);
        } else {
            src.insert(src.end(), n, cells[i]);
        }
        i += n;
    }
    return src;
}

}  // namespace

std::vector<std::uint8_t> UnpackStream(std::span<const std::uint8_t> bytes, std::size_t& pos) {
    const std::uint8_t method = ByteAt(bytes, pos);
    // The source length is little-endian: the bytes 0x10 0x01 give 0x110, which is 272.
    const std::size_t count = ByteAt(bytes, pos + 1) | (ByteAt(bytes, pos + 2) << 8);
    const std::size_t begin = pos + 3;
    const std::size_t end = begin + count;
    // The declared length is checked against the data before subspan, so a count that runs past
    // the end throws instead.
    if (end > bytes.size()) throw BadImage("packed stream longer than its data");
    auto src = bytes.subspan(begin, count);
    std::vector<std::uint8_t> cells;
    std::size_t i = 0;
    // A run read from source index i, needing `len` source bytes in all.
    auto need = [&](std::size_t len) {
        if (i + len > src.size()) throw BadImage("run cut off at the end of a packed stream");
    };
    if (method == 0) {
        cells.assign(src.begin(), src.end());
    } else if (method == 1) {
        while (i < src.size()) {
            const std::uint8_t b = src[i];
            if (b & 0x80) {
                need(2);
                AppendRun(cells, src[i + 1], static_cast<std::uint8_t>(b & 0x7F));
                i += 2;
            } else {
                cells.push_back(b);
                ++i;
            }
        }
    } else {
        // Methods 2 and above all take the escape word from the first two source bytes.
        need(2);
        const std::uint8_t lo = src[0];
        const std::uint8_t hi = src[1];
        i = 2;
        while (i < src.size()) {
            const std::uint8_t b = src[i];
            // When the high byte is 0, the low byte alone marks a run. Otherwise the run marker is
            // both bytes in order, and a lone low byte is an ordinary cell.
            if (hi == 0 && b == lo) {
                need(3);
                AppendRun(cells, src[i + 1], src[i + 2]);
                i += 3;
            } else if (hi != 0 && b == lo && i + 1 < src.size() && src[i + 1] == hi) {
                need(4);
                AppendRun(cells, src[i + 2], src[i + 3]);
                i += 4;
            } else {
                cells.push_back(b);
                ++i;
            }
        }
    }
    // pos moves to the end of the declared source, and the next stream is read from there.
    pos = end;
    return cells;
}

std::optional<std::vector<std::uint8_t>> PackStream(std::span<const std::uint8_t> cells, PackMethod method) {
    std::vector<std::uint8_t> src;
    switch (method) {
        case PackMethod::Plain:
            src.assign(cells.begin(), cells.end());
            break;
        case PackMethod::HighBitRuns:
            if (std::any_of(cells.begin(), cells.end(), [](std::uint8_t c) { return c & 0x80; }))
                return std::nullopt;
            src = PackHighBitRuns(cells);
            break;
        case PackMethod::EscapeRuns:
            src = PackEscapeRuns(cells);
            break;
    }
    // The count field holds only 16 bits, so this method cannot store a source longer than 0xFFFF
    // bytes.
    if (src.size() > kMaxSource) return std::nullopt;
    std::vector<std::uint8_t> out{static_cast<std::uint8_t>(method), static_cast<std::uint8_t>(src.size() & 0xFF),
                                  static_cast<std::uint8_t>(src.size() >> 8)};
    out.insert(out.end(), src.begin(), src.end());
    return out;
}

std::vector<std::uint8_t> PackStream(std::span<const std::uint8_t> cells) {
    std::optional<std::vector<std::uint8_t>> best;
    for (auto m : {PackMethod::Plain, PackMethod::HighBitRuns, PackMethod::EscapeRuns}) {
        auto packed = PackStream(cells, m);
        // The strict less-than keeps the earlier method on a tie, so Plain wins over packings of
        // the same size.
        if (packed && (!best || packed->size() < best->size())) best = std::move(packed);
    }
    // This happens only when even Plain is over the 16-bit count, since EscapeRuns is never
    // shorter than Plain by more than the runs it replaces.
    if (!best) throw BadImage("too many cells to pack");
    return *best;
}

ScreenImage ScreenImage::decode(std::span<const std::uint8_t> stored) {
    ScreenImage image;
    image.row = ByteAt(stored, 0);
    image.column = ByteAt(stored, 1);
    image.width = ByteAt(stored, 2);
    image.height = ByteAt(stored, 3);
    // When byte 4 is set, the palette is the 20 bytes after the header, and the streams start
    // where it ends.
    std::size_t pos = 5;
    if (ByteAt(stored, 4) != 0) {
        Palette palette;
        for (auto& entry : palette) entry = ByteAt(stored, pos++);
        image.palette = palette;
    }
    image.chars = UnpackStream(stored, pos);
    image.attrs = UnpackStream(stored, pos);
    const auto cells = static_cast<std::size_t>(image.width * image.height);
    if (image.chars.size() != cells || image.attrs.size() != cells)
        throw BadImage("image of " + std::to_string(image.width) + " x " + std::to_string(image.height) +
                       " decodes to " + std::to_string(image.chars.size()) + " characters and " +
                       std::to_string(image.attrs.size()) + " attributes");
    // The indices are checked only when there is a palette; without one, attrs are plain attribute
    // bytes.
    if (image.palette && std::any_of(image.attrs.begin(), image.attrs.end(),
                                     [](std::uint8_t a) { return a < 1 || a > 20; }))
        throw BadImage("colour index outside 1 to 20");
    return image;
}

std::vector<std::uint8_t> ScreenImage::encode() const {
    std::vector<std::uint8_t> out;
    out.reserve(5 + 20 + 2 * (3 + chars.size()));
    // Each header value is narrowed to one byte.
    for (int v : {row, column, width, height, palette ? 1 : 0}) out.push_back(static_cast<std::uint8_t>(v));
    if (palette) out.insert(out.end(), palette->begin(), palette->end());
    for (const auto* stream : {&chars, &attrs}) {
        auto packed = PackStream(*stream);
        out.insert(out.end(), packed.begin(), packed.end());
    }
    return out;
}

}  // namespace kw
