#pragma once
// The one pause a report makes between pages or sheets: a prompt on the
// screen, a key or a typed line, and the prompt taken away again. The
// reports differ only in the words, where they stand, what answers them and
// what is put back afterwards, so those are the parameters.
#include <cstdint>
#include <string_view>

#include "common/console/screen.h"

namespace kw {

struct PagePause {
    // What answers the prompt.
    enum class Answer {
        AnyKey,      // one key
        EnterOrEsc,  // keys until Enter or Esc
        Enter,       // keys until Enter
        Line,        // a typed line, ended with Enter
    };
    // What is done with the prompt once it is answered.
    enum class Afterwards {
        BlankSpan,    // columns blankFrom.. (blankWidth of them) blanked, the cursor put back
        BlankRow,     // the prompt's row blanked
        RestorePage,  // the screen (and the cursor) as it was before the prompt
        ClearScreen,  // the screen cleared to clearTo, for the next page
        Leave,        // left as it is (the report clears the screen itself)
    };

    std::string_view text;
    std::uint8_t colour = kGreyOnBlack;
    int row = kRows;     // 0: on a new line at the cursor
    int column = 1;
    Answer answer = Answer::AnyKey;
    bool escStops = true;       // Esc answers "stop the report"
    bool dropTypedKey = false;  // a key typed before the prompt shows does not answer it
    bool typedInPromptColour = false;  // a typed line shows in the prompt's colour (else the screen's own)
    int blankRowsFirst = 0;     // rows from `row` on blanked before the prompt shows
    Afterwards afterwards = Afterwards::BlankSpan;
    bool promptStaysOnStop = true;  // a report stopped by Esc leaves its last prompt standing
    int blankFrom = 0;
    int blankWidth = 0;
    std::uint8_t clearTo = kGreyOnBlack;
};

// "Push Enter to continue or ESC to quit " at the end of a screen page.
PagePause ContinueOrQuit(std::uint8_t colour);
// "Push Enter " at the end of a screenful that ends a report or a card;
// Esc does not stop anything unless escStops is set.
PagePause PushEnter(std::uint8_t colour);
// What answers the "Insert next page" prompt, and what becomes of it.
struct NextSheetPrompt {
    PagePause::Answer answer;          // a typed line, or keys until Enter
    PagePause::Afterwards afterwards;  // the row blanked, or left for the report to clear
    bool typedInPromptColour = false;
};
// "Insert next page and push <enter> " on the bottom row, for the next
// sheet on a printer that pauses after each page.
PagePause InsertNextPage(std::uint8_t colour, NextSheetPrompt how);
// "Insert next page and push Enter (or Esc to quit)" on row 23, for the
// next sheet of the charts, group sheets and cards.
PagePause InsertNextPageOrQuit(std::uint8_t colour);

// Shows the prompt and waits for its answer. False when Esc stopped the
// report (only where escStops).
bool Pause(Screen& screen, const PagePause& pause);

}  // namespace kw
