// The built-in images: geometry, and the texts the programs rely on at
// their rows and columns.
#include <gtest/gtest.h>

#include <string>

#include "common/console/display.h"
#include "platform/cp437.h"
#include "platform/headless_console.h"

using namespace kw;

namespace {

// The image drawn at its default place with its own colours.
Page drawn(ImageId id) {
    // A new console for each call, so nothing from an earlier image or palette shows through; the
    // page is returned as a copy.
    HeadlessConsole console;
    Display display(console);
    display.drawImage(id);
    return console.page();
}

// Texts are written here as UTF-8; the page holds code page 437.
std::string cp(const char* utf8) { return cp437::FromUtf8(utf8); }

}  // namespace

TEST(StoredImages, EveryImageDecodesToWidthTimesHeightCells) {
    struct Case {
        ImageId id;
        bool palette;
        int row, column, width, height;
    };
    const Case cases[] = {
        {ImageId::Title, false, 1, 1, 80, 25},     {ImageId::Closing, false, 1, 1, 80, 25},
        {ImageId::MainMenu, true, 1, 1, 80, 25},   {ImageId::AddFamily, true, 1, 1, 80, 25},
        {ImageId::Modify, true, 1, 1, 80, 25},     {ImageId::Help, true, 1, 1, 80, 25},
        {ImageId::FirstRun, false, 1, 1, 80, 25},  {ImageId::NewOptions, false, 1, 1, 80, 25},
        {ImageId::CharacterChart, true, 1, 3, 29, 23},
        {ImageId::Options1, false, 1, 1, 80, 25},  {ImageId::Options2, false, 1, 1, 80, 25},
        {ImageId::ReportTitle, false, 1, 1, 80, 25}, {ImageId::ReportMenu, true, 1, 1, 80, 25},
        {ImageId::ReportClosing, false, 1, 1, 80, 25},
        {ImageId::CustomDesign, true, 1, 1, 80, 25}, {ImageId::WordSearch, true, 1, 1, 80, 25},
        {ImageId::AncestorDisplay, true, 1, 1, 80, 25}, {ImageId::GroupSheetOptions, true, 1, 1, 80, 25},
    };
    // storedImageIds must list exactly as many images as the table, so an image added without a
    // case here fails.
    EXPECT_EQ(storedImageIds().size(), std::size(cases));
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.id));
        // Each stored image is decoded on its own, without drawing it, to check the header against
        // the table.
        const ScreenImage image = ScreenImage::decode(storedImage(c.id));
        EXPECT_EQ(image.palette.has_value(), c.palette);
        EXPECT_EQ(image.row, c.row);
        EXPECT_EQ(image.column, c.column);
        EXPECT_EQ(image.width, c.width);
        EXPECT_EQ(image.height, c.height);
        EXPECT_EQ(image.chars.size(), static_cast<std::size_t>(c.width * c.height));
        EXPECT_EQ(image.attrs.size(), static_cast<std::size_t>(c.width * c.height));
    }
    // Every listed id is decoded once more, which also covers ids the table might not name.
    for (ImageId id : storedImageIds()) EXPECT_NO_THROW(ScreenImage::decode(storedImage(id)));
}

TEST(StoredImages, TitleShowsTheProductNameInABox) {
    const Page page = drawn(ImageId::Title);
    // The found index is 0-based. "Kinward" has 7 letters, so its middle letter is at index at +
    // 3, which is column at + 4; the centre of 80 columns is 40.5.
    const auto at = page.rowText(11).find("Kinward");
    ASSERT_NE(at, std::string::npos);
    EXPECT_NEAR(static_cast<double>(at) + 4, 40.5, 1.0) << "centred";
    // Only the top row of the box is checked, through its corner character.
    EXPECT_NE(page.rowText(9).find(cp("╔")), std::string::npos);
}

TEST(StoredImages, MainMenuItemsStandAtTheirHighlightsWithTheLetterInIndex13) {
    struct Item {
        const char* text;
        int row, col, letter;  // letter: offset of the key letter in the text
    };
    const Item items[] = {
        {"Add names or link", 7, 16, 0},   {"Modify or look", 8, 16, 0},  {"Backup data files", 9, 16, 0},
        {"Options", 10, 16, 0},            {"Help", 11, 16, 0},           {"Edit text file", 12, 16, 0},
        {"Reconstruct index", 13, 16, 0},  {"Jump to a program", 14, 16, 0}, {"Stop", 15, 16, 0},
        {"anCestors", 7, 43, 2},           {"ahnentafeL", 8, 43, 9},      {"Descendants", 9, 43, 0},
        {"Group sheets", 10, 43, 0},       {"Tree of descendants", 11, 43, 0},
        {"Names-custom-birthday", 12, 43, 0}, {"Word search", 13, 43, 0}, {"Print strings", 14, 43, 0},
    };
    HeadlessConsole console;
    Display display(console);
    // A program palette is installed and switched on before drawing, so the attributes checked
    // below are the ones drawn under that palette.
    display.installProgramPalette(3, 1, 7);
    display.useProgramPalette(true);
    display.drawImage(ImageId::MainMenu);
    const Page& page = console.page();
    for (const auto& item : items) {
        const std::string text = item.text;
        // The whole 23-character highlight: the text, then blanks.
        EXPECT_EQ(page.text(item.row, item.col, 23), text + std::string(23 - text.size(), ' ')) << text;
        // Exactly one cell of each highlight, at the letter offset (2 for the C of "anCestors"),
        // differs in attribute from the rest.
        for (int i = 0; i < 23; ++i)
            EXPECT_EQ(page.at(item.row, item.col + i).attr, i == item.letter ? 0x74 : 0x70) << text << " +" << i;
    }
    EXPECT_NE(page.rowText(5).find("Kinward"), std::string::npos);
    EXPECT_NE(page.rowText(5).find("Print routines"), std::string::npos);
    // Double frame around the screen; rows 20 to 24 free inside it.
    EXPECT_EQ(page.at(1, 1).ch, 0xC9);
    EXPECT_EQ(page.at(25, 80).ch, 0xBC);
    for (int r = 20; r <= 24; ++r) {
        // Columns 2 to 79, that is 78 cells, lie inside the frame.
        EXPECT_EQ(page.text(r, 2, 78), std::string(78, ' ')) << "row " << r;
        EXPECT_EQ(page.at(r, 40).attr, 0x13) << "form colour, row " << r;
    }
}

TEST(StoredImages, FormLabelsEndWhereTheirFieldsBegin) {
    struct Label {
        ImageId id;
        int row, col;
        const char* text;
    };
    const Label labels[] = {
        // Add family: the renamable labels, then the fixed ones.
        {ImageId::AddFamily, 4, 3, "Baptized:"},    {ImageId::AddFamily, 6, 3, "  Buried:"},
        {ImageId::AddFamily, 7, 3, "   Other:"},    {ImageId::AddFamily, 8, 3, "     Ref:"},
        {ImageId::AddFamily, 8, 29, "Occupation:"}, {ImageId::AddFamily, 12, 3, "Baptized:"},
        {ImageId::AddFamily, 14, 3, "  Buried:"},   {ImageId::AddFamily, 15, 3, "   Other:"},
        {ImageId::AddFamily, 16, 3, "     Ref:"},   {ImageId::AddFamily, 16, 29, "Occupation:"},
        {ImageId::AddFamily, 19, 3, "   Other:"},   {ImageId::AddFamily, 18, 4, "Married:"},
        {ImageId::AddFamily, 3, 7, "Born:"},        {ImageId::AddFamily, 5, 7, "Died:"},
        {ImageId::AddFamily, 11, 7, "Born:"},       {ImageId::AddFamily, 13, 7, "Died:"},
        {ImageId::AddFamily, 2, 52, "(     )"},     {ImageId::AddFamily, 10, 52, "(     )"},
        {ImageId::AddFamily, 2, 71, "Sex:"},        {ImageId::AddFamily, 10, 71, "Sex:"},
        {ImageId::AddFamily, 3, 28, "at:"},         {ImageId::AddFamily, 19, 28, "at:"},
        // Modify.
        {ImageId::Modify, 4, 3, "Baptized:"},       {ImageId::Modify, 6, 3, "  Buried:"},
        {ImageId::Modify, 7, 3, "   Other:"},       {ImageId::Modify, 8, 3, "     Ref:"},
        {ImageId::Modify, 8, 29, "Occupation:"},    {ImageId::Modify, 15, 3, "   Other:"},
        {ImageId::Modify, 14, 4, "Married:"},       {ImageId::Modify, 10, 5, "Father:"},
        {ImageId::Modify, 11, 5, "Mother:"},        {ImageId::Modify, 2, 71, "Sex:"},
    };
    for (const auto& l : labels) {
        // The image is drawn again for each label.
        const Page page = drawn(l.id);
        const std::string text = l.text;
        // Labels are right-aligned: "Baptized:" at column 3 ends in column 11, and so does "
        // Buried:". The date field starts in column 12, as checked in the next test.
        EXPECT_EQ(page.text(l.row, l.col, static_cast<int>(text.size())), text)
            << "image " << static_cast<int>(l.id) << " row " << l.row;
        // The last character of each label is not a blank, so the label really ends in the cell
        // before its field.
        EXPECT_NE(page.at(l.row, l.col + static_cast<int>(text.size()) - 1).ch, ' ');
    }
}

TEST(StoredImages, FormsLeaveTheirFieldsBlank) {
    // Name 12-51, dates 12-26, places 31-70, check fields 75-79, on both forms.
    for (ImageId id : {ImageId::AddFamily, ImageId::Modify}) {
        const Page page = drawn(id);
        // The name field takes columns 12 to 51.
        EXPECT_EQ(page.text(2, 12, 40), std::string(40, ' '));
        for (int row = 3; row <= 7; ++row) {
            EXPECT_EQ(page.text(row, 12, 15), std::string(15, ' '));
            EXPECT_EQ(page.text(row, 31, 40), std::string(40, ' '));
            EXPECT_EQ(page.text(row, 75, 5), std::string(5, ' '));
        }
        // "Occupation:" at column 29 ends in column 39, so its field starts in column 40.
        EXPECT_EQ(page.text(8, 40, 25), std::string(25, ' '));
    }
    const Page modify = drawn(ImageId::Modify);
    // Byte 0xC4 fills columns 2 to 79 of row 16.
    EXPECT_EQ(modify.text(16, 2, 78), std::string(78, '\xC4'));
    // An empty string means the row holds only blanks, because rowText leaves out trailing blanks.
    for (int r = 17; r <= 25; ++r) EXPECT_EQ(modify.rowText(r), "") << "row " << r;
    EXPECT_EQ(modify.at(25, 1).attr, 0x31) << "the prompt bar is reversed";
}

TEST(StoredImages, AddFamilyCarriesItsInstructions) {
    const Page page = drawn(ImageId::AddFamily);
    std::string text;
    // Rows 21 to 24 are joined with blanks so that a phrase wrapped from one row to the next is
    // still found.
    for (int r = 21; r <= 24; ++r) text += page.rowText(r) + " ";
    EXPECT_NE(text.find("one family at a time"), std::string::npos);
    EXPECT_NE(text.find("F1 until the form clears"), std::string::npos);
    EXPECT_NE(text.find("*UNKNOWN"), std::string::npos);
    EXPECT_EQ(page.at(21, 1).attr, 0x17) << "instructions in the data colour";
    EXPECT_EQ(page.at(17, 40).attr, 0x31) << "row 17 is the bar";
}

TEST(StoredImages, HelpTextsFromRowTwo) {
    const Page page = drawn(ImageId::Help);
    // The control-range bytes in these texts are page characters and are compared as raw bytes.
    EXPECT_EQ(page.text(2, 2, 62), "Use ADD to add people to the file and to link people together.");
    EXPECT_EQ(page.text(9, 2, 72), "To move between fields use TAB or\x19 for next,  Shift-TAB or\x18 for previous");
    EXPECT_EQ(page.text(10, 2, 62), "To edit within a field use BACKSPACE  DEL  INS\x1A\x1BHOME  END  ESC");
    EXPECT_EQ(page.text(24, 2, 23), " COPY A:KINWARD.DOC PRN");
    // The key reminder is searched for in row 1, the frame's top row.
    EXPECT_NE(page.rowText(1).find("Alt+1..Alt+0=F1..F10  Shift-F1=Ctrl-F1  Shift-F2=Alt-F2  Shift-F10=Alt-F10"), std::string::npos);
    EXPECT_EQ(page.at(1, 1).ch, 0xC9);
    EXPECT_EQ(page.at(25, 80).ch, 0xBC);
}

TEST(StoredImages, FirstRunScreenInLightGreyOnBlack) {
    // The whole screen, row by row from row 1; nothing else is on it (the
    // answer field at row 23, column 70 is blank).
    const char* const rows[kRows] = {
        "",
        "Please read this screen since you are just starting.",
        "Some people do not read all the documentation prior to running a program.",
        "That's hard to believe isn't it?  Well, we all like to get \"hands on\"",
        "experience.  Feel free to try out the program, but please do not put",
        "in large amounts of data until you look over the documentation.  There is",
        "a right way and a wrong way to ADD people.  Enter the names in normal order,",
        "that is First Middle Last name.  Type in a date either as 050454 or 5/4/54",
        "and it will convert to 04-MAY-1954.  (Read doc file for other date formats.)",
        "",
        "There are short-cuts so that you will not have to type the same locations",
        "over and over for different people.  There are some fields which print only on",
        "certain reports, so you may want to know that before deciding what to call each",
        "field.  Some fields, such as Baptized and Other, can be changed for other uses.",
        "Well, thanks for reading at least this much before starting.  Type the letter C",
        "and then push enter to continue.",
        "",
        "Take time to do it right, and you won't have to take time to do it over.",
        "", "", "", "", "", "", "",
    };
    const Page page = drawn(ImageId::FirstRun);
    // Every row is compared, so any text outside the expected lines, including in the answer
    // field, fails.
    for (int r = 1; r <= kRows; ++r) EXPECT_EQ(page.rowText(r), rows[r - 1]) << "row " << r;
    // The attribute check covers blank cells too, so the whole screen is 0x07.
    for (const Cell& cell : page.cells()) EXPECT_EQ(cell.attr, 0x07);
}

TEST(StoredImages, NewOptionsScreenAsksForTheDataPath) {
    const Page page = drawn(ImageId::NewOptions);
    EXPECT_NE(page.rowText(2).find("Creating new options file"), std::string::npos);
    // The answer field is columns 38 to 79; its label is somewhere in columns 1 to 37.
    EXPECT_EQ(page.text(23, 38, 42), std::string(42, ' '));
    EXPECT_NE(page.text(23, 1, 37).find("Data path"), std::string::npos);
}

TEST(StoredImages, OptionsScreenOneLabelsAndColourChart) {
    const Page page = drawn(ImageId::Options1);
    EXPECT_NE(page.rowText(1).find("Options - Screen 1"), std::string::npos);
    EXPECT_EQ(page.text(6, 2, 17), "Date format (0-9)");
    EXPECT_EQ(page.text(7, 2, 31), "Months (0=CAPITAL 1=Lower case)");
    EXPECT_EQ(page.text(17, 2, 20), "Push Enter if 1 char");
    EXPECT_EQ(page.rowText(24), " Push F1 if OK  - or use TAB & SHIFT TAB to move to field to change");
    // Every field row has a label, and the value columns are blank.
    for (int row = 3; row <= 18; ++row) {
        EXPECT_NE(page.text(row, 2, 5), "     ") << "row " << row;
        // Row 12 has its value starting one column further left, at 34 instead of 35.
        EXPECT_EQ(page.text(row, row == 12 ? 34 : 35, 2), "  ") << "row " << row;
    }
    EXPECT_EQ(page.text(18, 36, 42), std::string(42, ' '));
    // Each colour number of the chart in its own colour (black on grey so it shows).
    for (int n = 0; n < 16; ++n) {
        // One-digit numbers get a leading blank so that " 1 " does not match inside "11 ". "10 "
        // has no leading blank, and at + 1 is then its second digit, which is assumed to share the
        // attribute.
        const std::string number = (n < 10 ? " " : "") + std::to_string(n) + " ";
        bool found = false;
        for (int row = 3; row <= 17 && !found; ++row) {
            const auto at = page.text(row, 46, 35).find(number);
            if (at == std::string::npos) continue;
            found = true;
            // at + 1 skips the leading blank of a one-digit number and lands on its digit.
            const Cell& digit = page.at(row, 46 + static_cast<int>(at) + 1);
            EXPECT_EQ(digit.attr & 0x0F, n) << "colour " << n;
            // The background is 0 for each colour except 0, which is drawn on background 7 so that
            // black text can be seen.
            EXPECT_EQ(digit.attr & 0xF0, n == 0 ? 0x70 : 0x00) << "colour " << n;
        }
        EXPECT_TRUE(found) << "colour " << n;
    }
}

TEST(StoredImages, OptionsScreenTwoCodeColumnsAndTestKey) {
    const Page page = drawn(ImageId::Options2);
    EXPECT_NE(page.rowText(1).find("Printer Options - Screen 2"), std::string::npos);
    EXPECT_EQ(page.text(10, 2, 19), "Heading date format");
    EXPECT_EQ(page.text(24, 61, 17), "T to test printer");
    for (int row = 12; row <= 15; ++row) {
        for (int col : {36, 42, 48, 54, 60, 66, 72}) {
            // Each value column sits inside parentheses: '(' at col - 1, three blanks, then ')' at
            // col + 3.
            EXPECT_EQ(page.text(row, col - 1, 5), "(   )") << row << "," << col;
            EXPECT_EQ(page.at(row, col - 1).attr, 0x03);
            EXPECT_EQ(page.at(row, col + 3).attr, 0x03);
        }
    }
    for (int row = 21; row <= 23; ++row) EXPECT_EQ(page.text(row, 36, 42), std::string(42, ' '));
    // Rows 3 to 23 each start with a label in columns 2 to 6.
    for (int row = 3; row <= 23; ++row) EXPECT_NE(page.text(row, 2, 5), "     ") << "row " << row;
    EXPECT_EQ(page.at(25, 78).ch, ' ');
}

TEST(StoredImages, CharacterChartListsEachCodeWithItsCharacter) {
    const Page page = drawn(ImageId::CharacterChart);
    EXPECT_EQ(page.text(23, 4, 27), "Hold Alt, type on numberpad");
    // The corner cells at (1,3) and (23,31) bound the chart's 29 x 23 area.
    EXPECT_EQ(page.at(1, 3).ch, 0xDA);
    EXPECT_EQ(page.at(23, 31).ch, 0xD9);
    std::string chart;
    // Rows 2 to 22 are joined with '|' so a find cannot match across the end of one row and the
    // start of the next.
    for (int r = 2; r <= 22; ++r) chart += page.text(r, 4, 27) + "|";
    // Three ranges of 21 codes each are checked against 21 chart rows.
    for (auto [first, last] : {std::pair{127, 147}, {148, 168}, {224, 244}}) {
        for (int code = first; code <= last; ++code) {
            // Each entry is the code, two blanks, then the single byte with that code.
            const std::string entry = std::to_string(code) + "  " + std::string(1, static_cast<char>(code));
            EXPECT_NE(chart.find(entry), std::string::npos) << code;
        }
    }
}

// Each setting's value is written at column 67: its row's dots end before
// column 66, and the right border stands in column 78 on every row.
TEST(StoredImages, GroupSheetOptionsLeaveABlankBeforeEachValue) {
    const Page page = drawn(ImageId::GroupSheetOptions);
    const std::string border = cp("║");
    for (int row = 3; row <= 17; ++row) {
        SCOPED_TRACE(row);
        // Columns 66 and 67 are blank: the dots end before 66, and 67 is where the value goes.
        EXPECT_EQ(page.text(row, 66, 2), "  ");
        EXPECT_EQ(page.text(row, 78, 1), border);
        // The trimmed row length of 78 shows that nothing follows the border.
        EXPECT_EQ(page.rowText(row).size(), 78u);
    }
}
