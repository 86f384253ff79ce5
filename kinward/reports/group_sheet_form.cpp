/*
 * Runs the group sheet options form for the current output device. SheetOptionsForm shows every
 * field, then edits them in kFields order: moving back on kExitPrevious, stopping on kExitDone,
 * and stopping to save on kExitF5. Edits go straight into the shared st.printParameters. The page
 * length goes into the device's slot only when the form ends, and PARAMETR.DTA is written only
 * after F5. A '#' in the page-numbers field also asks for the first page number.
 */
#include "kinward/reports/group_sheet_form.h"

#include <algorithm>
#include <cctype>

#include "common/console/prompt_line.h"
#include "common/names_dates/fixed_text.h"
#include "common/reports/person_lines.h"

namespace kw {

namespace {

constexpr int kValueColumn = 67;
constexpr int kPageLengthRow = 11;
constexpr int kPageNumberRow = 22;
// editField keeps a typed length of at least this, while RunLinesPerPage uses a stored one only
// above it: a typed 10 is saved, but the next run starts from the device default.
constexpr int kFewestLines = 10;
constexpr int kLeftMarginElement = 14;
constexpr int kTopMarginElement = 15;
constexpr int kPageNumbersElement = 10;

// The form's fields in the order they are edited: the element each one
// holds (0 for the page length) and its row.
struct FormField {
    int element;
    int row;
};
// Element 13 is edited last, after the margins 14 and 15, though it sits on row 17; element 9 has
// no field.
constexpr FormField kFields[] = {
    {1, 3},  {2, 4},   {3, 5},   {4, 6},   {5, 7},   {6, 8},   {7, 9},  {8, 10},
    {0, 11}, {10, 12}, {11, 13}, {12, 14}, {14, 15}, {15, 16}, {13, 17},
};
constexpr int kFieldCount = static_cast<int>(std::size(kFields));

// All disk kinds share one word; a value outside the switch falls back to " Print ".
std::string_view deviceWord(DeviceKind device) {
    switch (device) {
        case DeviceKind::Display: return "Display";
        case DeviceKind::Printer: return " Print ";
        case DeviceKind::DiskWithCodes:
        case DeviceKind::DiskWithoutCodes:
        case DeviceKind::DiskWithTabs: return " Disk ";
    }
    return " Print ";
}

// A margin that reads as 0 (a blank included) is shown and kept as "0".
void normaliseMargin(PrintParameters& p, int element) {
    // One character read leniently, so a blank or '0' both end as '0'.
    if (LenientNumber(std::string(1, p.element(element))) == 0) p.setElement(element, '0');
}

class SheetOptionsForm {
public:
    explicit SheetOptionsForm(const KinwardReportContext& st)
        : st_(st), p_(st.printParameters), device_(st.output.kind()) {
        // The form starts from the stored length, or the device default when none above 10 is
        // stored.
        result_.linesPerPage = RunLinesPerPage(p_, device_);
    }
    SheetFormResult run();

private:
    void showValue(const FormField& f) {
        if (f.element == 0) {
            std::string shown = PrintedNumber(result_.linesPerPage);
            // Padding to six blanks over a longer earlier value, e.g. "60" shown after "120".
            shown.resize(6, ' ');
            st_.screen.at(kPageLengthRow, 65, shown, st_.colours().dataText());
        } else {
            st_.screen.at(f.row, kValueColumn, std::string(1, p_.element(f.element)), st_.colours().dataText());
        }
    }
    int editField(const FormField& f);
    void askFirstPage();
    void save();

    const KinwardReportContext& st_;
    PrintParameters& p_;
    DeviceKind device_;
    SheetFormResult result_;
};

int SheetOptionsForm::editField(const FormField& f) {
    if (f.element == 0) {
        std::string text = std::to_string(result_.linesPerPage);
        text.resize(4, ' ');
        const int code = st_.editor.edit(kPageLengthRow, 66, text);
        // Too short a page would never hold a family: the previous length stays.
        if (const int lines = LenientNumber(text); lines >= kFewestLines) result_.linesPerPage = lines;
        showValue(f);
        return code;
    }
    std::string text(1, p_.element(f.element));
    const int code = st_.editor.edit(f.row, kValueColumn, text);
    // Stored in upper case, so a typed 'y' is kept as 'Y'.
    p_.setElement(f.element, static_cast<char>(std::toupper(static_cast<unsigned char>(text[0]))));
    if (f.element == kLeftMarginElement || f.element == kTopMarginElement) normaliseMargin(p_, f.element);
    // '#' asks for the first page unless the user left the field backwards; anything but '#' or
    // 'N' becomes 'Y'.
    if (f.element == kPageNumbersElement) {
        if (p_.element(f.element) == '#') {
            if (code != kExitPrevious) askFirstPage();
        } else if (p_.element(f.element) != 'N') {
            p_.setElement(f.element, 'Y');
        }
    }
    showValue(f);
    return code;
}

void SheetOptionsForm::askFirstPage() {
    const std::uint8_t form = st_.colours().formText();
    st_.screen.at(kPageNumberRow, 2, "Start numbering with what page number?  1 - 9999  ", form);
    std::string text = std::to_string(result_.firstPage);
    text.resize(4, ' ');
    st_.editor.edit(kPageNumberRow, 53, text);
    // A blank or 0 becomes 1 and 12345 becomes 9999.
    result_.firstPage = std::clamp(LenientNumber(text), 1, 9999);
    st_.screen.blankRow(kPageNumberRow, form);
}

void SheetOptionsForm::save() {
    st_.screen.at(kPageNumberRow, 4, " SAVING OPTIONS" + std::string(20, ' '), st_.colours().formText());
    st_.console.pause(1000);
    if (const Status saved = p_.save(st_.dataFile("PARAMETR.DTA")); !saved)
        PromptLine(st_.screen, st_.editor, st_.colours().reversed()).refuse(" " + saved.reason() + " ", 3000);
}

SheetFormResult SheetOptionsForm::run() {
    // Margins are normalised before they are first shown, not only after an edit.
    normaliseMargin(p_, kLeftMarginElement);
    normaliseMargin(p_, kTopMarginElement);
    st_.display.drawImage(ImageId::GroupSheetOptions);
    st_.screen.at(2, 38, deviceWord(device_), st_.colours().formText());
    for (const FormField& f : kFields) showValue(f);
    bool saving = false;
    for (int i = 0; i < kFieldCount;) {
        const int code = editField(kFields[i]);
        if (code == kExitPrevious) {
            // Going back from the first field edits it again rather than leaving the form.
            i = std::max(0, i - 1);
            continue;
        }
        if (code == kExitDone) break;
        if (code == kExitF5) {
            saving = true;
            break;
        }
        ++i;
    }
    // The length reaches the parameters on every exit; only writing the file depends on F5.
    p_.pageLength(device_) = result_.linesPerPage;
    if (saving) save();
    return result_;
}

}  // namespace

int RunLinesPerPage(const PrintParameters& parameters, DeviceKind device) {
    const int stored = parameters.pageLength(device);
    // E.g. a stored 0 on the printer gives 60, and a stored 66 is used as it is.
    if (stored > kFewestLines) return stored;
    switch (device) {
        case DeviceKind::Display: return 21;
        case DeviceKind::DiskWithoutCodes:
        case DeviceKind::DiskWithTabs: return PrintParameters::kNoPaging;
        case DeviceKind::Printer:
        case DeviceKind::DiskWithCodes: return 60;
    }
    return 60;
}

SheetFormResult EditSheetOptions(const KinwardReportContext& st) { return SheetOptionsForm(st).run(); }

}  // namespace kw
