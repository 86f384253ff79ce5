#pragma once
// GEDCOM names ("Given /Surname/ Suffix") and the 40-character name field,
// typed in normal order ("Given Surname Suffix").
#include <string>
#include <string_view>

namespace kw {

// A GEDCOM name in typed order: the given names, then the surname between
// the slashes (inner slashes read as blanks) with what follows it. A name
// without slashes is taken as it stands, its last word as the surname.
struct TypedName {
    std::string given;
    std::string surname;  // the surname and the suffix after it
    // The parts with one blank between them.
    std::string text() const;
};
TypedName SplitGedcomName(std::string_view gedcomName);

struct FittedName {
    std::string name;  // 40 characters
    bool shortened = false;
};

// The name fitted to the 40-character field: when it is longer, the given
// names after the first become initials, last first, so that the surname
// the index key is made from stays whole; only then is the name cut.
FittedName FitTypedName(const TypedName& typed);

// A name with no surname ("Albert Augustus Charles//" in GEDCOM) cannot be
// told from one whose last word is the surname by the name field alone.
// An import marks it in the six reserved bytes of the person record at
// offset 215, which the programs carry unread: "/" and five characters made
// from the name field, so the mark stops holding once the name is typed
// over (the last-name rule then stands again).
std::string NoSurnameMark(std::string_view name40);
bool HasNoSurnameMark(std::string_view name40, std::string_view reserved215);

// The GEDCOM form of a name field: the surname (as the last-name-first rule
// finds it, prefixes such as Van joined to it) between slashes, when that
// reads back as the same name; otherwise the name without slashes. A name
// marked as having no surname goes out with an empty one: "Given //".
std::string GedcomName(std::string_view name40, bool noSurname = false);

}  // namespace kw
