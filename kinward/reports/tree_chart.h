#pragma once
// Menu choice T: one person's descendants as a sideways tree, a generation
// to a column, drawn a page at a time on a canvas and then shown with
// scrolling, printed in strips, or printed sideways in Epson graphics.
#include <string>
#include <string_view>

#include "common/database/records.h"
#include "kinward/kinward_state.h"

namespace kw {

// The answers of one run.
struct TreeSettings {
    enum class Spouses { None, All, WithChildren };
    enum class Dates { None, Birth, Years };

    int nameLength = 30;  // 15 to 40
    Spouses spouses = Spouses::None;
    bool upperCase = false;         // descendants in capitals, spouses in word case
    bool marriageOfOrigin = false;  // a child's marriage digit before its name
    Dates dates = Dates::None;
    bool codeNumbers = false;
    int generations = 2;   // shown, the chosen person's included
    int pageLength = 9999;  // printed lines between form feeds

    // Characters per generation column.
    int columnWidth() const;
    // The short line before a child's name.
    int indent() const { return spouses == Spouses::None ? 2 : 4; }
};

// The most generations whose columns fit the 402-character canvas, at most 20.
int TreeGenerationLimit(int columnWidth);

// A person's text in the chart: the name fitted to the room the column
// leaves, its dates and code number, all in at most `widest` characters
// (the name gives way). numberSign is the options' character.
std::string ChartPersonText(const PersonRecord& person, int number, const TreeSettings& settings, bool descendant,
                            char numberSign, int widest);

// A spouse's name as the upper-case option shows it: small letters, with
// capitals starting each word, after "(" or "[", after "Mc", and for the
// numerals II, III and IV.
std::string SpouseNameCase(std::string_view name);

void TreeChart(KinwardState& st);

}  // namespace kw
