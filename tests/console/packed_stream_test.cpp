// The packed stream and stored image format: hand-made bytes for each
// method, round trips through the encoder, and malformed data.
#include <gtest/gtest.h>

#include <string>

#include "common/console/screen_image.h"

using namespace kw;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Copies the characters of a literal into cell bytes, so an expected result can be written as
// text; an escape such as "\xC9" stays one byte.
Bytes bytes(std::string_view s) { return Bytes(s.begin(), s.end()); }

// Unpacks one stream from position 0 and also checks that UnpackStream moved pos past the last
// byte. A stored image holds two streams back to back, so a decoder that stopped short or read too
// far would misplace the second one.
Bytes unpack(const Bytes& stream) {
    std::size_t pos = 0;
    Bytes cells = UnpackStream(stream, pos);
    EXPECT_EQ(pos, stream.size()) << "the stream was not read to its end";
    return cells;
}

}  // namespace

TEST(PackedStream, HandMadeStreamsDecodeAsSpecified) {
    struct Case {
        const char* what;
        Bytes stream;
        std::string cells;
    };
    // Each stream starts with the method byte and then two count bytes giving how many packed
    // bytes follow, not how many cells. The method 1 case has 6 packed bytes (A, B|0x80, 3,
    // C|0x80, 0, D) that give the 5 cells ABBBD. For method 2 and above, the first two packed
    // bytes are the escape word, and a second byte of 0 makes it a one-byte escape.
    const Case cases[] = {
        {"method 0: every byte a cell", {0, 3, 0, 'A', 0xC9, 'C'}, "A\xC9" "C"},
        {"method 1: high-bit byte and count make a run; count 0 gives nothing",
         {1, 6, 0, 'A', 0x80 | 'B', 3, 0x80 | 'C', 0, 'D'}, "ABBBD"},
        {"method 2, one-byte escape: e n v is a run; escape with count 0 gives nothing",
         {2, 10, 0, 0xFF, 0x00, 'A', 0xFF, 4, 'x', 0xFF, 0, 'y', 'B'}, "AxxxxB"},
        {"method 2, escape byte itself written as a run of one", {2, 5, 0, 'Q', 0, 'Q', 1, 'Q'}, "Q"},
        {"method 2, two-byte escape: both bytes then n v; the first alone is a cell",
         {2, 9, 0, 0x1B, 0x5A, 'A', 0x1B, 0x5A, 3, 'z', 0x1B, 'Q'}, "Azzz\x1BQ"},
        {"a method above 2 reads like 2", {7, 6, 0, '#', 0, 'a', '#', 2, 'b'}, "abb"},
        {"empty method-0 stream", {0, 0, 0}, ""},
    };
    // The case's description is printed on failure, so it shows which method went wrong.
    for (const auto& c : cases) EXPECT_EQ(unpack(c.stream), bytes(c.cells)) << c.what;
}

TEST(PackedStream, LongRunCountsUseTheWholeByte) {
    // A count byte of 255 gives 255 cells, so a count is not limited to seven bits. In the method
    // 2 case the escape word is 0xF0 0, and F0 200 DB is then a run of 200.
    EXPECT_EQ(unpack({1, 2, 0, 0x80 | ' ', 255}), Bytes(255, ' '));
    EXPECT_EQ(unpack({2, 5, 0, 0xF0, 0, 0xF0, 200, 0xDB}), Bytes(200, 0xDB));
}

TEST(PackedStream, MalformedStreamsAreRefused) {
    // Each stream ends inside an item the decoder has already begun. UnpackStream must throw
    // BadImage for these, not return the cells read so far.
    const Bytes bad[] = {
        {},                                // no header
        {0, 5, 0, 'A'},                    // count longer than the data
        {1, 1, 0, 0x80 | 'A'},             // run without its count
        {2, 4, 0, 0xFF, 0, 0xFF, 3},       // escape run without its value
        {2, 1, 0, 0xFF},                   // escape word cut in half
        {2, 5, 0, 0x1B, 0x5A, 0x1B, 0x5A, 3},  // two-byte escape run cut short
    };
    for (const auto& b : bad) {
        // pos starts at 0 again for each stream because UnpackStream advances it through the
        // reference.
        std::size_t pos = 0;
        EXPECT_THROW(UnpackStream(b, pos), BadImage) << testing::PrintToString(b);
    }
}

TEST(PackedStream, EveryMethodRoundTrips) {
    Bytes mixed;
    // Since 7 is odd, i * 7 cut to a byte takes each of the 256 values once in the first 256
    // steps. Neighbours always differ by 7, so there are no runs, and about half the bytes are
    // 0x80 or more.
    for (int i = 0; i < 300; ++i) mixed.push_back(static_cast<std::uint8_t>(i * 7));
    Bytes runs = bytes("ab");
    // 600 blanks need at least three runs when one count byte holds at most 255 (255 + 255 + 90).
    runs.insert(runs.end(), 600, ' ');  // longer than one run count can hold
    runs.insert(runs.end(), 3, 'x');
    runs.push_back('y');
    const Bytes samples[] = {{}, bytes("A"), bytes("AAAB"), runs, mixed};
    for (const auto& cells : samples) {
        for (auto m : {PackMethod::Plain, PackMethod::HighBitRuns, PackMethod::EscapeRuns}) {
            // With a method given, PackStream returns an empty optional when that method cannot
            // hold the cells.
            auto packed = PackStream(cells, m);
            const bool highBytes = std::any_of(cells.begin(), cells.end(), [](auto c) { return c >= 0x80; });
            // Method 1 marks a run with the high bit, so any cell of 0x80 or more rules it out;
            // for these cells only the refusal is checked.
            if (m == PackMethod::HighBitRuns && highBytes) {
                EXPECT_FALSE(packed) << "method 1 cannot carry a byte of 128 or more";
                continue;
            }
            ASSERT_TRUE(packed);
            // The first packed byte is the method's own value, which is what UnpackStream
            // dispatches on.
            EXPECT_EQ((*packed)[0], static_cast<std::uint8_t>(m));
            EXPECT_EQ(unpack(*packed), cells) << "method " << int(m) << ", " << cells.size() << " cells";
        }
    }
}

TEST(PackedStream, EscapeMethodWorksWhenEveryByteValueOccurs) {
    Bytes cells;
    for (int i = 0; i < 256; ++i) cells.push_back(static_cast<std::uint8_t>(i));
    // Every byte value occurs among these cells, so whatever escape the encoder picks also occurs
    // as a cell and has to be written as a run of itself. The 50 zeros then add a real run.
    cells.insert(cells.end(), 50, 0x00);
    auto packed = PackStream(cells, PackMethod::EscapeRuns);
    ASSERT_TRUE(packed);
    EXPECT_EQ(unpack(*packed), cells);
}

TEST(PackedStream, EncoderPicksTheSmallestMethod) {
    Bytes blanks(2000, ' ');
    // The bytes 0x82 and 0x94 rule out method 1. With nine cells and no repeats, runs save
    // nothing, so method 2's two-byte escape word would make it longer than plain.
    Bytes noRuns = bytes("K\x82nward \x94");  // no runs, and method 1 cannot carry it
    Bytes boxes(500, 0xCD);  // double lines: method 1 cannot carry them
    struct Case {
        const Bytes& cells;
        PackMethod expected;
    };
    for (const auto& [cells, expected] : {Case{blanks, PackMethod::HighBitRuns}, Case{noRuns, PackMethod::Plain},
                                          Case{boxes, PackMethod::EscapeRuns}}) {
        // Without a method, PackStream returns the bytes directly rather than an optional; the
        // loop below checks that they are no longer than any method that can carry the cells.
        auto best = PackStream(cells);
        EXPECT_EQ(best[0], static_cast<std::uint8_t>(expected));
        for (auto m : {PackMethod::Plain, PackMethod::HighBitRuns, PackMethod::EscapeRuns})
            if (auto other = PackStream(cells, m)) {
                EXPECT_LE(best.size(), other->size());
            }
        EXPECT_EQ(unpack(best), cells);
    }
}

TEST(StoredImageFormat, HeaderPaletteAndBothStreams) {
    // 3 x 2 at row 4, column 9, with a palette; characters plain, attributes in runs.
    Bytes stored = {4, 9, 3, 2, 1};
    // The 20 palette bytes are 0x11 to 0x24, so the first and last can be told apart below.
    for (int i = 1; i <= 20; ++i) stored.push_back(static_cast<std::uint8_t>(0x10 + i));
    // Each stream has its own header. The attribute stream is method 1 with 4 packed bytes: 0x81 4
    // gives 1,1,1,1 and 0x85 2 gives 5,5, which is six cells for 3 x 2.
    const Bytes streams = {0, 6, 0, 'a', 'b', 'c', 'd', 'e', 'f', 1, 4, 0, 0x81, 4, 0x85, 2};
    stored.insert(stored.end(), streams.begin(), streams.end());

    ScreenImage image = ScreenImage::decode(stored);
    EXPECT_EQ(image.row, 4);
    EXPECT_EQ(image.column, 9);
    EXPECT_EQ(image.width, 3);
    EXPECT_EQ(image.height, 2);
    ASSERT_TRUE(image.palette);
    EXPECT_EQ((*image.palette)[0], 0x11);
    EXPECT_EQ((*image.palette)[19], 0x24);
    EXPECT_EQ(image.chars, bytes("abcdef"));
    EXPECT_EQ(image.attrs, (Bytes{1, 1, 1, 1, 5, 5}));

    // Only the cells are compared after re-encoding; the encoder is free to choose other methods
    // than the hand-made stream used.
    EXPECT_EQ(ScreenImage::decode(image.encode()).chars, image.chars);
    EXPECT_EQ(ScreenImage::decode(image.encode()).attrs, image.attrs);
}

TEST(StoredImageFormat, ImageWithoutPaletteRoundTrips) {
    ScreenImage image;
    image.row = 2;
    image.column = 5;
    image.width = 4;
    image.height = 3;
    image.chars = bytes("\xC9\xCD\xCD\xBB\xBA  \xBA\xC8\xCD\xCD\xBC");
    image.attrs = Bytes(12, 0x1F);
    auto stored = image.encode();
    // Byte 4 follows row, column, width and height, and 0 there means the 20 palette bytes are
    // left out.
    EXPECT_EQ(stored[4], 0) << "palette flag";
    ScreenImage back = ScreenImage::decode(stored);
    EXPECT_FALSE(back.palette);
    EXPECT_EQ(back.row, 2);
    EXPECT_EQ(back.column, 5);
    EXPECT_EQ(back.chars, image.chars);
    EXPECT_EQ(back.attrs, image.attrs);
}

TEST(StoredImageFormat, StreamsOfTheWrongLengthOrBadIndicesAreRefused) {
    // 2 x 2 but the character stream holds 3 cells.
    Bytes shortChars = {1, 1, 2, 2, 0, 0, 3, 0, 'a', 'b', 'c', 0, 4, 0, 7, 7, 7, 7};
    EXPECT_THROW(ScreenImage::decode(shortChars), BadImage);
    // 1 x 1 with a palette but colour index 21.
    Bytes badIndex = {1, 1, 1, 1, 1};
    badIndex.insert(badIndex.end(), 20, 0x07);
    // The one attribute cell is 21. With a palette of 20 entries this index is past the end, so
    // decode refuses it.
    const Bytes streams = {0, 1, 0, 'a', 0, 1, 0, 21};
    badIndex.insert(badIndex.end(), streams.begin(), streams.end());
    EXPECT_THROW(ScreenImage::decode(badIndex), BadImage);
    // Header cut short.
    EXPECT_THROW(ScreenImage::decode(Bytes{1, 1, 80}), BadImage);
}
