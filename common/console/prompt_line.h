#pragma once
// The prompt line kit: what every routine shows and asks on one row of the
// screen (the prompt line, row 25, unless a routine puts its question
// elsewhere, such as Add family's bar at row 17). One colour for the row,
// given by the routine: the form colour or the reversed bar.
//
//   PromptLine bar(st.screen, st.editor, st.colours().reversed());
//   bar.show("Push F1 when done");
//   if (bar.askKey("Delete this child?  ", 50) == 'Y') ...
//   bar.refuse("That name not found", 3000);
//   switch (bar.askOffer("Push F1 if this is the right person ...")) ...
#include <cstdint>
#include <string>
#include <string_view>

#include "common/console/field_editor.h"
#include "common/console/screen.h"

namespace kw {

// The answer to an offered choice: F1 takes it, TAB or Up goes on to the
// next, F7 abandons the search.
enum class Offer { Accept, Next, Abandon };

// What the row shows once a timed message has gone.
enum class Afterwards { RowAsItStood, BlankRow };

class PromptLine {
public:
    PromptLine(Screen& screen, FieldEditor& editor, std::uint8_t attribute, int row = kRows)
        : screen_(screen), editor_(editor), attribute_(attribute), row_(row) {}

    // The row blanked and text shown from column 1.
    void show(std::string_view text);
    // The row blanked.
    void clear() { show({}); }
    // A refusal: the bell, then text alone on the row for ms milliseconds or
    // until a key (taken), then the row as it stood before (or blank).
    void refuse(std::string_view text, int ms, Afterwards after = Afterwards::RowAsItStood);
    // The same without the bell.
    void notice(std::string_view text, int ms);
    // The bell and text, then any key, then the row blanked.
    void wait(std::string_view text);

    // A one-character field at column of this row, starting blank; its exit
    // code. The row keeps what stands on it.
    FieldExit answer(int column);
    // Shows the question, then a one-character answer at column, in
    // capitals; the field starts with initial (blank unless given).
    char askKey(std::string_view question, int column, char initial = ' ');
    // Shows the question, then a width-character number field at column,
    // read as every typed number is read (0 when nothing usable was typed).
    int askNumber(std::string_view question, int column, int width = 5);
    // Shows the question, then edits initial (its length the field's width)
    // at column; the text as the user left it.
    std::string askText(std::string_view question, int column, std::string initial);
    // Shows the question and asks, at two columns after it, until F1, TAB,
    // Up or F7 answers; the row is blanked after.
    Offer askOffer(std::string_view question);

private:
    Screen& screen_;
    FieldEditor& editor_;
    std::uint8_t attribute_;
    int row_;
};

}  // namespace kw
