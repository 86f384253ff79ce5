#pragma once
// The display settings, one per program, and the drawing of screen images:
// where images go (the visible page or the off-screen page), which palette
// they use, monochrome mapping, the shadow, the one-shot skip, the
// transitions that bring the off-screen page up, and the image-with-
// transition sequence every form and menu uses.
#include <cstdint>
#include <functional>
#include <optional>

#include "common/console/screen_image.h"
#include "platform/console.h"
#include "platform/page.h"

namespace kw {

// The program palette from the user's three colours: form, background, data.
Palette ProgramPalette(int form, int background, int data);
// A colour attribute as a monochrome screen shows it.
std::uint8_t MonochromeAttribute(std::uint8_t attribute);

// The console kit's display settings, one per program: where images go
// (the visible page or the off-screen page), which palette they use,
// monochrome mapping, the shadow and the one-shot skip.
class Display {
public:
    explicit Display(Console& console);

    // Draws at (row, col); 0 means the image's own default.
    void drawImage(ImageId id, int row = 0, int col = 0);
    void drawImage(const ScreenImage& image, int row = 0, int col = 0);

    void installProgramPalette(int form, int background, int data);
    // While on, images with a palette use the program palette instead of their own.
    void useProgramPalette(bool on);
    void setMonochrome(bool on);
    // Recolours 1 or 2 cells right of each drawn image and the row below it;
    // the characters there stay.
    void shadowOn(std::uint8_t attribute, int width);
    void shadowOff();
    // The next draw only records its rectangle.
    void skipNextImage();

    void drawOffscreen(bool on);
    Page& offscreen() { return offscreen_; }
    // Where drawing goes now: the off-screen page or the console's page.
    Page& target();

    enum class Transition { ExplodingBox, CurtainOpening, ClosingCurtains, Dissolve };
    // Copies the off-screen page to the visible page step by step, showing
    // each step; `speed` is the pause between steps in units of 50 us.
    void transition(Transition t, int speed);

    // An image brought up the way the forms and menus come on: with screen
    // effects, drawn into the off-screen page and opened with the transition;
    // without, drawn straight onto the screen. patch, when given, writes
    // over the image (the user's labels, say) on whichever page it went to.
    void showImage(ImageId id, bool effects, Transition t, int speed,
                   const std::function<void(Page&)>& patch = {});
    // Rows fromRow to toRow (1-based, within the image) of a built-in image,
    // drawn with their top-left at (row, col).
    void drawImageRows(ImageId id, int fromRow, int toRow, int row, int col);

    // The whole visible page's cells; the cursor is left as it stands.
    Page saveScreen() const;
    void restoreScreen(const Page& saved);

    struct Rect {
        int top = 0, left = 0, bottom = 0, right = 0;
        friend bool operator==(const Rect&, const Rect&) = default;
    };
    Rect lastRect() const { return lastRect_; }

private:
    void step(int speed);
    void drawShadow(Page& page) const;

    Console& console_;
    Page offscreen_;
    bool toOffscreen_ = false;
    Palette programPalette_{};
    bool useProgramPalette_ = false;
    bool monochrome_;
    std::optional<std::uint8_t> shadowAttribute_;
    int shadowWidth_ = 0;
    bool skipNext_ = false;
    Rect lastRect_;
};

}  // namespace kw
