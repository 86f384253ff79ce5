// The display settings: drawing images onto a page, palettes, monochrome,
// shadow, the off-screen page and its transitions.
#include "common/console/display.h"

#include <algorithm>

namespace kw {

namespace {

constexpr std::uint8_t kGreyBackground = 0x70;

// Speed values are in units of 50 us: a few hundred gives a transition of a
// fraction of a second on any machine.
constexpr int kSpeedUnitsPerMs = 20;

// The dissolve copies this many cells between pauses.
constexpr int kDissolveCellsPerStep = 40;

// The dissolve order: every cell of the top-left quadrant (13 rows x 40
// columns = 520) in a fixed scattered order. Applied four times, mirrored
// across the middle row and the middle column, it covers the whole page.
constexpr int kQuadrantRows = 13;
constexpr int kQuadrantColumns = kColumns / 2;
constexpr int kQuadrantCells = kQuadrantRows * kQuadrantColumns;

constexpr std::array<std::uint16_t, kQuadrantCells> DissolveOrder() {
    std::array<std::uint16_t, kQuadrantCells> order{};
    for (int i = 0; i < kQuadrantCells; ++i) order[static_cast<std::size_t>(i)] = static_cast<std::uint16_t>(i);
    // Fisher-Yates with a fixed xorshift generator: the same order every run.
    std::uint32_t x = 2463534242u;
    for (int i = kQuadrantCells - 1; i > 0; --i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        auto j = static_cast<std::size_t>(x % static_cast<std::uint32_t>(i + 1));
        std::swap(order[static_cast<std::size_t>(i)], order[j]);
    }
    return order;
}
constexpr auto kDissolveOrder = DissolveOrder();

void CopyRect(const Page& from, Page& to, int top, int left, int bottom, int right) {
    for (int r = std::max(top, 1); r <= std::min(bottom, kRows); ++r)
        for (int c = std::max(left, 1); c <= std::min(right, kColumns); ++c) to.at(r, c) = from.at(r, c);
}

}  // namespace

Palette ProgramPalette(int form, int background, int data) {
    // attr() uses only the low three bits of a background, which is the
    // "8 or more is reduced by 8" rule.
    Palette p;
    p.fill(kGreyOnBlack);
    p[0] = attr(form, background);
    p[1] = attr(background, form);
    p[2] = attr(0, 7);
    p[4] = attr(data, background);
    p[5] = attr(background, data);
    p[12] = background != 0 ? attr(4, 7) : attr(0, 7);
    return p;
}

std::uint8_t MonochromeAttribute(std::uint8_t a) {
    if ((a & 0x70) == kGreyBackground) return static_cast<std::uint8_t>((a & 0xF8) | 0x70);
    return static_cast<std::uint8_t>((a | 7) & 0x8F);
}

// White on black (7, 0, 7) until the options have been read.
Display::Display(Console& console)
    : console_(console), programPalette_(ProgramPalette(7, 0, 7)), monochrome_(console.monochrome()) {}

Page& Display::target() { return toOffscreen_ ? offscreen_ : console_.page(); }

void Display::drawImage(ImageId id, int row, int col) {
    drawImage(ScreenImage::decode(storedImage(id)), row, col);
}

void Display::drawImage(const ScreenImage& image, int row, int col) {
    const int top = row == 0 ? image.row : row;
    const int left = col == 0 ? image.column : col;
    lastRect_ = {top, left, top + image.height - 1, left + image.width - 1};
    if (skipNext_) {
        skipNext_ = false;
        return;
    }
    Page& page = target();
    const Palette* palette = nullptr;
    if (image.palette) palette = useProgramPalette_ ? &programPalette_ : &*image.palette;
    for (int r = 0; r < image.height; ++r) {
        for (int c = 0; c < image.width; ++c) {
            // Cells falling off the page are dropped rather than wrapped.
            if (!Page::inside(top + r, left + c)) continue;
            const auto i = static_cast<std::size_t>(r * image.width + c);
            std::uint8_t a = image.attrs[i];
            if (palette) a = (*palette)[static_cast<std::size_t>(a - 1)];
            if (monochrome_) a = MonochromeAttribute(a);
            page.at(top + r, left + c) = Cell{image.chars[i], a};
        }
    }
    if (shadowAttribute_) drawShadow(page);
}

void Display::drawShadow(Page& page) const {
    const auto [top, left, bottom, right] = lastRect_;
    // Room is judged for the wider shadow whatever the width, so a form keeps
    // or loses its shadow the same way at either width.
    if (bottom + 1 > kRows || right + 2 > kColumns) return;
    for (int r = top; r <= bottom; ++r)
        for (int c = right + 1; c <= right + shadowWidth_; ++c) page.at(r, c).attr = *shadowAttribute_;
    for (int c = left + shadowWidth_; c <= right + shadowWidth_; ++c) page.at(bottom + 1, c).attr = *shadowAttribute_;
}

void Display::installProgramPalette(int form, int background, int data) {
    programPalette_ = ProgramPalette(form, background, data);
}

void Display::useProgramPalette(bool on) { useProgramPalette_ = on; }
void Display::setMonochrome(bool on) { monochrome_ = on; }

void Display::shadowOn(std::uint8_t attribute, int width) {
    shadowAttribute_ = attribute;
    shadowWidth_ = std::clamp(width, 1, 2);
}

void Display::shadowOff() { shadowAttribute_.reset(); }
void Display::skipNextImage() { skipNext_ = true; }
void Display::drawOffscreen(bool on) { toOffscreen_ = on; }

void Display::step(int speed) {
    console_.present();
    console_.delay(speed / kSpeedUnitsPerMs);
}

void Display::transition(Transition t, int speed) {
    Page& screen = console_.page();
    const Page& page = offscreen_;
    const int half = kColumns / 2;
    switch (t) {
        case Transition::ExplodingBox: {
            // Starts 2 rows high in the middle; each step adds a row above and
            // below and (columns / rows + 1) columns each side.
            const int grow = kColumns / kRows + 1;
            const int midRow = kRows / 2;
            for (int k = 0;; ++k) {
                const int top = midRow - k, bottom = midRow + 1 + k;
                const int left = half - grow * k, right = half + 1 + grow * k;
                CopyRect(page, screen, top, left, bottom, right);
                step(speed);
                if (top <= 1 && bottom >= kRows && left <= 1 && right >= kColumns) break;
            }
            break;
        }
        case Transition::CurtainOpening: {
            const Page before = screen;
            for (int k = 1; k <= half; ++k) {
                for (int r = 1; r <= kRows; ++r) {
                    for (int c = 1; c <= half - k; ++c) screen.at(r, c) = before.at(r, c + k);
                    for (int c = half + 1 - k; c <= half + k; ++c) screen.at(r, c) = page.at(r, c);
                    for (int c = half + 1 + k; c <= kColumns; ++c) screen.at(r, c) = before.at(r, c - k);
                }
                step(speed);
            }
            break;
        }
        case Transition::ClosingCurtains:
            for (int k = 1; k <= half; ++k) {
                for (int r = 1; r <= kRows; ++r) {
                    for (int c = 1; c <= k; ++c) screen.at(r, c) = page.at(r, half - k + c);
                    for (int c = kColumns + 1 - k; c <= kColumns; ++c) screen.at(r, c) = page.at(r, c - half + k);
                }
                step(speed);
            }
            break;
        case Transition::Dissolve: {
            int copied = 0;
            for (std::size_t i = 0; i < kDissolveOrder.size(); ++i) {
                const int r = kDissolveOrder[i] / kQuadrantColumns + 1;
                const int c = kDissolveOrder[i] % kQuadrantColumns + 1;
                for (auto [row, col] : {std::pair{r, c}, {r, kColumns + 1 - c}, {kRows + 1 - r, c},
                                        {kRows + 1 - r, kColumns + 1 - c}}) {
                    screen.at(row, col) = page.at(row, col);
                    if (++copied % kDissolveCellsPerStep == 0) step(speed);
                }
            }
            if (copied % kDissolveCellsPerStep != 0) step(speed);
            break;
        }
    }
}

void Display::showImage(ImageId id, bool effects, Transition t, int speed, const std::function<void(Page&)>& patch) {
    drawOffscreen(effects);
    drawImage(id);
    if (patch) patch(target());
    drawOffscreen(false);
    if (effects) transition(t, speed);
}

void Display::drawImageRows(ImageId id, int fromRow, int toRow, int row, int col) {
    const ScreenImage whole = ScreenImage::decode(storedImage(id));
    ScreenImage rows = whole;
    const auto begin = static_cast<std::ptrdiff_t>((fromRow - 1) * whole.width);
    const auto end = static_cast<std::ptrdiff_t>(toRow * whole.width);
    rows.height = toRow - fromRow + 1;
    rows.chars.assign(whole.chars.begin() + begin, whole.chars.begin() + end);
    rows.attrs.assign(whole.attrs.begin() + begin, whole.attrs.begin() + end);
    drawImage(rows, row, col);
}

Page Display::saveScreen() const { return console_.page(); }

void Display::restoreScreen(const Page& saved) { console_.page().cells() = saved.cells(); }

}  // namespace kw
