/*
 * Builds the reports' page pauses and shows one. Each builder changes some fields of a default
 * PagePause and leaves the rest. Pause writes the prompt, waits for the answer the pause asks for,
 * then tidies the screen as the pause says. It returns false only when Esc stopped the pause and
 * escStops lets it.
 */
#include "common/reports/page_pause.h"

#include <algorithm>

namespace kw {

PagePause ContinueOrQuit(std::uint8_t colour) {
    PagePause p;
    p.text = "Push Enter to continue or ESC to quit ";
    p.colour = colour;
    p.column = 40;
    p.blankFrom = 39;
    p.blankWidth = 40;
    return p;
}

PagePause PushEnter(std::uint8_t colour) {
    PagePause p;
    p.text = "Push Enter ";
    p.colour = colour;
    p.column = 65;
    p.escStops = false;
    p.blankFrom = 62;
    p.blankWidth = 15;
    return p;
}

PagePause InsertNextPage(std::uint8_t colour, NextSheetPrompt how) {
    PagePause p;
    p.text = "Insert next page and push <enter> ";
    p.colour = colour;
    p.answer = how.answer;
    p.typedInPromptColour = how.typedInPromptColour;
    p.escStops = false;
    p.blankRowsFirst = 1;
    p.afterwards = how.afterwards;
    return p;
}

PagePause InsertNextPageOrQuit(std::uint8_t colour) {
    PagePause p;
    p.text = "Insert next page and push Enter (or Esc to quit)";
    p.colour = colour;
    p.row = 23;
    p.column = 22;
    p.blankFrom = 22;
    p.blankWidth = 50;
    p.promptStaysOnStop = false;
    return p;
}

bool Pause(Screen& screen, const PagePause& pause) {
    Page& page = screen.page();
    // The page is copied only when it is to be put back; otherwise an empty Page is kept.
    const Page before = pause.afterwards == PagePause::Afterwards::RestorePage ? page : Page();
    // Kept so BlankSpan can return the cursor to where the report was writing.
    const int cursorRow = page.cursorRow;
    const int cursorCol = page.cursorCol;
    // A key typed ahead is dropped, so it cannot answer the prompt at once.
    if (pause.dropTypedKey) static_cast<void>(screen.console().pollKey());
    for (int r = 0; r < pause.blankRowsFirst; ++r) screen.blankRow(pause.row + r, pause.colour);
    // Row 0 means no fixed row: the prompt goes on a new line at the cursor, without pause.colour.
    if (pause.row == 0) {
        screen.newLine();
        screen.print(pause.text);
    } else {
        screen.at(pause.row, pause.column, pause.text, pause.colour);
    }
    bool stopped = false;
    switch (pause.answer) {
        case PagePause::Answer::AnyKey:
            // Any key goes on; only Esc counts as stopping.
            stopped = screen.console().readKey() == keys::Esc;
            break;
        case PagePause::Answer::EnterOrEsc:
            // Keys other than Enter and Esc are read and ignored.
            for (Key key = screen.console().readKey(); key != keys::Enter; key = screen.console().readKey())
                if (key == keys::Esc) {
                    stopped = true;
                    break;
                }
            break;
        case PagePause::Answer::Enter:
            while (screen.console().readKey() != keys::Enter) {
            }
            break;
        case PagePause::Answer::Line:
            if (pause.typedInPromptColour) screen.color(pause.colour);
            // The line read is thrown away; only its ending goes on.
            static_cast<void>(screen.readLine());
            break;
    }
    // Esc stops only where escStops allows; PushEnter and InsertNextPage turn it off, so they
    // always return true.
    stopped = stopped && pause.escStops;
    switch (pause.afterwards) {
        case PagePause::Afterwards::BlankSpan:
            if (!stopped || !pause.promptStaysOnStop)
                page.fillRow(pause.row, pause.blankFrom, std::min(pause.blankWidth, kColumns - pause.blankFrom + 1),
                             ' ', pause.colour);
            page.cursorRow = cursorRow;
            page.cursorCol = cursorCol;
            break;
        case PagePause::Afterwards::BlankRow:
            screen.blankRow(pause.row, pause.colour);
            break;
        case PagePause::Afterwards::RestorePage:
            page = before;
            break;
        case PagePause::Afterwards::ClearScreen:
            // A stopped pause that keeps its prompt leaves the screen as it is.
            if (stopped && pause.promptStaysOnStop) break;
            screen.clear(pause.clearTo);
            break;
        case PagePause::Afterwards::Leave:
            break;
    }
    return !stopped;
}

}  // namespace kw
