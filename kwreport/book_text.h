#pragma once
// What the register and indented reports share in asking their questions and
// writing a person's running text: the question rows, the page questions,
// the usable-person rule, first names, and the text of events, labelled
// fields, code numbers and message lines in a paragraph buffer.
#include <string>
#include <string_view>
#include <vector>

#include "common/database/data_file_set.h"
#include "common/reports/report_command.h"
#include "common/reports/person_lines.h"
#include "common/settings/options.h"
#include "kwreport/book_pages.h"
#include "kwreport/report_context.h"
#include "kwreport/report_text.h"

namespace kw {

bool Yes(std::string_view answer);

// The name up to its first blank at position `from` (1-based) or later, at
// most 30 characters, right-trimmed. From position 4, "Al Smith" stays whole.
std::string FirstNameFrom(std::string_view name, std::size_t from);

// A spouse or parent worth writing: in the file, named, and not a
// placeholder ("*UNKNOWN ", "NOT USED ").
bool UsablePerson(const NextNumbers& next, int n, const PersonRecord& person);

// The question rows of a report: a question at column 1 and its field.
class Questions {
public:
    explicit Questions(const KwReportContext& st) : st_(st), colour_(st.colours().formText()) {}

    // A field after a question on its row; the answer as typed.
    std::string ask(int row, std::string_view question, int column, std::string initial);
    // The answer's first character in capitals.
    char askLetter(int row, std::string_view question, int column, std::string_view initial);
    // The row cleared, a question and a typed line.
    std::string askWord(int row, std::string_view question);

private:
    const KwReportContext& st_;
    std::uint8_t colour_;
};

// The print size, margin, width, page length, page numbers and code numbers
// (rows 9 to 15), asked alike by both reports but for the column of the page
// number question and its answer offered for a file with tabs.
struct PageAnswers {
    BookLayout layout;
    PrintStyle style = PrintStyle::Regular;
    bool sendStyle = false;  // the style's codes are sent (the options define them)
    bool codeNumbers = false;
};
struct PageQuestionLook {
    int pageNumberColumn;
    const char* pageNumbersWithTabs;  // the answer offered for a file with tabs
};
// The page questions' answers as given, before the rules that turn them into
// a layout (a width under 20 is 80, a page under 10 lines is 60 ...).
struct PageQuestionAnswers {
    char size = 'C';  // R regular, C compressed, anything else unchanged
    int margin = 5;
    int width = 80;
    int lines = 57;
    bool pageNumbers = true;
    int firstPage = 1;
    bool codeNumbers = false;
};
// The width the width question offers: what the margin leaves of the line,
// in three characters.
std::string OfferedWidth(DeviceKind device, char size, int margin);
PageAnswers PageAnswersFrom(const PageQuestionAnswers& given, DeviceKind device, const Options& options, int mostMargin);
PageAnswers AskPageQuestions(const KwReportContext& st, Questions& q, PageQuestionLook look, int mostMargin);
// The page questions as command-line options, and their values (a default
// that depends on the device or another answer worked out as the question
// offers it).
std::vector<ReportOption> PageOptions(PageQuestionLook look, int mostMargin);
PageAnswers PageAnswersGiven(const ReportArguments& arguments, const Options& options, PageQuestionLook look,
                             int mostMargin);
// "b. and d." or the whole words born and died, as an option, and whether
// the whole words were asked for.
ReportOption WordsOption();
bool WholeWordsGiven(const ReportArguments& arguments);

// A marriage of the person in hand whose spouse is worth writing.
struct WrittenSpouse {
    std::size_t slot = 0;  // the person's spouse slot, from 0
    MarriageRecord marriage;
    int number = 0;
    PersonRecord person;
};
struct SpouseList {
    std::vector<WrittenSpouse> spouses;  // in slot order
    bool several = false;                // more than one spouse slot is in use
};
// The person's marriages whose spouse (the wife of a man, else the husband)
// is usable.
SpouseList UsableSpouses(const KwReportContext& st, const PersonRecord& person);

// A person and the spouses written with him, entered in the page index.
void EnterPages(PageIndex& index, int page, int number, const PersonRecord& person,
                const std::vector<WrittenSpouse>& spouses);

// Before a report's first line: "push ESC to cancel printing" between blank lines.
void ShowEscToCancel(const KwReportContext& st);

class BookText {
public:
    enum class Dates { Trimmed, RightTrimmed };
    // What a text file too long for the buffer shows: the limit of the write
    // position, and whether the user is pointed to unformatted lines (with a
    // pause to read it).
    struct LongText {
        int limit;
        bool adviseUnformatted;
    };

    // out: the report's writer, marked interrupted when Esc cuts one of the
    // text's messages short.
    BookText(const KwReportContext& st, ReportWriter& out, int capacity, Dates dates, LongText longText)
        : st_(st), out_(out), buffer_(capacity), dates_(dates), longText_(longText) {}

    ParagraphBuffer& buffer() { return buffer_; }

    std::string placeOf(const RecordEvent& e) const;
    bool blank(const RecordEvent& e) const { return IsBlank(e.date) && placeOf(e).empty(); }
    // The date as this report writes it.
    std::string date(const RecordEvent& e) const;

    // An event: its word and the advance after it, the date and the place,
    // each followed by a comma; nothing when date and place are blank.
    void event(std::string_view word, int advance, const RecordEvent& e);
    // A date and a place after a word already written.
    void dateAndPlace(const RecordEvent& e);
    // "word value," and one blank; an empty word leaves one blank before the value.
    void field(std::string_view word, std::string_view value);
    // The word and advance of a death. After spouses, a person's death or
    // burial opens a sentence of its own with his first name and "died".
    struct DeathWord {
        std::string word;
        int advance;
    };
    DeathWord deathAfterSpouses(const PersonRecord& p, bool anySpouse, std::string_view word, int advance);
    // "m." (or "married") and, when the person has several marriages, "(n)".
    void married(bool wholeWords, const WrittenSpouse& spouse, bool several);
    // " #12": a blank, the options' code-number character and the number.
    void codeNumber(std::string_view numberText);
    // The message lines in the running text, each trimmed, with a blank
    // after it; a "$$" line brings in its text file. header (a spouse's
    // name) is written before the first line, when there is one.
    void messages(const PersonRecord& p, MessageChoice choice, std::string_view header = {});
    // The beep and the message for a "$$" file that is not there.
    void textFileMissing(std::string_view name);

private:
    void textFile(std::string_view name);
    // A message's pause; Esc that cuts it short stops the report, as Esc
    // between persons does.
    void messagePause(int ms);

    const KwReportContext& st_;
    ReportWriter& out_;
    ParagraphBuffer buffer_;
    Dates dates_;
    LongText longText_;
};

}  // namespace kw
