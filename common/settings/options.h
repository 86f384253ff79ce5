#pragma once
// The settings of both programs and their file, FOPTIONS.DT4, kept in the
// program directory.
//
// The file is exactly 1,122 bytes in three regions of fixed-length records,
// each "label=value", blank filler and CR LF; every region is addressed by
// its own record length, so record numbers restart per region:
//   numbers  bytes    0-593  11-byte records  1 to 54
//   labels   bytes  594-791  22-byte records 28 to 36
//   strings  bytes 792-1121  66-byte records 13 to 17
// One table (OptionsTable) describes every record; loading, saving and the
// options screens' field lists are all driven by it.
#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/status.h"

namespace kw {

class Console;

constexpr std::size_t kOptionsFileSize = 1122;

enum class OptionRegion { Numbers, Labels, Strings };
enum class Align { Left, Right };

// Number records by their record number.
enum class Setting {
    FormColour = 1,
    BackgroundColour = 2,
    DataColour = 3,
    DateFormat = 4,
    Clock = 5,  // kept and rewritten; nothing uses it
    Compressed1 = 6,
    Regular1 = 13,
    BoldOn1 = 20,
    BoldOff1 = 27,
    GraphicsSpacing = 34,
    PauseAfterPage = 35,
    CapsLockOnLoad = 36,
    BoldWhileCompressed = 37,
    CanBackspace = 38,
    CrWithoutLf = 39,
    LineEnd = 40,
    HorizontalChar = 41,
    VerticalChar = 42,
    CornerChar = 43,
    VerticalRightChar = 44,
    HorizontalDownChar = 45,
    GenerationBar = 46,
    PrinterPort = 47,
    HeadingDateFormat = 48,
    CheckField = 49,
    ScreenEffects = 50,
    OutputBegins = 51,
    Months = 52,
    OneCharNeedsEnter = 53,
    NumberSign = 54,
};

// Text records, numbered as slots: label records 28 to 36 are slots 0 to 8,
// string records 13 to 17 are slots 9 to 13.
enum class TextSetting {
    BaptizedLabel = 0,
    BuriedLabel = 1,
    OtherLabel = 2,
    RefLabel = 3,
    OccupationLabel = 4,
    MarriageOtherLabel = 5,
    DataPath = 9,
    PrinterString1 = 10,
    PrinterString2 = 11,
    PrinterString3 = 12,
};
constexpr int kTextSlots = 14;

// The four printer code sequences, numbered as reports ask for them.
enum class PrintStyle { Regular = 1, Compressed = 2, BoldOn = 3, BoldOff = 4 };
using CodeSequence = std::array<int, 7>;

// One record of the options file. Numbers use the number columns, texts the
// text columns; a screen of 0 means the record is not on the options screens.
struct OptionRecord {
    OptionRegion region;
    int record;
    std::string_view label;
    int colourDefault;  // numbers: default on a colour display
    int monoDefault;    // numbers: default on a monochrome display
    std::string_view defaultText;
    int low, high;  // numbers: accepted on the screens
    Align align;
    int width;  // numbers: characters typed on screen; texts: characters kept
    int screen, row, column;

    constexpr bool isNumber() const { return region == OptionRegion::Numbers; }
    constexpr bool accepts(int value) const { return value >= low && value <= high; }
    constexpr int textSlot() const { return region == OptionRegion::Labels ? record - 28 : 9 + record - 13; }
};

std::span<const OptionRecord> OptionsTable();
const OptionRecord& OptionRecordFor(Setting s);
const OptionRecord& OptionRecordFor(TextSetting t);
// The editable fields of options screen 1 or 2, in the order Tab visits them.
std::vector<const OptionRecord*> ScreenFields(int screen);

class Options {
public:
    // Every record at its default for a colour display; the data path blank.
    Options();

    int number(int record) const { return numbers_.at(static_cast<std::size_t>(record - 1)); }
    void setNumber(int record, int value) { numbers_.at(static_cast<std::size_t>(record - 1)) = value; }
    int number(Setting s) const { return number(static_cast<int>(s)); }
    void setNumber(Setting s, int value) { setNumber(static_cast<int>(s), value); }
    bool yes(Setting s) const { return number(s) == 1; }
    // Texts are always exactly as wide as their record keeps (blank-filled).
    const std::string& text(TextSetting t) const { return texts_.at(static_cast<std::size_t>(t)); }
    void setText(TextSetting t, std::string_view value);

    int formColour() const { return number(Setting::FormColour); }
    int backgroundColour() const { return number(Setting::BackgroundColour); }
    int dataColour() const { return number(Setting::DataColour); }
    void setColours(int form, int background, int data);
    int dateFormat() const { return number(Setting::DateFormat); }
    int clock() const { return number(Setting::Clock); }
    CodeSequence codes(PrintStyle style) const;
    int graphicsSpacing() const { return number(Setting::GraphicsSpacing); }
    // The yes-no settings: yes is 1, anything else no.
    bool pauseAfterPage() const { return yes(Setting::PauseAfterPage); }
    bool capsLockOnLoad() const { return yes(Setting::CapsLockOnLoad); }
    bool boldWhileCompressed() const { return yes(Setting::BoldWhileCompressed); }
    bool canBackspace() const { return yes(Setting::CanBackspace); }
    bool crWithoutLf() const { return yes(Setting::CrWithoutLf); }
    int lineEnd() const { return number(Setting::LineEnd); }  // 0 CR LF, 1 LF CR, 2 CR, 3 LF
    int horizontalChar() const { return number(Setting::HorizontalChar); }
    int verticalChar() const { return number(Setting::VerticalChar); }
    int cornerChar() const { return number(Setting::CornerChar); }
    int verticalRightChar() const { return number(Setting::VerticalRightChar); }
    int horizontalDownChar() const { return number(Setting::HorizontalDownChar); }
    bool generationBar() const { return yes(Setting::GenerationBar); }  // printed
    int printerPort() const { return number(Setting::PrinterPort); }      // 2 = LPT2, else LPT1
    int headingDateFormat() const { return number(Setting::HeadingDateFormat); }
    bool checkField() const { return yes(Setting::CheckField); }  // used
    bool screenEffects() const { return yes(Setting::ScreenEffects); }
    int outputBegins() const { return number(Setting::OutputBegins); }    // 1 printer, 2 screen
    int months() const { return number(Setting::Months); }                // 0 = capitals
    bool oneCharNeedsEnter() const { return yes(Setting::OneCharNeedsEnter); }
    int numberSign() const { return number(Setting::NumberSign); }  // character before code numbers

    const std::string& baptizedLabel() const { return text(TextSetting::BaptizedLabel); }
    const std::string& buriedLabel() const { return text(TextSetting::BuriedLabel); }
    const std::string& otherLabel() const { return text(TextSetting::OtherLabel); }
    const std::string& refLabel() const { return text(TextSetting::RefLabel); }
    const std::string& occupationLabel() const { return text(TextSetting::OccupationLabel); }
    const std::string& marriageOtherLabel() const { return text(TextSetting::MarriageOtherLabel); }
    const std::string& dataPath() const { return text(TextSetting::DataPath); }
    void setDataPath(std::string_view path) { setText(TextSetting::DataPath, path); }
    // Printer strings 1 to 3.
    const std::string& printerString(int n) const;

    friend bool operator==(const Options&, const Options&) = default;

private:
    std::array<int, 54> numbers_{};
    std::array<std::string, kTextSlots> texts_;
};

// The options of a new file: the table's defaults, the colours of a colour
// display (3, 1, 7) or of a monochrome one (7, 0, 15), and the typed data path.
Options NewOptions(bool colourDisplay, std::string_view dataPath);

// The 1,122 bytes of the file for these options.
std::string OptionsFileImage(const Options& options);
// The options a file image holds; bytes missing at the end read as blanks.
Options OptionsFromImage(std::string_view image);

// Reads the options file. Empty when it cannot be read or is not exactly
// 1,122 bytes long: such a file is to be created anew.
std::optional<Options> LoadOptions(const std::string& hostPath);
// Writes the whole file, leaving it exactly 1,122 bytes.
Status SaveOptions(const Options& options, const std::string& hostPath);
// After loading or saving: "Caplk" 1 switches Caps Lock on.
void ApplyCapsLock(const Options& options, Console& console);

// The three user colours are unusable when the background equals the form
// or data colour, or differs from either by exactly 8 (the same hue, one bright).
bool ColoursValid(int form, int background, int data);

}  // namespace kw
