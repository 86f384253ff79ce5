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

const PersonRecord& BlankPerson() {
    static const PersonRecord blank;
    return blank;
}

}  // namespace

NameParts SplitName(std::string_view typed) {
    const std::string name = FitField(typed, kNameLength);
    const SurnameSpan span = FindSurname(name, SurnameVariant::LastFirst);
    if (span.start <= 1) return {Trimmed(name), "", ""};
    const auto start = static_cast<std::size_t>(span.start);
    const auto end = static_cast<std::size_t>(span.end);
    return {Trimmed(name.substr(0, start - 1)), Trimmed(name.substr(start, end - start)), Trimmed(name.substr(end))};
}

int YearOfDate(std::string_view stored, int dateFormat) {
    if (IsBlank(stored)) return 0;
    const DateParts parts = SplitStoredDate(stored, dateFormat);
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
    if (year != firstYear) return year > firstYear;
    const DateParts parts = SplitStoredDate(stored, dateFormat);
    if (parts.year != year || parts.month < 1 || parts.month > 12) return true;
    if (parts.month != today.month) return parts.month > today.month;
    return parts.day < 1 || parts.day >= today.day;
}

bool IsLiving(const PersonRecord& person, const std::vector<const PersonRecord*>& relatives, int dateFormat,
              const CivilDate& today) {
    if (!IsBlank(person.events[PersonRecord::Died].date)) return false;
    const PersonRecord::Event birth = BirthOrFallback(person);
    if (birth != PersonRecord::Died) return WithinHundredYears(person.events[birth].date, dateFormat, today);
    for (const PersonRecord* relative : relatives) {
        const PersonRecord::Event theirs = BirthOrFallback(*relative);
        if (theirs != PersonRecord::Died &&
            WithinHundredYears(relative->events[theirs].date, dateFormat, today))
            return true;
    }
    return false;
}

SiteFamily::SiteFamily(const DataFileSet& files, const Options& options, const CivilDate& today, LivingRule rule)
    : files_(files), options_(options) {
    const NextNumbers next = files.nextNumbers();
    records_.resize(static_cast<std::size_t>(std::max(next.person, 1)));
    for (int n = 1; n < next.person; ++n) records_[static_cast<std::size_t>(n)] = files.readPerson(n);
    marriages_.resize(static_cast<std::size_t>(std::max(next.marriage, 1)));
    for (int m = 1; m < next.marriage; ++m) marriages_[static_cast<std::size_t>(m)] = files.readMarriage(m);

    const int format = options.dateFormat();
    people_.resize(records_.size());
    std::vector<const PersonRecord*> relatives;
    for (int n = 1; n < next.person; ++n) {
        const PersonRecord& r = records_[static_cast<std::size_t>(n)];
        SitePerson& p = people_[static_cast<std::size_t>(n)];
        if (IsBlank(r.name) || IsUnknownPerson(r)) continue;
        relatives.clear();
        for (const int m : MarriagesOf(r)) {
            const MarriageRecord& rec = marriage(m);
            const int partner = OtherSpouse(rec, RoleOf(r)).value();
            if (partner != n) relatives.push_back(&record(partner));
            for (const int child : ChildrenOf(rec))
                if (child != n) relatives.push_back(&record(child));
        }
        const NameParts parts = SplitName(r.name);
        p.sex = r.sex;
        p.surname = cp437::ToUtf8(parts.surname);
        p.given = cp437::ToUtf8(parts.given);
        const bool living = IsLiving(r, relatives, format, today);
        living_ += living ? 1 : 0;
        if (living && rule == LivingRule::Hide) {
            p.shown = Shown::Hidden;
        } else if (living && rule == LivingRule::Private) {
            p.shown = Shown::Private;
            p.name = p.surname.empty() ? "Living" : "Living " + p.surname;
        } else {
            p.shown = Shown::Public;
            p.name = cp437::ToUtf8(RightTrimmed(r.name));
            const PersonRecord::Event birth = BirthOrFallback(r);
            if (birth != PersonRecord::Died)
                if (const int y = YearOfDate(r.events[birth].date, format)) p.born = std::to_string(y);
            if (const int y = YearOfDate(r.events[PersonRecord::Died].date, format)) p.died = std::to_string(y);
        }
    }
}

const PersonRecord& SiteFamily::record(int n) const {
    if (n < 1 || n > highestPerson()) return BlankPerson();
    return records_[static_cast<std::size_t>(n)];
}

const SitePerson& SiteFamily::person(int n) const {
    static const SitePerson absent;
    if (n < 1 || n > highestPerson()) return absent;
    return people_[static_cast<std::size_t>(n)];
}

const MarriageRecord& SiteFamily::marriage(int m) const {
    static const MarriageRecord blank;
    if (m < 1 || m > highestMarriage()) return blank;
    return marriages_[static_cast<std::size_t>(m)];
}

bool SiteFamily::marriageEventsShown(int m) const {
    if (m < 1 || m > highestMarriage()) return false;
    const MarriageRecord& rec = marriage(m);
    for (const RecordRef& partner : {rec.husband, rec.wife}) {
        const Shown shown = person(partner.value()).shown;
        if (shown == Shown::Private || shown == Shown::Hidden) return false;
    }
    return true;
}

std::string SiteFamily::pagePath(int n) { return "person/" + std::to_string(n) + ".html"; }

}  // namespace kw
