#pragma once
// The catalogue of fields a custom report can print: field numbers 1 to 49,
// of which 47 print something. Each has a line on the design screen, a
// column heading, a default length and the text it prints for a person.
//
// A printed value is the text filled with blanks (or cut) to the field's
// length and one blank; field 30 prints only its blanks and field 31 is a
// line end, which the engine writes itself. Numbers 28, 29, 35 to 40, 48
// and 49 print nothing at all.
#include <string>
#include <string_view>

#include "common/database/data_file_set.h"
#include "common/settings/options.h"
#include "kinward/family_work.h"
#include "kinward/reports/custom_format.h"

namespace kw {

constexpr int kSpacesField = 30;
constexpr int kLineEndField = 31;
// The check mark of the check-field lines and headings.
constexpr char kCheckMark = static_cast<char>(251);

// The user's names for the renamable lines, leading blanks removed:
// Baptized, Buried, Other, Ref, Occupation and the marriage's Other.
struct FieldLabels {
    std::array<std::string, 5> person;
    std::string marriage;
    static FieldLabels from(const Options& options);
};

// False for the numbers that print nothing (and for numbers outside 1 to 49).
bool FieldPrints(int field);
// The catalogue's default lengths; 0 for the numbers that print nothing.
FieldLengths DefaultLengths();

// The field's line on the design screen ("8 - Baptized: place"); empty for
// the numbers without a line of their own (28, 29, 35 to 49).
std::string DesignerText(int field, const FieldLabels& labels);
// The column heading ("Birth date", "Baptized: Place", "ck 1").
std::string FieldHeading(int field, const FieldLabels& labels);

// The text a field prints for the person at the given length, separating
// blank included: the value filled or cut to the length and one blank;
// field 30 gives exactly `length` blanks; fields that print nothing and
// field 31 (a line end) give an empty text. Parents, spouses and marriages
// are read from the files.
std::string FieldValue(int field, int length, const PersonWork& person, const DataFileSet& files);

}  // namespace kw
