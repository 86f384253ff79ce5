#pragma once
// The family as the website sees it: each person's name as the pages show
// it, his birth and death years, and whether the site shows him (the living
// rule), worked out once; the records themselves are read from the files
// when wanted, so that a large family is not held in memory twice.
//
// A person is living when he has no death date and was born within the last
// 100 years, or, with no birth date, has a child or a spouse born within
// them. The birth date is the Born date, else the Baptized date. By default
// a living person is shown as "Living" and his surname, with nothing else of
// his own; he may instead be shown as any other person, or left out with
// every link to him.
#include <string>
#include <string_view>
#include <vector>

#include "common/database/data_file_set.h"
#include "common/settings/options.h"
#include "platform/host.h"

namespace kw {

enum class LivingRule { Private, Show, Hide };

// How one person record appears on the site.
enum class Shown {
    Public,   // everything
    Private,  // "Living" and the surname, still linked in the family
    Hidden,   // left out, with every link to him
    Absent,   // no person: a blank record, a placeholder spouse, a number past the file
};

// The parts of a 40-character name, each trimmed (code page 437).
struct NameParts {
    std::string given;
    std::string surname;  // empty for a one-word name
    std::string suffix;
};
NameParts SplitName(std::string_view name);

// The year of a stored date, read by the date format; a date that is not in
// the format ("ABT 1820", a year alone) gives its last four-digit number.
// 0 when there is none.
int YearOfDate(std::string_view stored, int dateFormat);

// True when the stored date lies within the hundred years before today. A
// date that gives only a year counts as within them in that year.
bool WithinHundredYears(std::string_view stored, int dateFormat, const CivilDate& today);

// True when the person is living by the rule above. relatives: the
// records of his spouses and children.
bool IsLiving(const PersonRecord& person, const std::vector<const PersonRecord*>& relatives, int dateFormat,
              const CivilDate& today);

struct SitePerson {
    Shown shown = Shown::Absent;
    char sex = ' ';
    std::string name;  // UTF-8, as pages show it ("Living Smith" for a private person)
    int born = 0;      // the birth year, 0 when unknown or not shown
    int died = 0;
    bool shownAsLink() const { return shown == Shown::Public || shown == Shown::Private; }
};

// A year as the pages write it: empty for 0.
std::string YearText(int year);

class SiteFamily {
public:
    // Reads every person of the open files (and the marriages of those
    // without dates, whom the living rule judges by their relatives); the
    // files are read again for the records and must not change meanwhile.
    SiteFamily(const DataFileSet& files, const Options& options, const CivilDate& today, LivingRule rule);

    // Person numbers run from 1 to highestPerson().
    int highestPerson() const { return static_cast<int>(people_.size()) - 1; }
    int highestMarriage() const { return highestMarriage_; }
    // Out of range: a blank record and an absent person.
    PersonRecord record(int n) const;
    const SitePerson& person(int n) const;
    MarriageRecord marriage(int m) const;
    // The date and place of marriage m may be shown: neither partner is a
    // person the site keeps private or leaves out.
    bool marriageEventsShown(int m) const;
    // The site path of a person's page ("person/12.html"), for a person
    // shown as a link.
    static std::string pagePath(int n);
    const DataFileSet& files() const { return files_; }
    const Options& options() const { return options_; }
    int dateFormat() const { return options_.dateFormat(); }
    int living() const { return living_; }

private:
    const DataFileSet& files_;
    const Options& options_;
    std::vector<SitePerson> people_;  // [0] is absent
    int highestMarriage_ = 0;
    int living_ = 0;
};

}  // namespace kw
