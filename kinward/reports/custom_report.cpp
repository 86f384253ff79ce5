/*
 * Runs the custom report: choosing or designing a format, asking how to print it, then printing
 * one line per person. askFormat opens REPORTS.DT4, shows the saved formats when there are any,
 * draws the design screen and lets the user edit it, and returns to the list when F5 is pressed.
 * It then asks the print questions and returns them as CustomReportSettings, which use applies to
 * the report's own format, lengths, heading and date flag. printLine prints each person with the
 * page and column headings, and finish offers to save a format that is not stored yet.
 * RecallSavedFormat loads a saved format by number without any screen.
 */
#include "kinward/reports/custom_report.h"

#include "common/names_dates/fixed_text.h"
#include "common/reports/report_writer.h"
#include "kinward/reports/kinward_report_context.h"
#include "kinward/reports/custom_fields.h"
#include "kinward/reports/report_pages.h"

namespace kw {

namespace {

// The list of saved formats: three columns of 17 rows.
constexpr int kListFirstRow = 4;
constexpr int kListLastRow = 20;
// Rows 4 to 20 in three columns make room for 51 formats; the list stops once the third column is
// full.
constexpr int kListColumns[] = {1, 26, 51};
constexpr int kListPromptRow = 24;
constexpr int kRenameRow = 22;
constexpr int kRenameColumn = 40;
constexpr int kListWarningRow = 21;

// The design screen: positions 1 to 18 on rows 5 to 22.
constexpr int kFirstDesignRow = 5;
// Rows 5 to 22, one for each of positions 1 to 18.
constexpr int kLastDesignRow = kFirstDesignRow + kDesignerPositions - 1;
constexpr int kFieldColumn = 60;
constexpr int kLengthColumn = 76;
constexpr int kLineLengthRow = 2;
constexpr int kLineLengthColumn = 72;
constexpr int kQuestionRow = 22;
constexpr int kHiddenPositionsRow = 23;

// The catalogue on the design screen.
constexpr int kCatalogueRow = 3;
constexpr int kLeftListWidth = 28;
constexpr int kRightListColumn = 30;
constexpr int kRightListWidth = 26;

// Messages stay for 3 seconds.
constexpr int kMessageMs = 3000;

std::string twoCharacters(int n) { return FitField(std::to_string(n), 2); }

char firstCapital(const std::string& answer) {
    // An empty answer gives a blank, which matches none of the answer letters.
    return answer.empty() ? ' ' : UpperAscii(answer.substr(0, 1))[0];
}

std::string fiveBlanks() { return std::string(5, ' '); }

}  // namespace

// Loads saved format number for use without screens. A failure is returned when the file cannot be
// read, or the record is out of range, deleted or damaged.
Status RecallSavedFormat(const std::string& reportsFile, int number, CustomFormat& format, FieldLengths& lengths) {
    FormatFile file;
    if (const Status opened = file.open(reportsFile, RecordFile::Mode::ReadOnly); !opened)
        return Status::failure(std::string(kReportsFileName) + " cannot be read: " + opened.reason());
    if (number < 1 || number > file.count()) return Status::failure("no saved format " + std::to_string(number));
    const SavedFormat saved = file.read(number);
    if (saved.deleted()) return Status::failure("saved format " + std::to_string(number) + " was deleted");
    if (const std::string damage = saved.damage(); !damage.empty())
        return Status::failure("saved format " + std::to_string(number) + " cannot be used: " + damage);
    format.clear();
    // The defaults come first, so fields that the saved format does not use keep their default
    // lengths.
    lengths = DefaultLengths();
    saved.loadInto(format, lengths);
    return Status{};
}

void CustomReport::prepareLengths() {
    // Field 4's default length is 1. When the table holds anything else there, the whole table is
    // replaced by the defaults, which also drops any earlier user lengths.
    if (lengths[4] != 1) lengths = DefaultLengths();
}

int CustomReport::length(int field) const {
    return field >= 1 && field <= kCustomFields ? lengths[static_cast<std::size_t>(field)] : 0;
}

int CustomReport::lineWidth() const {
    // Each non-empty position up to fieldCount adds its length and one blank. Example: fields 2
    // and 5 at lengths 40 and 15 give 41 + 16 = 57.
    int width = 0;
    for (int p = 1; p <= format.fieldCount; ++p)
        if (format.field(p) > 0) width += length(format.field(p)) + 1;
    return width;
}

// Left column: fields 1 to 16 on rows 3 to 18 and the check fields on rows 20 to 22. Right column:
// 17 to 27 on rows 3 to 13, 30 and 31 on rows 15 and 16, and 32 to 34 on rows 17 to 19. Texts are
// cut or filled to the column width.
void CustomReport::showFieldList(const KinwardReportContext& st) const {
    const FieldLabels labels = FieldLabels::from(st.options);
    const std::uint8_t form = st.colours().formText();
    Page& page = st.console.page();
    auto line = [&](int row, int col, int width, const std::string& text) {
        page.put(row, col, FitField(text, static_cast<std::size_t>(width)), form);
    };
    for (int f = 1; f <= 16; ++f) line(kCatalogueRow + f - 1, 1, kLeftListWidth, DesignerText(f, labels));
    const std::string mark(1, kCheckMark);
    line(20, 1, kLeftListWidth, "41- " + mark + " 1   42- " + mark + " 2   43- " + mark + " 3");
    line(21, 1, kLeftListWidth, "44- " + mark + " 4   45- " + mark + " 5");
    line(22, 1, kLeftListWidth, "46- " + mark + " marriage   47- " + mark + " other");
    for (int f = 17; f <= 27; ++f) line(kCatalogueRow + f - 17, kRightListColumn, kRightListWidth, DesignerText(f, labels));
    line(15, kRightListColumn, kRightListWidth, DesignerText(kSpacesField, labels));
    line(16, kRightListColumn, kRightListWidth, DesignerText(kLineEndField, labels));
    for (int f = 32; f <= 34; ++f) line(17 + f - 32, kRightListColumn, kRightListWidth, DesignerText(f, labels));
}

// Rewritten after every change of a field or a length, so the width shown stays current.
void CustomReport::showLineLength(const KinwardReportContext& st) const {
    st.console.page().put(kLineLengthRow, kLineLengthColumn, FitField(SignedNumber(lineWidth()), 5),
                          st.colours().formText());
}

// Step 1: the saved formats, and the user's choice among them.
CustomReport::ListChoice CustomReport::chooseFromList(const KinwardReportContext& st, FormatFile& file) {
    // The outer loop redraws the list, so a rename shows at once. Deleted records are skipped but
    // keep their numbers in the list.
    Screen& s = st.screen;
    const std::uint8_t form = st.colours().formText();
    for (;;) {
        s.clear(form);
        s.color(form);
        s.newLine();
        s.printLine(" Here is a list of your existing custom reports:");
        const int count = file.count();
        std::size_t column = 0;
        int row = kListFirstRow;
        for (int n = 1; n <= count && column < std::size(kListColumns); ++n) {
            const SavedFormat saved = file.read(n);
            if (saved.deleted()) continue;
            s.at(row, kListColumns[column], SignedNumber(n) + "  " + saved.name(), form);
            if (++row > kListLastRow) {
                row = kListFirstRow;
                ++column;
            }
        }
        if (file.incomplete())
            s.at(kListWarningRow, 1, std::string(1, ' ').append(kReportsFileName) + " ends in an incomplete format.", form);
        for (;;) {
            s.at(kListPromptRow, 1,
                 " Type the number of the report you want or press enter to create a new one   ", form);
            s.blankRow(kRows, form);
            s.at(kRows, 1, " (or type M to modify a name or delete a report)", form);
            // The answer is two characters edited at column 77; if both stay blank, a new format
            // is wanted.
            std::string answer = "  ";
            st.editor.edit(kListPromptRow, 77, answer);
            if (answer == "  ") {
                format.clear();
                return ListChoice::New;
            }
            // "M" or "m" followed by a blank; "M1" is read as a number instead.
            if ((answer[0] == 'M' || answer[0] == 'm') && answer[1] == ' ') {
                renameFormat(st, file);
                break;
            }
            const int n = LenientNumber(answer);
            if (n < 1 || n > count) {
                st.console.beep();
                continue;
            }
            // The chosen number is checked only against the record count and damage.
            const SavedFormat saved = file.read(n);
            if (const std::string damage = saved.damage(); !damage.empty()) {
                s.timedMessage(kRenameRow, 1, " Report " + std::to_string(n) + " cannot be used: " + damage + " ",
                               form, kMessageMs);
                continue;
            }
            // Lengths are loaded over the current table, not over fresh defaults as
            // RecallSavedFormat does.
            saved.loadInto(format, lengths);
            return ListChoice::Recalled;
        }
    }
}

// "M" on the list: a new name for one format, or DELETE to hide it.
void CustomReport::renameFormat(const KinwardReportContext& st, FormatFile& file) {
    Screen& s = st.screen;
    const std::uint8_t form = st.colours().formText();
    s.at(kListPromptRow, 1, " Type the NUMBER of the report you want to MODIFY or delete.                   ", form);
    s.blankRow(kRows, form);
    std::string answer = "  ";
    st.editor.edit(kListPromptRow, 74, answer);
    const int n = LenientNumber(answer);
    if (n < 1 || n > file.count()) {
        st.console.beep();
        return;
    }
    SavedFormat saved = file.read(n);
    s.at(kRenameRow, 1, SignedNumber(n) + "  " + saved.name(), form);
    s.at(kListPromptRow, 1, " Type in a new name for this report, or type DELETE to delete it.             ", form);
    std::string name = saved.name();
    st.editor.edit(kRenameRow, kRenameColumn, name);
    saved.rename(name);
    if (const Status written = file.write(n, saved); !written)
        s.timedMessage(kRenameRow, 1, " The new name was not saved: " + written.reason() + " ", form, kMessageMs);
    s.blankRow(kRenameRow, form);
}

// Step 2: the design screen around a new or a recalled format.
void CustomReport::drawDesignScreen(const KinwardReportContext& st, ListChoice choice) {
    st.display.drawImage(ImageId::CustomDesign);
    showFieldList(st);
    const std::uint8_t form = st.colours().formText();
    Page& page = st.console.page();
    // A new design starts with one position in use.
    if (choice == ListChoice::New) {
        format.fieldCount = 1;
        page.put(24, 13, "(Press F5 to recall a previously saved CUSTOM report)", form);
    } else {
        // A recalled format shows its field number and length on each of rows 5 to 22.
        for (int p = 1; p <= kDesignerPositions; ++p) {
            page.put(kFirstDesignRow + p - 1, kFieldColumn, twoCharacters(format.field(p)), form);
            page.put(kFirstDesignRow + p - 1, kLengthColumn, twoCharacters(length(format.field(p))), form);
        }
        page.put(24, 14, " F1 if format is correct.  F5 to recall different one.", form);
        // Positions 19 and 20 print but have no row of their own here.
        std::string hidden;
        for (int p = kDesignerPositions + 1; p <= kFormatPositions; ++p)
            if (format.field(p) != 0)
                hidden += "  field " + std::to_string(format.field(p)) + " (" + std::to_string(length(format.field(p))) + ")";
        if (!hidden.empty()) page.put(kHiddenPositionsRow, 1, "Positions 19 and 20 also print:" + hidden, form);
    }
    showLineLength(st);
}

// Step 4: field numbers and lengths, row by row.
CustomReport::DesignEnd CustomReport::editDesign(const KinwardReportContext& st) {
    Page& page = st.console.page();
    const std::uint8_t form = st.colours().formText();
    int row = kFirstDesignRow;
    bool onLength = false;
    for (;;) {
        const int position = row - kFirstDesignRow + 1;
        int exit = 0;
        if (!onLength) {
            std::string text = twoCharacters(format.field(position));
            exit = st.editor.edit(row, kFieldColumn, text);
            const int field = LenientNumber(text);
            const bool valid = field >= 1 && field <= kCustomFields;
            // A number outside 1 to 49 blanks the cell and is not stored; the cursor stays on the
            // field unless the key leaves the row.
            if (!valid) page.put(row, kFieldColumn, "  ", form);
            // Previous goes to the length column of the row above; on the first row the cursor
            // stays where it is.
            if (exit == kExitPrevious) {
                if (row > kFirstDesignRow) {
                    --row;
                    onLength = true;
                }
                continue;
            }
            if (exit == kExitDone) return DesignEnd::Done;
            if (exit == kExitF5) return DesignEnd::Recall;
            if (exit == kExitAbort) return DesignEnd::Abort;
            if (!valid) continue;
            format.fields[static_cast<std::size_t>(position - 1)] = field;
            // fieldCount only grows here, up to the lowest row edited.
            if (format.fieldCount < position) format.fieldCount = position;
            showLineLength(st);
            onLength = true;
            continue;
        }
        const int field = format.field(position);
        std::string text = twoCharacters(length(field));
        exit = st.editor.edit(row, kLengthColumn, text);
        const int typed = LenientNumber(text);
        // The length is stored for the field number, not for the position, so every position using
        // that field changes with it. Typed lengths outside 1 to 49 keep the old length.
        if (typed >= 1 && typed <= kCustomFields) lengths[static_cast<std::size_t>(field)] = typed;
        page.put(row, kLengthColumn - 1, SignedNumber(length(field)) + " ", form);
        showLineLength(st);
        if (exit == kExitPrevious) {
            onLength = false;
            continue;
        }
        if (exit == kExitDone) return DesignEnd::Done;
        if (exit == kExitF5) return DesignEnd::Recall;
        if (exit == kExitAbort) return DesignEnd::Abort;
        // Leaving the length of the last row ends the design.
        if (row == kLastDesignRow) return DesignEnd::Done;
        ++row;
        onLength = false;
    }
}

// Step 5: print style, date and page heading.
std::optional<CustomReportSettings> CustomReport::askQuestions(const KinwardReportContext& st, const ReportLayout& layout) {
    using Print = CustomReportSettings::Print;
    // The settings start from the report's current format, lengths and heading, with print style
    // unchanged and no date.
    CustomReportSettings settings{format, lengths, Print::Unchanged, false, heading};
    Screen& s = st.screen;
    const std::uint8_t form = st.colours().formText();
    // The questions run down from row 22 over the design's hints on rows 23 to 25.
    for (int row = kQuestionRow + 1; row <= kRows; ++row) s.blankRow(row, form);
    s.color(form);
    s.locate(kQuestionRow, 1);
    // Only layouts that send printer codes ask for the print style; any answer other than R, C or
    // Q leaves the style unchanged.
    if (layout.sendCodes) {
        s.print("Regular or Compressed print or Quit?  R or C or Q ");
        const char answer = firstCapital(s.readLine());
        if (answer == 'Q') return std::nullopt;
        if (answer == 'C') settings.print = Print::Compressed;
        if (answer == 'R') settings.print = Print::Regular;
    }
    // The screen layout skips the date and heading questions, so the date stays off.
    if (layout.screen) {
        s.clear(form);
        return settings;
    }
    s.newLine();
    s.print("Do you want today's date on the page?  Y or n ");
    // The date is on unless the answer starts with N.
    settings.date = firstCapital(s.readLine()) != 'N';
    s.newLine();
    s.printLine("Type a page heading if desired");
    s.print("Heading: ");
    settings.heading = s.readLine(CustomReportSettings::kHeadingWidth);
    if (st.output.kind() == OutputDevice::Kind::Printer) {
        s.newLine();
        s.printLine("Push Esc to quit printing");
        s.newLine();
    }
    return settings;
}

// A file that fails to open is reported on the bottom row; every round then starts a new design,
// since the list needs an open file with records.
std::optional<CustomReportSettings> CustomReport::askFormat(const KinwardReportContext& st, const ReportLayout& layout) {
    format.clear();
    FormatFile file;
    if (const Status opened = file.open(st.dataFile(kReportsFileName)); !opened)
        st.screen.timedMessage(kRows, 1, std::string(1, ' ').append(kReportsFileName) + ": " + opened.reason() + " ",
                               st.colours().reversed(), kMessageMs);
    for (;;) {
        const ListChoice choice = file.isOpen() && file.count() > 0 ? chooseFromList(st, file) : ListChoice::New;
        if (choice == ListChoice::New) {
            format.clear();
            st.screen.clear(st.colours().formText());
        }
        drawDesignScreen(st, choice);
        const DesignEnd end = editDesign(st);
        if (end == DesignEnd::Abort) return std::nullopt;
        // F5 (Recall) goes round again to the list.
        if (end == DesignEnd::Done) break;
    }
    file.close();
    return askQuestions(st, layout);
}

void CustomReport::use(const CustomReportSettings& settings, ReportWriter& out) {
    format = settings.format;
    lengths = settings.lengths;
    // The screen has no date line.
    dateWanted = settings.date && !out.toScreen();
    heading = settings.heading;
    // Unchanged leaves the writer's print style as it is.
    if (settings.print == CustomReportSettings::Print::Compressed) out.style(PrintStyle::Compressed);
    if (settings.print == CustomReportSettings::Print::Regular) out.style(PrintStyle::Regular);
}

ReportGo CustomReport::chooseFormat(const KinwardReportContext& st, ReportWriter& out) {
    const std::optional<CustomReportSettings> settings = askFormat(st, out.layout());
    if (!settings) return ReportGo::Stop;
    use(*settings, out);
    return ReportGo::Go;
}

void CustomReport::printColumnHeadings(const KinwardReportContext& st, ReportWriter& out) {
    const FieldLabels labels = FieldLabels::from(st.options);
    // Ahnentafel lines start with 12 characters for their number, so the heading keeps the same
    // space.
    if (mode == Mode::Ahnentafel) out.text(fiveBlanks() + "A.num  ");
    for (int p = 1; p <= format.fieldCount; ++p) {
        const int field = format.field(p);
        if (field == kLineEndField) {
            out.endLine();
        } else if (field == kSpacesField) {
            // Field 30 takes only its blanks and field 31 ends the line, matching FieldValue, so
            // each heading sits over its column.
            out.text(std::string(static_cast<std::size_t>(length(field)), ' '));
        } else if (FieldPrints(field)) {
            // Headings are filled or cut to the field's length plus one blank, the same width as
            // the printed values.
            out.text(FitField(FieldHeading(field, labels), static_cast<std::size_t>(length(field))) + " ");
        }
    }
    out.endLine();
    out.endLine();
}

void CustomReport::printPageHeading(const KinwardReportContext& st, ReportWriter& out) {
    // The heading is trimmed, so one of blanks only counts as no title.
    const std::string title = heading.substr(0, TrimmedLength(heading));
    if (dateWanted || !title.empty()) {
        // Date and title share one line, each after five blanks, and a blank line follows them.
        if (dateWanted) out.text(fiveBlanks() + st.todayHeading);
        if (!title.empty()) out.text(fiveBlanks() + title);
        out.endLine();
        out.endLine();
    }
    printColumnHeadings(st, out);
}

// Step 5 of a line: the page is full.
ReportGo CustomReport::endPage(const KinwardReportContext& st, ReportWriter& out) {
    // When ListPageEnd says to stop, the writer is marked interrupted and the report stops.
    out.newPage();
    if (!out.endPage(ListPageEnd(st))) {
        out.interrupt();
        return ReportGo::Stop;
    }
    // Layouts that head pages get the full page heading; otherwise only Normal mode repeats the
    // column headings, and Ahnentafel gets none.
    if (out.headsPages())
        printPageHeading(st, out);
    else if (mode == Mode::Normal)
        printColumnHeadings(st, out);
    return ReportGo::Go;
}

ReportGo CustomReport::printLine(const KinwardReportContext& st, ReportWriter& out, const PersonWork& person) {
    // The first line of page 1 brings the page heading.
    if (out.page() == 1 && out.lines() == 0) printPageHeading(st, out);
    // Esc, or an earlier interruption, ends the report with a notice and prints no more lines.
    if (out.interrupted() || EscWaiting(st.console)) {
        out.interrupt();
        out.endLine();
        out.line("PRINTOUT INTERRUPTED");
        return ReportGo::Stop;
    }
    for (int p = 1; p <= format.fieldCount; ++p) {
        const int field = format.field(p);
        if (field == kLineEndField)
            out.endLine();
        else
            out.text(FieldValue(field, length(field), person, st.files));
    }
    out.endLine();
    // The page ends once the line count goes past linesPerPage.
    if (out.lines() > out.linesPerPage()) return endPage(st, out);
    return ReportGo::Go;
}

bool CustomReport::savedAlready(FormatFile& file) const {
    // Any record that matches counts, a deleted one too.
    for (int n = 1; n <= file.count(); ++n)
        if (file.read(n).sameAs(format, lengths)) return true;
    return false;
}

void CustomReport::finish(const KinwardReportContext& st) {
    FormatFile file;
    // Nothing is asked when the file cannot be opened or an equal format is already stored.
    if (!file.open(st.dataFile(kReportsFileName)) || savedAlready(file)) return;
    Screen& s = st.screen;
    const std::uint8_t form = st.colours().formText();
    std::string name;
    for (;;) {
        s.clear(form);
        s.color(form);
        s.print("Report is finished.  ");
        s.locate(3, 1);
        s.print("Do you want to save the format of this custom report?  Y or N ");
        if (firstCapital(s.readLine()) != 'Y') return;
        s.newLine();
        s.print("Type in a short description of this format: ");
        name = std::string(kFormatNameWidth, ' ');
        st.editor.edit(5, 46, name);
        // A blank description is refused with a beep and the question starts again.
        if (!IsBlank(name)) break;
        st.console.beep();
    }
    s.locate(6, 1);
    s.printLine(" Saving the format");
    // The new format is added after the last record, so existing numbers never change.
    const int number = file.count() + 1;
    s.print(" Report number " + std::to_string(number));
    st.console.pause(1000);
    if (const Status written = file.write(number, SavedFormat::make(name, format, lengths)); !written)
        s.timedMessage(kRows, 1, " The format was not saved: " + written.reason() + " ", st.colours().reversed(),
                       kMessageMs);
    file.close();
}

}  // namespace kw
