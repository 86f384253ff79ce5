#include "common/settings/options_screens.h"

#include "common/console/field_editor.h"
#include "common/console/output_channel.h"
#include "common/console/screen.h"
#include "common/console/display.h"
#include "common/names_dates/fixed_text.h"
#include "common/settings/printer_codes.h"
#include "platform/console.h"
#include "platform/host.h"

namespace kw {

namespace {

// Light grey on black, so that a bad colour choice cannot make the options
// screens themselves unreadable.
constexpr Colours kScreenColours{7, 0, 7};
constexpr std::uint8_t kMessageAttr = attr(15, 0);
constexpr int kKeyColumn = 78;
// A line-drawing character is shown after its 3-digit code, one blank apart.
constexpr int kLineCharGap = 4;

bool IsLineChar(const OptionRecord& f) {
    return f.isNumber() && f.record >= static_cast<int>(Setting::HorizontalChar) &&
           f.record <= static_cast<int>(Setting::HorizontalDownChar);
}

TextSetting SlotOf(const OptionRecord& f) { return static_cast<TextSetting>(f.textSlot()); }

// A field's value as its screen field holds it: numbers left-aligned.
std::string Shown(const Options& o, const OptionRecord& f) {
    if (!f.isNumber()) return o.text(SlotOf(f));
    std::string s = std::to_string(o.number(f.record));
    s.resize(static_cast<std::size_t>(f.width), ' ');
    return s;
}

void ShowField(Page& page, const Options& o, const OptionRecord& f, std::uint8_t attribute) {
    page.put(f.row, f.column, Shown(o, f), attribute);
    if (IsLineChar(f))
        page.at(f.row, f.column + kLineCharGap) = Cell{static_cast<std::uint8_t>(o.number(f.record)), attribute};
}

// Texts are taken as typed; a number must lie in its accepted range.
bool Store(Options& o, const OptionRecord& f, const std::string& text) {
    if (!f.isNumber()) {
        o.setText(SlotOf(f), text);
        return true;
    }
    const int value = LenientNumber(text);
    if (!f.accepts(value)) return false;
    o.setNumber(f.record, value);
    return true;
}

void RunPrinterTest(Console& console, const Host& host, const Options& work) {
    auto port = OpenPrinterChannel(host, work.printerPort());
    Status printed = PrinterTest(work, *port);
    printed.update(port->close());
    if (!printed) Screen(console).timedMessage(24, 1, " " + printed.reason() + " ", kMessageAttr, 3000);
}

// One options screen: the key field and the fields form a ring; F1 in any
// of them ends the screen.
void RunScreen(int screen, Console& console, Display& display, FieldEditor& editor, const Host& host,
               Options& work) {
    display.drawImage(screen == 1 ? ImageId::Options1 : ImageId::Options2);
    const auto fields = ScreenFields(screen);
    Page& page = console.page();
    for (const auto* f : fields) ShowField(page, work, *f, editor.colours.dataText());

    const int keyRow = screen == 1 ? 24 : 25;
    const int ring = static_cast<int>(fields.size()) + 1;  // place 0 is the key field
    int at = 0;
    for (;;) {
        int exit = kExitEnter;
        if (at == 0) {
            std::string key = " ";
            exit = editor.edit(keyRow, kKeyColumn, key);
            page.put(keyRow, kKeyColumn, " ", kGreyOnBlack);
            if (screen == 2 && (key == "T" || key == "t")) {
                RunPrinterTest(console, host, work);
                continue;
            }
        } else {
            const OptionRecord& f = *fields[static_cast<std::size_t>(at - 1)];
            std::string text = Shown(work, f);
            exit = editor.edit(f.row, f.column, text);
            if (!Store(work, f, text)) {
                console.beep();
                continue;
            }
            ShowField(page, work, f, editor.colours.dataText());
        }
        if (exit == kExitDone) return;
        if (exit == kExitEnter || exit == kExitNext)
            at = (at + 1) % ring;
        else if (exit == kExitPrevious)
            at = (at + ring - 1) % ring;
    }
}

}  // namespace

Status OptionsScreens(Console& console, Display& display, FieldEditor& editor, const Host& host, Options& options,
                    const std::string& optionsPath) {
    // The colours being chosen take effect only when the screens are left.
    Options work = options;
    editor.colours = kScreenColours;
    RunScreen(1, console, display, editor, host, work);
    if (work.printerPort() == 0) work.setNumber(Setting::PrinterPort, 1);
    RunScreen(2, console, display, editor, host, work);

    options = work;
    editor.colours = Colours{options.formColour(), options.backgroundColour(), options.dataColour()};
    display.installProgramPalette(options.formColour(), options.backgroundColour(), options.dataColour());
    Status saved = SaveOptions(options, optionsPath);
    if (!saved)
        Screen(console).timedMessage(25, 1, " The options file " + optionsPath + " could not be written ",
                                     kMessageAttr, 3000);
    ApplyCapsLock(options, console);
    return saved;
}

OptionsResult CreateOptionsFile(Console& console, Display& display, FieldEditor& editor,
                                const std::string& optionsPath) {
    bool colour = false;
    if (!console.monochrome()) {
        Screen screen(console);
        screen.at(24, 5, "If you have a color monitor, type C then enter, if not just push enter. ", kGreyOnBlack);
        // The whole typed line is the answer: only "C" alone means colour.
        const std::string answer = screen.readLine();
        colour = answer == "C" || answer == "c";
    }
    display.showImage(ImageId::NewOptions, true, Display::Transition::ExplodingBox, 240);

    std::string path(42, ' ');
    editor.edit(23, 38, path);
    Options options = NewOptions(colour, path);
    // Writing the whole file over any old one leaves exactly the new file.
    if (Status saved = SaveOptions(options, optionsPath); !saved) {
        Screen(console).timedMessage(25, 1, " The options file " + optionsPath + " could not be written ",
                                     kMessageAttr, 3000);
        return {saved, {}};
    }
    return {{}, options};
}

}  // namespace kw
