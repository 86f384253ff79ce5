/*
 * Checks Screen::timedMessage by catching the page at the very moment of the pause. PauseWatcher
 * records a copy of the page each time the console pauses, then lets the headless console advance
 * its clock. Each test compares that copy with the page once the call has returned, and checks the
 * beep count.
 */
#include <gtest/gtest.h>

#include "common/console/screen.h"
#include "platform/headless_console.h"

using namespace kw;

namespace {
// Keeps the page as it stood during each timed pause.
class PauseWatcher : public HeadlessConsole {
public:
    // Copies the page before the pause runs, so the copy shows the message while it stands.
    bool pause(int ms) override {
        during.push_back(page());
        return HeadlessConsole::pause(ms);
    }
    std::vector<Page> during;
};
}  // namespace

TEST(TimedMessage, StandsAloneOnThePromptLineThenThePromptComesBack) {
    PauseWatcher console;
    Screen screen(console);
    const std::string prompt = " Type existing name + F8, or number, or new name, or just Enter if finished.";
    screen.at(25, 1, prompt, 0x13);
    // A message on row 25 replaces the whole prompt for the pause; the first five arguments give
    // row, column, text, attribute and milliseconds.
    screen.timedMessage(25, 1, " That person is not a female", 0x13, 3000);
    ASSERT_EQ(console.during.size(), 1u);
    EXPECT_EQ(console.during[0].rowText(25), " That person is not a female");
    EXPECT_EQ(console.page().rowText(25), prompt);
    EXPECT_EQ(console.beeps(), 1);
    EXPECT_EQ(console.clockMs(), 3000);
}

TEST(TimedMessage, ElsewhereOnlyTheMessageCellsChangeForAWhile) {
    PauseWatcher console;
    Screen screen(console);
    screen.at(2, 1, "Husband: John Smith", 0x17);
    // The last argument false turns the beep off, as the beep count of 0 below shows.
    screen.timedMessage(2, 17, "Invalid number", 0x17, 3000, false);
    // "Husband: John Sm" fills columns 1 to 16, so the message written from column 17 covers
    // "ith", and only those cells come back afterwards.
    EXPECT_EQ(console.during[0].rowText(2), "Husband: John SmInvalid number");
    EXPECT_EQ(console.page().rowText(2), "Husband: John Smith");
    EXPECT_EQ(console.beeps(), 0);
}
