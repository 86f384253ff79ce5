/*
 * Shows messages and asks questions on one screen row in one attribute, with every edit going
 * through the shared FieldEditor at that row. Each ask method shows its question and then edits a
 * field after it; askOffer repeats its one-character field until one of its answering keys is
 * pressed.
 */
#include "common/console/prompt_line.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "common/database/record_ref.h"

namespace kw {

void PromptLine::show(std::string_view text) {
    screen_.blankRow(row_, attribute_);
    screen_.at(row_, 1, text, attribute_);
}

void PromptLine::refuse(std::string_view text, int ms, Afterwards after) {
    // Blanking the row before the timed message makes a blank row the one that comes back.
    if (after == Afterwards::BlankRow) clear();
    screen_.timedMessage(row_, 1, text, attribute_, ms);
}

void PromptLine::notice(std::string_view text, int ms) {
    screen_.timedMessage(row_, 1, text, attribute_, ms, false);
}

void PromptLine::wait(std::string_view text) {
    screen_.console().beep();
    show(text);
    screen_.console().message(text);
    screen_.console().readKey();
    clear();
}

FieldExit PromptLine::answer(int column) {
    std::string text = " ";
    return editor_.edit(row_, column, text);
}

char PromptLine::askKey(std::string_view question, int column, char initial) {
    const std::string text = askText(question, column, std::string(1, initial));
    // The field is one character wide, so text[0] is the answer; 'y' comes back as 'Y'.
    return static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
}

std::string PromptLine::askText(std::string_view question, int column, std::string initial) {
    show(question);
    editor_.edit(row_, column, initial);
    return initial;
}

int PromptLine::askNumber(std::string_view question, int column, int width) {
    return LenientNumber(askText(question, column, std::string(static_cast<std::size_t>(width), ' ')));
}

Offer PromptLine::askOffer(std::string_view question) {
    show(question);
    // The field sits two columns after the question and is held to the last column, so a
    // 40-character question puts it at column 42.
    const int column = std::min(static_cast<int>(question.size()) + 2, kColumns);
    for (;;) {
        const FieldExit code = answer(column);
        // Enter, F5 and the other exits keep the loop running, and the question is asked again on
        // a fresh blank field.
        if (code == kExitDone || code == kExitNext || code == kExitPrevious || code == kExitAbort) {
            clear();
            return code == kExitDone ? Offer::Accept : code == kExitAbort ? Offer::Abandon : Offer::Next;
        }
    }
}

}  // namespace kw
