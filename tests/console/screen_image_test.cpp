#include <gtest/gtest.h>

#include "common/console/screen_image.h"
#include "platform/headless_console.h"

using namespace kw;

TEST(StoredImages, EveryImageDecodesToWidthTimesHeightCells) {
    for (ImageId id : storedImageIds()) {
        ScreenImage image = ScreenImage::decode(storedImage(id));
        EXPECT_EQ(image.chars.size(), static_cast<std::size_t>(image.width * image.height));
        EXPECT_EQ(image.attrs.size(), static_cast<std::size_t>(image.width * image.height));
    }
}

TEST(StoredImages, TitleShowsTheProductNameInTheMiddle) {
    HeadlessConsole console;
    Display display(console);
    display.drawImage(ImageId::Title);
    EXPECT_NE(console.page().rowText(11).find("Kinward"), std::string::npos);
    EXPECT_EQ(display.lastRect(), (Display::Rect{1, 1, 25, 80}));
}
