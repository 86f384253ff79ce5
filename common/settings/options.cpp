/*
 * Holds the program settings and converts them to and from the 1,122 bytes of their file. One
 * constant table, built by small helper constructors, gives each record's region, number, label,
 * defaults, limits and screen place. Options() and NewOptions take their defaults from it,
 * OptionsFileImage writes each record at the offset its region's record length gives, and
 * OptionsFromImage reads each value six bytes into its record. LoadOptions and SaveOptions wrap
 * the image in file access, and ScreenFields orders the on-screen records.
 */
#include "common/settings/options.h"

#include <algorithm>
#include <stdexcept>

#include "common/database/record_ref.h"
#include "platform/console.h"
#include "platform/record_file.h"

namespace kw {

namespace {

constexpr OptionRecord Number(int record, std::string_view label, int def, int low, int high, Align align,
                              int width, int screen, int row, int column) {
    return {OptionRegion::Numbers, record, label, def, def, {}, low, high, align, width, screen, row, column};
}
// A colour: 0 to 15, two characters at column 35 of screen 1.
constexpr OptionRecord Colour(int record, std::string_view label, int colourDef, int monoDef, int row) {
    return {OptionRegion::Numbers, record, label, colourDef, monoDef, {}, 0, 15, Align::Right, 2, 1, row, 35};
}
// One-digit numbers on screen 1 stand at column 35, on screen 2 at 36.
constexpr OptionRecord Digit(int record, std::string_view label, int def, int low, int high, int screen, int row) {
    // Example: Digit(35, "Pause", 0, 0, 1, 2, 11) stands on screen 2, row 11, column 36.
    return Number(record, label, def, low, high, Align::Right, 1, screen, row, screen == 1 ? 35 : 36);
}
// Position `index` (0 to 6) of a printer code sequence on screen 2.
constexpr OptionRecord Code(int record, std::string_view label, int def, int row, int index) {
    // The seven codes of a sequence stand six columns apart: index 0 at column 36, index 6 at
    // column 72.
    return Number(record, label, def, 0, 999, Align::Left, 3, 2, row, 36 + 6 * index);
}
// A line-drawing character of the tree chart.
constexpr OptionRecord LineChar(int record, std::string_view label, int def, int row) {
    return Number(record, label, def, 1, 255, Align::Left, 3, 2, row, 36);
}
// Kept in the file but not on the screens: nothing is accepted there.
constexpr OptionRecord Hidden(int record, std::string_view label, int def) {
    // Low 1 is above high 0, so accepts() is false for every value; screen 0 keeps the record out
    // of ScreenFields.
    return Number(record, label, def, 1, 0, Align::Right, 3, 0, 0, 0);
}
constexpr OptionRecord Text(OptionRegion region, int record, std::string_view label, std::string_view def,
                            int width, int screen, int row, int column) {
    return {region, record, label, 0, 0, def, 0, 0, Align::Left, width, screen, row, column};
}
constexpr OptionRecord Label(int record, std::string_view label, std::string_view def, int width, int row,
                             int column) {
    return Text(OptionRegion::Labels, record, label, def, width, 1, row, column);
}
constexpr OptionRecord String(int record, std::string_view label, int screen, int row) {
    return Text(OptionRegion::Strings, record, label, {}, 42, screen, row, 36);
}
// Records written blank and never read.
constexpr OptionRecord Unused(OptionRegion region, int record) {
    // With width 0, Fit keeps nothing, so the slot holds an empty text and the value is written as
    // blanks.
    return Text(region, record, "Othr ", {}, 0, 0, 0, 0);
}

// Number records index a 54-entry array by record number, and records 1 to 54 each appear once
// here. Label and string records reach the text slots through textSlot().
constexpr std::array<OptionRecord, 68> kTable{{
    Colour(1, "FormF", 3, 7, 3),
    Colour(2, "FormB", 1, 0, 5),
    Colour(3, "DataF", 7, 15, 4),
    Number(4, "Date ", 1, 0, 9, Align::Right, 2, 1, 6, 35),
    Hidden(5, "Clock", 0),
    Code(6, "Comp1", 15, 12, 0),
    Code(7, "Comp2", 0, 12, 1),
    Code(8, "Comp3", 0, 12, 2),
    Code(9, "Comp4", 0, 12, 3),
    Code(10, "Comp5", 0, 12, 4),
    Code(11, "Comp6", 0, 12, 5),
    Code(12, "Comp7", 0, 12, 6),
    Code(13, "Reg1 ", 18, 13, 0),
    Code(14, "Reg2 ", 0, 13, 1),
    Code(15, "Reg3 ", 0, 13, 2),
    Code(16, "Reg4 ", 0, 13, 3),
    Code(17, "Reg5 ", 0, 13, 4),
    Code(18, "Reg6 ", 0, 13, 5),
    Code(19, "Reg7 ", 0, 13, 6),
    Code(20, "Bold1", 27, 14, 0),
    Code(21, "Bold2", 69, 14, 1),
    Code(22, "Bold3", 0, 14, 2),
    Code(23, "Bold4", 0, 14, 3),
    Code(24, "Bold5", 0, 14, 4),
    Code(25, "Bold6", 0, 14, 5),
    Code(26, "Bold7", 0, 14, 6),
    Code(27, "Boff1", 27, 15, 0),
    Code(28, "Boff2", 70, 15, 1),
    Code(29, "Boff3", 0, 15, 2),
    Code(30, "Boff4", 0, 15, 3),
    Code(31, "Boff5", 0, 15, 4),
    Code(32, "Boff6", 0, 15, 5),
    Code(33, "Boff7", 0, 15, 6),
    Number(34, "Grfsp", 18, 0, 99, Align::Right, 2, 2, 19, 36),
    Digit(35, "Pause", 0, 0, 1, 2, 11),
    Hidden(36, "Caplk", 0),
    Digit(37, "Bo/cm", 0, 0, 1, 2, 16),
    Digit(38, "Bcksp", 0, 0, 1, 2, 17),
    Digit(39, "CRw/o", 1, 0, 1, 2, 18),
    Digit(40, "CR&LF", 0, 0, 3, 2, 20),
    LineChar(41, "Horz ", 196, 4),
    LineChar(42, "Vert", 179, 3),
    LineChar(43, "Cor.", 192, 5),
    LineChar(44, "Right", 195, 6),
    LineChar(45, "Down", 194, 7),
    Digit(46, "ShoGN", 1, 0, 1, 2, 8),
    Digit(47, "LPT  ", 1, 1, 2, 2, 9),
    Digit(48, "HEAD ", 1, 0, 9, 2, 10),
    Digit(49, "CHECK", 1, 0, 1, 1, 14),
    Digit(50, "Efcts", 1, 0, 1, 1, 15),
    Digit(51, "Outpt", 1, 1, 2, 1, 16),
    Digit(52, "Month", 1, 0, 4, 1, 7),
    Digit(53, "Enter", 0, 0, 1, 1, 17),
    Hidden(54, "NUMBR", 35),
    Label(28, "Othr1", "Baptized:", 9, 8, 36),
    Label(29, "Othr2", "  Buried:", 9, 9, 36),
    Label(30, "Othr3", "   Other:", 9, 10, 36),
    Label(31, "Othr4", "     Ref:", 9, 11, 36),
    Label(32, "Othr5", "Occupation:", 11, 12, 34),
    Label(33, "OthrM", "   Other:", 9, 13, 36),
    Unused(OptionRegion::Labels, 34),
    Unused(OptionRegion::Labels, 35),
    Unused(OptionRegion::Labels, 36),
    String(13, "PathF", 1, 18),
    String(14, "Init1", 2, 21),
    String(15, "Init2", 2, 22),
    String(16, "Init3", 2, 23),
    Unused(OptionRegion::Strings, 17),
}};

// How each region lays out its records: label 5, "=", the value in
// valueWidth characters, filler blanks, CR LF.
struct RegionLayout {
    int recordLength;
    int valueWidth;
};
// Label, "=", value, filler and CR LF add up to the record length: numbers 5+1+3+0+2 = 11, labels
// 5+1+11+3+2 = 22, strings 5+1+42+16+2 = 66.
constexpr RegionLayout Layout(OptionRegion region) {
    switch (region) {
        case OptionRegion::Numbers: return {11, 3};
        case OptionRegion::Labels: return {22, 11};
        case OptionRegion::Strings: return {66, 42};
    }
    return {0, 0};
}

std::size_t RecordOffset(const OptionRecord& r) {
    // Because record numbers restart per region, the record lengths place each region right after
    // the one before: label record 28 starts at 27 × 22 = 594, string record 13 at 12 × 66 = 792.
    return static_cast<std::size_t>((r.record - 1) * Layout(r.region).recordLength);
}

std::string Fit(std::string_view text, std::size_t width) {
    // Cuts to width or pads with blanks, so the result always has exactly width characters.
    std::string out(text.substr(0, std::min(text.size(), width)));
    out.resize(width, ' ');
    return out;
}

// A number in the 3 characters of its record. Values come from 3-character
// fields, so they fit; anything longer is cut rather than spill into CR LF.
std::string NumberField(int value, Align align) {
    // 7 gives "7  " left-aligned and "  7" right-aligned; -12 gives "-12"; 1000 is cut to "100".
    std::string digits = std::to_string(value).substr(0, 3);
    std::string pad(3 - digits.size(), ' ');
    return align == Align::Left ? digits + pad : pad + digits;
}

}  // namespace

std::span<const OptionRecord> OptionsTable() { return kTable; }

const OptionRecord& OptionRecordFor(Setting s) {
    for (const auto& r : kTable)
        if (r.isNumber() && r.record == static_cast<int>(s)) return r;
    throw std::logic_error("no options record for a setting");
}

const OptionRecord& OptionRecordFor(TextSetting t) {
    for (const auto& r : kTable)
        if (!r.isNumber() && r.textSlot() == static_cast<int>(t)) return r;
    throw std::logic_error("no options record for a text setting");
}

std::vector<const OptionRecord*> ScreenFields(int screen) {
    std::vector<const OptionRecord*> fields;
    for (const auto& r : kTable)
        if (r.screen == screen) fields.push_back(&r);
    // Row first, then column: on screen 2, row 12, the seven Comp codes come in index order,
    // columns 36 to 72.
    std::sort(fields.begin(), fields.end(), [](const OptionRecord* a, const OptionRecord* b) {
        return a->row != b->row ? a->row < b->row : a->column < b->column;
    });
    return fields;
}

Options::Options() {
    for (const auto& r : kTable) {
        // Numbers take the colour-display default; setText cuts or pads each text to its record
        // width, so the Unused slots end up empty.
        if (r.isNumber())
            setNumber(r.record, r.colourDefault);
        else
            setText(static_cast<TextSetting>(r.textSlot()), r.defaultText);
    }
}

void Options::setText(TextSetting t, std::string_view value) {
    // at() throws for a slot outside 0 to 13; the width comes from the slot's table record.
    texts_.at(static_cast<std::size_t>(t)) = Fit(value, static_cast<std::size_t>(OptionRecordFor(t).width));
}

void Options::setColours(int form, int background, int data) {
    setNumber(Setting::FormColour, form);
    setNumber(Setting::BackgroundColour, background);
    setNumber(Setting::DataColour, data);
}

CodeSequence Options::codes(PrintStyle style) const {
    int first = 0;
    switch (style) {
        case PrintStyle::Regular: first = static_cast<int>(Setting::Regular1); break;
        case PrintStyle::Compressed: first = static_cast<int>(Setting::Compressed1); break;
        case PrintStyle::BoldOn: first = static_cast<int>(Setting::BoldOn1); break;
        case PrintStyle::BoldOff: first = static_cast<int>(Setting::BoldOff1); break;
    }
    CodeSequence out{};
    // Each style's seven codes are consecutive records: Regular reads records 13 to 19.
    for (int i = 0; i < 7; ++i) out[static_cast<std::size_t>(i)] = number(first + i);
    return out;
}

const std::string& Options::printerString(int n) const {
    // n = 1 reads slot 10, string record 14.
    return text(static_cast<TextSetting>(static_cast<int>(TextSetting::PrinterString1) + n - 1));
}

Options NewOptions(bool colourDisplay, std::string_view dataPath) {
    Options o;
    for (const auto& r : kTable)
        if (r.isNumber()) o.setNumber(r.record, colourDisplay ? r.colourDefault : r.monoDefault);
    o.setDataPath(dataPath);
    return o;
}

std::string OptionsFileImage(const Options& options) {
    // Every byte gets overwritten, because the table covers each record of all three regions:
    // numbers fill bytes 0 to 593, labels 594 to 791, strings 792 to 1121.
    std::string image(kOptionsFileSize, ' ');
    for (const auto& r : kTable) {
        const RegionLayout layout = Layout(r.region);
        std::string value = r.isNumber()
                                ? NumberField(options.number(r.record), r.align)
                                : Fit(options.text(static_cast<TextSetting>(r.textSlot())),
                                      static_cast<std::size_t>(layout.valueWidth));
        std::string record = Fit(r.label, 5) + "=" + value;
        // Pads to the record length less the two bytes of CR LF; a number record such as "Date =
        // 1" is already those 9 bytes.
        record.resize(static_cast<std::size_t>(layout.recordLength - 2), ' ');
        record += "\r\n";
        image.replace(RecordOffset(r), record.size(), record);
    }
    return image;
}

Options OptionsFromImage(std::string_view bytes) {
    // Pads a short image with blanks and cuts a long one, so every substr below stays within the
    // 1,122 bytes.
    std::string image = Fit(bytes, kOptionsFileSize);
    Options o;
    for (const auto& r : kTable) {
        const std::size_t at = RecordOffset(r) + 6;
        if (r.isNumber()) {
            // Only the three value bytes are passed, so filler and CR LF never reach
            // LenientNumber.
            int value = LenientNumber(std::string_view(image).substr(at, 3));
            // An old file may hold 0 here; a code number still needs its "#".
            if (r.record == static_cast<int>(Setting::NumberSign) && value == 0) value = 35;
            o.setNumber(r.record, value);
        } else {
            // setText fits the text read to the record width; at most 42 bytes are read, all
            // before the record's CR LF.
            o.setText(static_cast<TextSetting>(r.textSlot()), image.substr(at, static_cast<std::size_t>(r.width)));
        }
    }
    // Files written with zero bytes in the printer strings: treat them as unset.
    if (image[RecordOffset(OptionRecordFor(TextSetting::PrinterString1)) + 6] == '\0')
        for (auto t : {TextSetting::PrinterString1, TextSetting::PrinterString2, TextSetting::PrinterString3})
            o.setText(t, {});
    return o;
}

std::optional<Options> LoadOptions(const std::string& hostPath) {
    RecordFile file;
    // A file of any other length gives no options, even when it opens.
    if (!file.open(hostPath, RecordFile::Mode::ReadOnly) || file.size() != kOptionsFileSize) return std::nullopt;
    return OptionsFromImage(file.read(0, kOptionsFileSize));
}

Status SaveOptions(const Options& options, const std::string& hostPath) {
    RecordFile file;
    // Truncating drops whatever a longer old file held beyond the three regions.
    Status status = file.open(hostPath);
    // Each step runs only if the one before succeeded, and the first failing Status is returned.
    if (status) status = file.write(0, OptionsFileImage(options));
    if (status) status = file.truncate(kOptionsFileSize);
    if (status) status = file.sync();
    return status;
}

void ApplyCapsLock(const Options& options, Console& console) {
    // Only switches Caps Lock on; any other value leaves the console as it was.
    if (options.capsLockOnLoad()) console.capsLock = true;
}

bool ColoursValid(int form, int background, int data) {
    // Form 3, background 1 and data 7 pass every test; form 9 with background 1 fails, since 9 is
    // 1 + 8.
    return background != form && background != data && form != background + 8 && data != background + 8 &&
           background != form + 8 && background != data + 8;
}

}  // namespace kw
