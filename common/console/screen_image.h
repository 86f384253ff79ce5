#pragma once
// Stored screen images: their packed format and the built-in images. The
// Display (display.h) draws them.
//
// A stored image is a rectangle of the text page: a small header, an
// optional 20-entry palette and two packed streams (characters, then
// attributes). The images themselves are authored as text under screens/
// and packed at build time; `storedImage` hands out the packed bytes.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <vector>

#include "platform/console.h"
#include "platform/page.h"

namespace kw {

// A stored image or packed stream that does not decode as its header says.
struct BadImage : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Packed stream: method byte, 16-bit little-endian count of source bytes, source.
//   0  every source byte is a cell;
//   1  a byte with the high bit set is a run: value (byte & 0x7F), then a count;
//   2+ the source opens with a 16-bit escape word E. High byte 0: its low byte
//      e, then count n and value v, is a run. Otherwise both bytes of E in
//      order, then n and v. Any other byte is a cell.
// A run count of 0 gives no cells.
enum class PackMethod : std::uint8_t { Plain = 0, HighBitRuns = 1, EscapeRuns = 2 };

// Decodes the stream starting at `pos` and moves `pos` past it.
std::vector<std::uint8_t> UnpackStream(std::span<const std::uint8_t> bytes, std::size_t& pos);
// Packs with one method; nullopt when the method cannot carry these cells
// (method 1 has no way to write a value of 128 or more).
std::optional<std::vector<std::uint8_t>> PackStream(std::span<const std::uint8_t> cells, PackMethod method);
// Packs with whichever method gives the fewest bytes.
std::vector<std::uint8_t> PackStream(std::span<const std::uint8_t> cells);

using Palette = std::array<std::uint8_t, 20>;

// A decoded image. With a palette, `attrs` holds colour indices 1 to 20;
// without one, plain attribute bytes.
struct ScreenImage {
    int row = 1;     // default top row, 1-based
    int column = 1;  // default left column, 1-based
    int width = 0;
    int height = 0;
    std::optional<Palette> palette;
    std::vector<std::uint8_t> chars;  // width x height, row by row
    std::vector<std::uint8_t> attrs;

    // Throws BadImage when a stream is short, malformed or not width x height cells.
    static ScreenImage decode(std::span<const std::uint8_t> stored);
    std::vector<std::uint8_t> encode() const;
};

enum class ImageId {
    Title,
    Closing,
    MainMenu,
    AddFamily,
    Modify,
    Help,
    FirstRun,
    NewOptions,
    CharacterChart,
    Options1,
    Options2,
    ReportTitle,
    ReportMenu,
    ReportClosing,
    CustomDesign,
    WordSearch,
    AncestorDisplay,
    GroupSheetOptions,
};

// The packed bytes of a built-in image (generated from screens/).
std::span<const std::uint8_t> storedImage(ImageId id);
// Every image the build holds.
std::span<const ImageId> storedImageIds();

}  // namespace kw
