/*
 * Works out once, for each person number, how the site shows that person: public, private or
 * hidden by the living rule, his name as pages write it, and his birth and death years. YearOfDate
 * reads a year from a stored date, and WithinHundredYears compares it with today. IsLiving turns
 * to spouses and children when a person has no birth date. Whole person and marriage records are
 * read again from the files on each call to record or marriage, which give blank records out of
 * range.
 */
#include "kwweb/site_family.h"

#include <cctype>

#include "common/database/family_links.h"
#include "common/names_dates/dates.h"
#include "common/names_dates/fixed_text.h"
#include "common/names_dates/names.h"
#include "common/reports/person_lines.h"
#include "platform/cp437.h"

namespace kw {

namespace {

constexpr int kLivingYears = 100;

}  // namespace

NameParts SplitName(std::string_view typed) {
    const std::string name = FitField(typed, kNameLength);
    const SurnameSpan span = FindSurname(name, SurnameVariant::LastFirst);
    // A surname span starting at 1 or before leaves the whole trimmed name as the given part;
    // otherwise the character just before the surname is dropped.
    if (span.start <= 1) return {Trimmed(name), "", ""};
    const auto start = static_cast<std::size_t>(span.start);
    const auto end = static_cast<std::size_t>(span.end);
    return {Trimmed(name.substr(0, start - 1)), Trimmed(name.substr(start, end - start)), Trimmed(name.substr(end))};
}

int YearOfDate(std::string_view stored, int dateFormat) {
    if (IsBlank(stored)) return 0;
    const DateParts parts = SplitStoredDate(stored, dateFormat);
    // The parsed year is taken only when it is 100 or more and its text is all digits; otherwise
    // the last run of exactly four digits wins, so "ABT 1820" gives 1820 and a five-digit run
    // counts for nothing.
    if (parts.year >= 100 && parts.yearText.find_first_not_of("0123456789") == std::string::npos) return parts.year;
    int year = 0;
    for (std::size_t i = 0; i < stored.size();) {
        if (!std::isdigit(static_cast<unsigned char>(stored[i]))) {
            ++i;
            continue;
        }
        std::size_t j = i;
        while (j < stored.size() && std::isdigit(static_cast<unsigned char>(stored[j]))) ++j;
        if (j - i == 4) year = std::stoi(std::string(stored.substr(i, 4)));
        i = j;
    }
    return year;
}

bool WithinHundredYears(std::string_view stored, int dateFormat, const CivilDate& today) {
    const int year = YearOfDate(stored, dateFormat);
    if (year == 0) return false;
    const int firstYear = today.year - kLivingYears;
    // A year after today's year less 100 is within and an earlier one is not; only in that
    // boundary year do month and day decide.
    if (year != firstYear) return year > firstYear;
    const DateParts parts = SplitStoredDate(stored, dateFormat);
    // In the boundary year, a year found only by the scan, or one with no valid month, counts as
    // within.
    if (parts.year != year || parts.month < 1 || parts.month > 12) return true;
    if (parts.month != today.month) return parts.month > today.month;
    // In the same month, a missing day or a day on or after today's counts, so exactly 100 years
    // ago today is within.
    return parts.day < 1 || parts.day >= today.day;
}

bool IsLiving(const PersonRecord& person, const std::vector<const PersonRecord*>& relatives, int dateFormat,
              const CivilDate& today) {
    if (!IsBlank(person.events[PersonRecord::Died].date)) return false;
    const PersonRecord::Event birth = BirthOrFallback(person);
    // BirthOrFallback gives Died when there is neither date; a birth date settles the case alone,
    // and one with no readable year gives not living.
    if (birth != PersonRecord::Died) return WithinHundredYears(person.events[birth].date, dateFormat, today);
    for (const PersonRecord* relative : relatives) {
        const PersonRecord::Event theirs = BirthOrFallback(*relative);
        if (theirs != PersonRecord::Died &&
            WithinHundredYears(relative->events[theirs].date, dateFormat, today))
            return true;
    }
    return false;
}

std::string YearText(int year) { return year == 0 ? std::string() : std::to_string(year); }

SiteFamily::SiteFamily(const DataFileSet& files, const Options& options, const CivilDate& today, LivingRule rule)
    : files_(files), options_(options) {
    const NextNumbers next = files.nextNumbers();
    // next.marriage is taken as one past the highest number; the max keeps the highest at 0 or
    // more.
    highestMarriage_ = std::max(next.marriage, 1) - 1;
    const int format = options.dateFormat();
    // Index 0 stays an absent person, so people_ has one entry more than there are persons.
    people_.resize(static_cast<std::size_t>(std::max(next.person, 1)));
    std::vector<PersonRecord> relatives;
    std::vector<const PersonRecord*> relativeRecords;
    for (int n = 1; n < next.person; ++n) {
        const PersonRecord r = files.readPerson(n);
        SitePerson& p = people_[static_cast<std::size_t>(n)];
        // Blank and unknown records stay Absent and are not counted as living.
        if (IsBlank(r.name) || IsUnknownPerson(r)) continue;
        // Only a person with neither a death nor a birth date is living by
        // his spouses and children.
        relatives.clear();
        if (IsBlank(r.events[PersonRecord::Died].date) && BirthOrFallback(r) == PersonRecord::Died)
            for (const int m : MarriagesOf(r)) {
                const MarriageRecord rec = marriage(m);
                const int partner = OtherSpouse(rec, RoleOf(r)).value();
                if (partner != n) relatives.push_back(record(partner));
                for (const int child : ChildrenOf(rec))
                    if (child != n) relatives.push_back(record(child));
            }
        relativeRecords.clear();
        // The pointers are taken only once relatives is full, because a later push_back may move
        // the records it holds.
        for (const PersonRecord& relative : relatives) relativeRecords.push_back(&relative);
        const NameParts parts = SplitName(r.name);
        p.sex = r.sex;
        const bool living = IsLiving(r, relativeRecords, format, today);
        // Counts every living person, whichever rule is in force.
        living_ += living ? 1 : 0;
        if (living && rule == LivingRule::Hide) {
            p.shown = Shown::Hidden;
        } else if (living && rule == LivingRule::Private) {
            p.shown = Shown::Private;
            // With no surname, he is shown as "Living" alone.
            p.name = parts.surname.empty() ? "Living" : "Living " + cp437::ToUtf8(parts.surname);
        } else {
            p.shown = Shown::Public;
            p.name = cp437::ToUtf8(RightTrimmed(r.name));
            const PersonRecord::Event birth = BirthOrFallback(r);
            // The birth year comes from the Born date, else the Baptized one; with neither, born
            // stays 0.
            if (birth != PersonRecord::Died) p.born = YearOfDate(r.events[birth].date, format);
            p.died = YearOfDate(r.events[PersonRecord::Died].date, format);
        }
    }
}

PersonRecord SiteFamily::record(int n) const {
    if (n < 1 || n > highestPerson()) return {};
    return files_.readPerson(n);
}

const SitePerson& SiteFamily::person(int n) const {
    static const SitePerson absent;
    if (n < 1 || n > highestPerson()) return absent;
    return people_[static_cast<std::size_t>(n)];
}

MarriageRecord SiteFamily::marriage(int m) const {
    if (m < 1 || m > highestMarriage()) return {};
    return files_.readMarriage(m);
}

bool SiteFamily::marriageEventsShown(int m) const {
    if (m < 1 || m > highestMarriage()) return false;
    const MarriageRecord rec = marriage(m);
    for (const RecordRef& partner : {rec.husband, rec.wife}) {
        const Shown shown = person(partner.value()).shown;
        // Only a private or hidden partner keeps the events back; an absent partner does not.
        if (shown == Shown::Private || shown == Shown::Hidden) return false;
    }
    return true;
}

std::string SiteFamily::pagePath(int n) { return "person/" + std::to_string(n) + ".html"; }

}  // namespace kw
