/*
 * Renders the family website into a caller's sink as a sequence of files. WriteSitePages first
 * parses each template on its own and refuses to start if any is invalid. SiteWriter then pastes
 * the partials into the four page templates and parses those once. gather() must run first: it
 * collects the surnames, places, event labels and counts that every page links to or shows. The
 * person pages come next, then the surname pages, the place index, the index, the two static files
 * and the search index, stopping at the first failed Status. Long lists are not built up front: an
 * item carries a source string (SetListSource), and a ListMaker callback turns that source and the
 * list's name into the list only when rendering reaches it.
 */
#include "kwweb/site_pages.h"

#include <kainjow/mustache.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <charconv>
#include <map>
#include <regex>
#include <set>

#include "common/database/family_links.h"
#include "common/names_dates/fixed_text.h"
#include "common/names_dates/names.h"
#include "common/reports/family_walk.h"
#include "common/reports/person_lines.h"
#include "kwweb/page_context.h"
#include "kwweb/site_charts.h"
#include "platform/cp437.h"

namespace kw {

namespace {

using Data = kainjow::mustache::data;
using List = kainjow::mustache::list;
using Mustache = kainjow::mustache::mustache;

// Prefixed to every href on a person page, so that site-relative paths such as
// SiteFamily::pagePath(n) resolve from where those pages sit.
constexpr std::string_view kPersonRoot = "../";
// Surname pages are written as "surname/<slug>.html", one folder down, so their links climb back
// to the site's top.
constexpr std::string_view kSurnameRoot = "../";
// Characters of a name that fit in a chart box.
constexpr int kChartNameWidth = 22;
// Serves as the index group, as the tail of the "letter Other" list source, and, through Slug, as
// the anchor "other".
constexpr std::string_view kOtherLetter = "Other";
// The sources of the lists the place index and the index make as they
// render (PageContext): a letter's entries, a place's events (by the
// place's number), an event's persons ("12/3": its place, its number there).
// A surname page makes its list of persons likewise. Each list is built
// item by item, never copied whole.
constexpr std::string_view kLetterSource = "letter ";
constexpr std::string_view kPlaceSource = "place ";
constexpr std::string_view kEventSource = "event ";
// Carries no number, because each surname page renders with its own callback, and that callback
// already holds the surname.
constexpr std::string_view kSurnameSource = "surname";

// Puts a value into an object without copying it.
void Put(Data& object, const std::string& key, Data value) { object[key] = std::move(value); }

// Trims only on the right, keeping any leading spaces. TrimmedUtf8 below trims both ends.
std::string Utf8(std::string_view cp437) { return cp437::ToUtf8(RightTrimmed(cp437)); }

std::string TrimmedUtf8(std::string_view cp437) { return cp437::ToUtf8(TrimmedView(cp437)); }

// "    Born:" as a heading: "Born".
std::string LabelWord(std::string_view label) {
    // Only one trailing colon is removed, after trimming: "  Died::" gives "Died:".
    std::string word = TrimmedUtf8(label);
    if (!word.empty() && word.back() == ':') word.pop_back();
    return word;
}

// A CSS class name. Callers pass ' ' for a person who is not fully shown, so that person's sex is
// not revealed and the class is "unknown".
std::string SexClass(char sex) {
    if (sex == 'M') return "male";
    if (sex == 'F') return "female";
    return "unknown";
}

std::string SexWord(char sex) {
    if (sex == 'M') return "Male";
    if (sex == 'F') return "Female";
    return "Unknown";
}

// A year of 0 counts as unknown. Born 1850 with no death gives "born 1850"; 1850 and 1910 give
// "1850–1910", joined by an en dash.
std::string Years(const SitePerson& p) {
    if (p.born == 0 && p.died == 0) return {};
    if (p.died == 0) return "born " + YearText(p.born);
    if (p.born == 0) return "died " + YearText(p.died);
    return YearText(p.born) + "\u2013" + YearText(p.died);
}

// The index letter of a sort key: A to Z, else "Other".
std::string LetterOf(std::string_view key) {
    // Only an uppercase ASCII first byte names a letter. Callers upper-case their keys first, so a
    // lowercase or non-ASCII first byte lands in Other.
    if (!key.empty() && key[0] >= 'A' && key[0] <= 'Z') return std::string(1, key[0]);
    return std::string(kOtherLetter);
}

// A file or anchor name made of the key's letters and digits.
std::string Slug(std::string_view key) {
    // Uppercase becomes lowercase, and each run of other bytes becomes one dash, with none at
    // either end. "O'Brien Jr" gives "o-brien-jr"; a key made only of punctuation gives "".
    std::string slug;
    for (const char c : key) {
        if (c >= 'A' && c <= 'Z') slug += static_cast<char>(c - 'A' + 'a');
        else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) slug += c;
        else if (!slug.empty() && slug.back() != '-') slug += '-';
    }
    while (!slug.empty() && slug.back() == '-') slug.pop_back();
    return slug;
}

// Names of files or anchors, each unique: a slug taken already gets a number.
class SlugNames {
public:
    // The first claim keeps the bare slug, and later ones count up from 2. Keys "SMITH" and
    // "SMITH." both slug to "smith", so they get "smith" and "smith-2". A key whose slug is empty
    // uses the fallback instead, so two such keys give "place" and "place-2". Each suffixed name
    // is checked too, so "smith-2" is skipped if it was already taken.
    std::string take(std::string_view key, std::string_view fallback) {
        std::string base = Slug(key);
        if (base.empty()) base = fallback;
        std::string name = base;
        for (int n = 2; !taken_.emplace(name, true).second; ++n) name = base + "-" + std::to_string(n);
        return name;
    }

private:
    // Only the presence of a key matters; emplace failing means the name is in use.
    std::map<std::string, bool> taken_;
};

// A page template with its partials ({{>header}}, {{>link}} ...) put in
// their place, so that each is parsed once for all the pages, not at each
// use. Partials within partials are put in too, a few levels deep.
std::string WithPartials(const std::string& text, const SiteTemplates& templates) {
    // Partials nested more deeply than this stay in the text as tags.
    constexpr int kDepth = 4;
    // Any {{>name}} tag not named here is replaced by nothing.
    const std::pair<std::string_view, const std::string*> partials[] = {
        {"header", &templates.header}, {"footer", &templates.footer}, {"link", &templates.link}, {"chart", &templates.chart}};
    // Static, so the pattern is compiled once for all the templates.
    static const std::regex tag(R"re(\{\{>\s*(\w+)\s*\}\})re");
    std::string result = text;
    // Each pass replaces every tag in the current text. The loop ends early once a pass leaves no
    // tag behind.
    for (int depth = 0; depth < kDepth && std::regex_search(result, tag); ++depth) {
        std::string next;
        auto last = result.cbegin();
        for (auto it = std::sregex_iterator(result.begin(), result.end(), tag); it != std::sregex_iterator(); ++it) {
            // Copies the text between the previous match and this one.
            next.append(last, (*it)[0].first);
            for (const auto& [name, partial] : partials)
                if ((*it)[1].str() == name) next += *partial;
            last = (*it)[0].second;
        }
        // The text after the last tag, or the whole text when nothing matched.
        next.append(last, result.cend());
        result = std::move(next);
    }
    return result;
}

// One event that happened at a place, as the place index lists it; small,
// as a large family has many.
struct PlaceEvent {
    // Trimmed UTF-8 as shown on the page; sorting uses year instead.
    std::string date;
    // From YearOfDate in the family's date format; 0 when the date gives no year, and such events
    // sort last.
    int year = 0;
    int label = 0;                 // in SiteWriter::labels_
    // For a person's own event this is {n, 0}. For a marriage it holds the shown partners, packed
    // from the front.
    std::array<int, 2> persons{};  // the person, or a marriage's partners shown; 0: none
};

struct Place {
    // Equals this place's index in SiteWriter::places_in_order_; the "place N" list source finds
    // it that way.
    int number = 0;    // in the order of the place index, from 0
    // Keys are upper-cased, so "Boston" and "BOSTON" share one entry and keep the spelling
    // gathered first.
    std::string name;  // UTF-8, as first met
    // "place-" plus a unique slug, used both in places.html and in event links on person pages.
    std::string anchor;
    std::vector<PlaceEvent> events;
};

struct Surname {
    std::string name;  // UTF-8, as first met
    std::string page;  // "surname/smith.html"
    // Sorted in gather() by given name and then by birth year.
    std::vector<int> persons;
};

// What the pages share: the family, the settings, the parsed templates, and
// the places and surnames gathered before any page is written.
class SiteWriter {
public:
    // Only references are kept, so the family, templates, settings and sink must outlive the
    // writer. The four pages are parsed here, with their partials already pasted in.
    SiteWriter(const SiteFamily& family, const SiteTemplates& templates, const SitePagesSettings& settings,
               const SiteFileSink& sink)
        : family_(family),
          templates_(templates),
          settings_(settings),
          sink_(sink),
          index_(WithPartials(templates.index, templates)),
          person_(WithPartials(templates.person, templates)),
          surname_(WithPartials(templates.surname, templates)),
          places_(WithPartials(templates.places, templates)) {}

    SitePagesResult write();

private:
    void gather();
    // Counts the file before handing it over, so a file the sink rejects is still counted.
    Status emit(std::string_view path, std::string_view bytes);
    // Renders through a PageContext that asks lists for any list source it meets. A template error
    // becomes a failure naming the page; otherwise the text goes to emit.
    Status render(Mustache& page, std::string_view path, const Data& data,
                  const PageContext::ListMaker& lists = {});
    // The fields every page shares. root is what the page's links prefix to site-relative paths.
    Data page(std::string_view root, const std::string& title, bool search) const;
    Data link(int n, std::string_view root) const;
    Data eventData(const EventText& event, std::string_view root) const;
    Data chartData(const Chart& chart, const std::string& kind, const std::string& caption, int self,
                   std::string_view root) const;
    Data personData(int n);
    Data indexData() const;
    Data placesData() const;
    std::optional<Data> placesList(std::string_view source, std::string_view name) const;
    std::optional<Data> indexList(std::string_view source, std::string_view name) const;
    std::string searchIndex() const;
    std::string placeKey(std::string_view place) const { return UpperAscii(RightTrimmed(place)); }

    const SiteFamily& family_;
    const SiteTemplates& templates_;
    const SitePagesSettings& settings_;
    const SiteFileSink& sink_;
    Mustache index_;
    Mustache person_;
    Mustache surname_;
    Mustache places_;
    SiteCounts counts_;
    std::map<std::string, Place> places_by_key_;
    std::vector<const Place*> places_in_order_;
    std::vector<std::string> labels_;  // of the places' events
    std::map<std::string, Surname> surnames_by_key_;
};

Status SiteWriter::emit(std::string_view path, std::string_view bytes) {
    ++counts_.files;
    return sink_(path, bytes);
}

Status SiteWriter::render(Mustache& page, std::string_view path, const Data& data,
                          const PageContext::ListMaker& lists) {
    PageContext context(data, lists);
    std::string text = RenderPage(page, context);
    if (!page.error_message().empty())
        return Status::failure("the template of " + std::string(path) + ": " + page.error_message());
    return emit(path, text);
}

Data SiteWriter::page(std::string_view root, const std::string& title, bool search) const {
    Data d;
    Put(d, "root", std::string(root));
    Put(d, "pageTitle", title);
    Put(d, "siteTitle", settings_.title);
    Put(d, "written", settings_.written);
    Put(d, "search", search);
    // Set only when living persons are kept private and the family has at least one living person.
    Put(d, "privateNote", settings_.living == LivingRule::Private && family_.living() > 0);
    return d;
}

Data SiteWriter::link(int n, std::string_view root) const {
    // Callers link only persons for whom shownAsLink() holds.
    const SitePerson& p = family_.person(n);
    Data d;
    Put(d, "name", p.name);
    Put(d, "href", std::string(root) + SiteFamily::pagePath(n));
    // Left out when empty: the template engine takes any string as true.
    if (std::string years = Years(p); !years.empty()) Put(d, "years", std::move(years));
    return d;
}

Data SiteWriter::eventData(const EventText& event, std::string_view root) const {
    Data d;
    Put(d, "label", LabelWord(event.label));
    Put(d, "date", TrimmedUtf8(event.date));
    const bool hasPlace = !IsBlank(event.place);
    Put(d, "hasPlace", hasPlace);
    if (hasPlace) {
        Put(d, "place", TrimmedUtf8(event.place));
        const auto found = places_by_key_.find(placeKey(event.place));
        // When no place was gathered under this key, the link ends in a bare "#".
        Put(d, "placeHref", std::string(root) + "places.html#" + (found == places_by_key_.end() ? "" : found->second.anchor));
    }
    return d;
}

// Turns a laid-out chart into strings for the chart partial, one entry per line and per box.
Data SiteWriter::chartData(const Chart& chart, const std::string& kind, const std::string& caption, int self,
                           std::string_view root) const {
    Data d;
    Put(d, "kind", kind);
    Put(d, "caption", caption);
    Put(d, "width", std::to_string(chart.width));
    Put(d, "height", std::to_string(chart.height));
    List lines;
    for (const std::string& line : chart.lines) lines.push_back(Data("d", line));
    Put(d, "lines", lines);
    List boxes;
    for (const ChartBox& box : chart.boxes) {
        const SitePerson& p = family_.person(box.person);
        const std::string name = family_.files().readPersonName(box.person);
        // Reads the name from the files rather than p.name. A private person's box shows "Living "
        // and the surname, for example "Living Smith".
        const std::string shortName = p.shown == Shown::Private ? "Living " + SplitName(name).surname : name;
        Data b;
        Put(b, "href", std::string(root) + SiteFamily::pagePath(box.person));
        // The person the page is about gets an extra class, for example "male self". Persons not
        // fully public get "unknown".
        Put(b, "sexClass", SexClass(p.shown == Shown::Public ? p.sex : ' ') + (box.person == self ? " self" : ""));
        Put(b, "x", std::to_string(box.x));
        Put(b, "y", std::to_string(box.y));
        Put(b, "w", std::to_string(kChartBoxWidth));
        Put(b, "h", std::to_string(kChartBoxHeight));
        // Text starts 8 units in from the box's left edge; the name sits at 17 and the years at 33
        // below its top.
        Put(b, "tx", std::to_string(box.x + 8));
        Put(b, "nameY", std::to_string(box.y + 17));
        Put(b, "yearsY", std::to_string(box.y + 33));
        // The name is fitted to 22 characters while still in code page 437, so the width counts
        // characters rather than UTF-8 bytes.
        Put(b, "name", Utf8(FitName(shortName, kChartNameWidth)));
        Put(b, "years", Years(p));
        boxes.push_back(b);
    }
    Put(d, "boxes", boxes);
    return d;
}

// Not const, because showing or leaving out linked text files updates counts_.
Data SiteWriter::personData(int n) {
    const SitePerson& p = family_.person(n);
    const PersonRecord r = family_.record(n);
    const DataFileSet& files = family_.files();
    const NextNumbers next = files.nextNumbers();
    // Only a public person shows sex, facts, events and notes. A private person's page keeps the
    // name, family links and charts.
    const bool full = p.shown == Shown::Public;
    Data d = page(kPersonRoot, p.name, false);
    Put(d, "name", p.name);
    Put(d, "sexClass", SexClass(full ? p.sex : ' '));
    Put(d, "private", p.shown == Shown::Private);

    List facts;
    List events;
    if (full) {
        facts.push_back(Data("label", "Sex"));
        Put(facts.back(), "value", SexWord(p.sex));
        const std::pair<const std::string&, const std::string&> fields[] = {
            {family_.options().refLabel(), r.reference}, {family_.options().occupationLabel(), r.occupation}};
        for (const auto& [label, value] : fields) {
            if (IsBlank(value)) continue;
            facts.push_back(Data("label", LabelWord(label)));
            Put(facts.back(), "value", TrimmedUtf8(value));
        }
        for (const EventText& e : PersonEvents(files, family_.options(), r))
            if (!e.blank()) events.push_back(eventData(e, kPersonRoot));
    }
    Put(d, "hasFacts", !facts.empty());
    Put(d, "facts", facts);
    Put(d, "hasEvents", !events.empty());
    Put(d, "events", events);

    const Parents parents = ParentsOf(files, next, r);
    // A parent is linked only when shownAsLink() holds for them; hasParents is false when neither
    // is.
    const bool father = family_.person(parents.father).shownAsLink();
    const bool mother = family_.person(parents.mother).shownAsLink();
    if (father) Put(d, "father", link(parents.father, kPersonRoot));
    if (mother) Put(d, "mother", link(parents.mother, kPersonRoot));
    // Needs both a full view and a known parents' marriage.
    Put(d, "adopted", full && parents.marriage != 0 && AdoptedInto(r, parents.marriage));
    Put(d, "hasParents", father || mother);

    List marriages;
    for (const LinkedMarriage& m : MarriagesInFile(files, next, r)) {
        Data md;
        // No spouse link when the other role resolves to this same person or to someone not shown.
        const int spouse = OtherSpouse(m.record, RoleOf(r)).value();
        if (spouse != n && family_.person(spouse).shownAsLink()) Put(md, "spouse", link(spouse, kPersonRoot));
        List marriageEvents;
        // Marriage events need a public person and a marriage whose events the family allows to be
        // shown.
        if (full && family_.marriageEventsShown(m.number))
            for (const EventText& e : MarriageEvents(files, family_.options(), m.record))
                if (!e.blank()) marriageEvents.push_back(eventData(e, kPersonRoot));
        Put(md, "hasEvents", !marriageEvents.empty());
        Put(md, "events", marriageEvents);
        List children;
        // Only children who exist in the file by the next numbers and are shown as links.
        for (const int child : ChildrenOf(m.record))
            if (PersonInFile(next, child) && family_.person(child).shownAsLink())
                children.push_back(link(child, kPersonRoot));
        Put(md, "hasChildren", !children.empty());
        Put(md, "children", children);
        marriages.push_back(md);
    }
    Put(d, "hasFamily", father || mother || !marriages.empty());
    Put(d, "marriages", marriages);

    List notes;
    List textFiles;
    if (full)
        for (const MessageText& line : MessageLinesOf(files, r, MessageChoice::All)) {
            if (line.linkedFile.empty()) {
                notes.push_back(Data("line", TrimmedUtf8(line.text)));
                continue;
            }
            if (!settings_.linkedText) continue;
            const LinkedText& file = settings_.linkedText(line.linkedFile);
            // A file that failed to read or was refused is counted as left out and not shown.
            if (!file.status || file.refused) {
                ++counts_.textFilesLeftOut;
                continue;
            }
            std::string text;
            // Each line is right-trimmed, converted to UTF-8 and ended with "\n", keeping the
            // file's line breaks.
            for (const std::string& fileLine : file.lines) text += cp437::ToUtf8(RightTrimmed(fileLine)) + "\n";
            Data fd;
            Put(fd, "file", cp437::ToUtf8(line.linkedFile));
            Put(fd, "text", text);
            textFiles.push_back(fd);
            ++counts_.textFiles;
        }
    // The notes section appears if either plain notes or text files exist; hasNoteLines guards
    // only the list of plain lines.
    Put(d, "hasNotes", !notes.empty() || !textFiles.empty());
    Put(d, "hasNoteLines", !notes.empty());
    Put(d, "notes", notes);
    Put(d, "textFiles", textFiles);

    List charts;
    // Both charts are built for every person page, private ones included.
    charts.push_back(chartData(AncestorChart(family_, n), "ancestors", "Ancestors", n, kPersonRoot));
    charts.push_back(chartData(DescendantChart(family_, n), "descendants", "Descendants", n, kPersonRoot));
    Put(d, "charts", charts);
    return d;
}

// Letters A to Z, and Other when some key starts with something else. The
// entries of each letter are its list, made as the page renders
// (LetterEntries).
template <class Entry>
List Letters(const std::map<std::string, Entry>& byKey, const std::string& flagName) {
    std::set<std::string, std::less<>> used;
    for (const auto& entry : byKey) used.insert(LetterOf(entry.first));
    List letters;
    auto add = [&](const std::string& letter) {
        Data l;
        Put(l, "letter", letter);
        Put(l, "id", Slug(letter));
        // The flag's name is chosen by the caller, so the index and the place index can test
        // different flags.
        Put(l, flagName, used.count(letter) > 0);
        SetListSource(l, std::string(kLetterSource) + letter);
        letters.push_back(l);
    };
    for (char c = 'A'; c <= 'Z'; ++c) add(std::string(1, c));
    if (used.count(kOtherLetter)) add(std::string(kOtherLetter));
    return letters;
}

// The list of the entries whose keys start with the letter of source.
template <class Entry, class MakeItem>
std::optional<Data> LetterEntries(const std::map<std::string, Entry>& byKey, std::string_view source,
                                  MakeItem makeItem) {
    // std::nullopt tells the caller this source is not a letter. A letter with no entries instead
    // gives an empty list.
    if (!source.starts_with(kLetterSource)) return std::nullopt;
    const std::string_view letter = source.substr(kLetterSource.size());
    Data items(Data::type::list);
    // Scans the whole map for each letter; entries come out in key order.
    for (const auto& [key, entry] : byKey)
        if (LetterOf(key) == letter) items.push_back(makeItem(entry));
    return items;
}

// The numbers after prefix in source ("12/3" gives 12 and 3); none when
// source is not of that kind.
std::vector<int> SourceNumbers(std::string_view source, std::string_view prefix) {
    if (!source.starts_with(prefix)) return {};
    std::vector<int> numbers;
    for (const char *at = source.data() + prefix.size(), *end = source.data() + source.size(); at < end;) {
        int n = 0;
        const auto [next, problem] = std::from_chars(at, end, n);
        if (problem != std::errc() || n < 0) return {};
        numbers.push_back(n);
        at = next == end ? end : next + 1;
    }
    return numbers;
}

Data SiteWriter::indexData() const {
    // The index sits at the site's top, so root is empty; it is the only page with the search box.
    Data d = page("", settings_.title, true);
    // These counts exist only after gather() has run.
    Put(d, "persons", std::to_string(counts_.persons));
    Put(d, "marriages", std::to_string(counts_.marriages));
    Put(d, "surnameCount", std::to_string(counts_.surnames));
    Put(d, "placeCount", std::to_string(counts_.places));
    Put(d, "letters", Letters(surnames_by_key_, "hasSurnames"));
    return d;
}

std::optional<Data> SiteWriter::indexList(std::string_view source, std::string_view name) const {
    // Only the "surnames" list is answered; any other name falls back to the context.
    if (name != "surnames") return std::nullopt;
    return LetterEntries(surnames_by_key_, source, [](const Surname& s) {
        Data item;
        Put(item, "surname", s.name);
        Put(item, "href", s.page);
        Put(item, "count", std::to_string(s.persons.size()));
        return item;
    });
}

Data SiteWriter::placesData() const {
    Data d = page("", "Places", false);
    Put(d, "placeCount", std::to_string(counts_.places));
    Put(d, "letters", Letters(places_by_key_, "hasPlaces"));
    return d;
}

// A letter's places, a place's events and an event's persons, each made
// when the place index reaches it.
std::optional<Data> SiteWriter::placesList(std::string_view source, std::string_view name) const {
    if (name == "places")
        return LetterEntries(places_by_key_, source, [](const Place& place) {
            Data item;
            Put(item, "place", place.name);
            Put(item, "id", place.anchor);
            SetListSource(item, std::string(kPlaceSource) + std::to_string(place.number));
            return item;
        });
    const bool events = name == "events";
    if (!events && name != "persons") return std::nullopt;
    // An events list needs just the place's number; a persons list needs "event P/I", the place
    // and the event's position there.
    const std::vector<int> numbers = SourceNumbers(source, events ? kPlaceSource : kEventSource);
    if (numbers.size() != (events ? 1U : 2U)) return std::nullopt;
    const auto placeNumber = static_cast<std::size_t>(numbers.front());
    // Rejects a number that names no gathered place before indexing.
    if (placeNumber >= places_in_order_.size()) return std::nullopt;
    const Place& place = *places_in_order_[placeNumber];
    Data items(Data::type::list);
    if (events) {
        for (std::size_t i = 0; i < place.events.size(); ++i) {
            const PlaceEvent& e = place.events[i];
            Data ed;
            Put(ed, "label", labels_[static_cast<std::size_t>(e.label)]);
            Put(ed, "hasDate", !e.date.empty());
            Put(ed, "date", e.date);
            SetListSource(ed, std::string(kEventSource) + std::to_string(placeNumber) + "/" + std::to_string(i));
            items.push_back(ed);
        }
        return items;
    }
    const auto eventNumber = static_cast<std::size_t>(numbers.back());
    if (eventNumber >= place.events.size()) return std::nullopt;
    // Zeros are empty partner slots. "and" is set from the second person on, so the template can
    // write "A and B".
    for (const int n : place.events[eventNumber].persons) {
        if (n == 0) continue;
        // places.html sits at the site's top, so the links take no root prefix.
        Data who = link(n, "");
        Put(who, "and", !items.is_empty_list());
        items.push_back(who);
    }
    return items;
}

// The persons, surnames and places the pages show, gathered in one pass
// so that every page can link to any other.
void SiteWriter::gather() {
    // Persons come first, then marriages. Slugs, numbering and sorting happen only after both
    // loops, once every place and surname is known.
    const DataFileSet& files = family_.files();
    const Options& options = family_.options();
    const int format = family_.dateFormat();
    auto addEvent = [&](const EventText& e, std::array<int, 2> persons) {
        if (IsBlank(e.place)) return;
        // operator[] creates the place on first use; the name is kept from that first use.
        Place& place = places_by_key_[placeKey(e.place)];
        if (place.name.empty()) place.name = TrimmedUtf8(e.place);
        const std::string label = LabelWord(e.label);
        // Labels are deduplicated by a linear search, and a new label is appended. Its position is
        // the number stored in the event.
        auto known = std::find(labels_.begin(), labels_.end(), label);
        if (known == labels_.end()) known = labels_.insert(known, label);
        place.events.push_back({TrimmedUtf8(e.date), YearOfDate(e.date, format),
                                static_cast<int>(known - labels_.begin()), persons});
    };
    for (int n = 1; n <= family_.highestPerson(); ++n) {
        const SitePerson& p = family_.person(n);
        // Hidden persons are counted before being skipped; private persons are counted and listed
        // under their surname but give no events.
        if (p.shown == Shown::Hidden) ++counts_.hiddenPersons;
        if (!p.shownAsLink()) continue;
        ++counts_.persons;
        if (p.shown == Shown::Private) ++counts_.privatePersons;
        const PersonRecord r = family_.record(n);
        const std::string surnameCp437 = SplitName(r.name).surname;
        Surname& surname = surnames_by_key_[UpperAscii(surnameCp437)];
        // An empty surname is keyed by "" and shown as "(no surname)". Its slug is empty, so its
        // page is "surname/no-surname.html".
        if (surname.name.empty()) surname.name = surnameCp437.empty() ? "(no surname)" : cp437::ToUtf8(surnameCp437);
        surname.persons.push_back(n);
        if (p.shown == Shown::Public)
            for (const EventText& e : PersonEvents(files, options, r)) addEvent(e, {n, 0});
    }
    for (int m = 1; m <= family_.highestMarriage(); ++m) {
        const MarriageRecord rec = family_.marriage(m);
        std::array<int, 2> partners{};
        int shown = 0;
        // Partners shown as links are packed from slot 0. A marriage with only the wife shown
        // gives {wife, 0}.
        for (const RecordRef& partner : {rec.husband, rec.wife})
            if (family_.person(partner.value()).shownAsLink())
                partners[static_cast<std::size_t>(shown++)] = partner.value();
        // A marriage counts only when at least one partner is shown.
        if (shown == 0) continue;
        ++counts_.marriages;
        if (family_.marriageEventsShown(m))
            for (const EventText& e : MarriageEvents(files, options, rec)) addEvent(e, partners);
    }

    SlugNames placeAnchors;
    // std::map walks its keys in order, so numbers follow the place index. Map nodes never move,
    // so the stored pointers stay valid.
    for (auto& [key, place] : places_by_key_) {
        place.number = static_cast<int>(places_in_order_.size());
        places_in_order_.push_back(&place);
        place.anchor = "place-" + placeAnchors.take(key, "place");
        std::stable_sort(place.events.begin(), place.events.end(), [](const PlaceEvent& a, const PlaceEvent& b) {
            // A year of 0 becomes 1048576, which puts undated events last. Years 1900, 0, 1850
            // sort as 1850, 1900, 0, and stable_sort keeps the gathered order among equal years.
            return (a.year == 0 ? 1 << 20 : a.year) < (b.year == 0 ? 1 << 20 : b.year);
        });
    }
    SlugNames surnamePages;
    for (auto& [key, surname] : surnames_by_key_) {
        surname.page = "surname/" + surnamePages.take(key, "no-surname") + ".html";
        // By given names (none shown for a private person), then by the year
        // of birth as text.
        struct Order {
            std::string given;
            std::string born;
            int person;
        };
        std::vector<Order> order;
        for (const int n : surname.persons) {
            const SitePerson& p = family_.person(n);
            // A private person's given name is empty, so private persons sort ahead of the others
            // with their surname.
            order.push_back({p.shown == Shown::Private ? "" : cp437::ToUtf8(SplitName(files.readPersonName(n)).given),
                             YearText(p.born), n});
        }
        std::stable_sort(order.begin(), order.end(), [](const Order& a, const Order& b) {
            return std::tie(a.given, a.born) < std::tie(b.given, b.born);
        });
        // Writes the sorted order back over the person numbers.
        for (std::size_t i = 0; i < order.size(); ++i) surname.persons[i] = order[i].person;
    }
    counts_.surnames = static_cast<int>(surnames_by_key_.size());
    counts_.places = static_cast<int>(places_by_key_.size());
}

// The index is one JSON object, {"persons":[...],"title":...}, its keys in
// order as the library writes them; each person's entry is written as the
// whole would write it, so that the entries are never all held at once.
std::string SiteWriter::searchIndex() const {
    // Compact output that keeps non-ASCII text as UTF-8; invalid UTF-8 bytes are replaced instead
    // of raising an error.
    auto dump = [](const nlohmann::json& value) {
        return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    };
    std::string text = std::string(kSearchIndexVariable) + " = {\"persons\":[";
    bool first = true;
    const DataFileSet& files = family_.files();
    for (int n = 1; n <= family_.highestPerson(); ++n) {
        const SitePerson& p = family_.person(n);
        if (!p.shownAsLink()) continue;
        // Keys "n" and "u" are always present, "b" and "d" only when the year is known, and "p"
        // only for public persons.
        nlohmann::json entry = {{"n", p.name}, {"u", SiteFamily::pagePath(n)}};
        if (p.born != 0) entry["b"] = YearText(p.born);
        if (p.died != 0) entry["d"] = YearText(p.died);
        if (p.shown == Shown::Public) {
            std::vector<std::string> places;
            for (const EventText& e : PersonEvents(files, family_.options(), family_.record(n))) {
                if (IsBlank(e.place)) continue;
                std::string place = TrimmedUtf8(e.place);
                // Each place appears once per person, in the order the events first give it.
                if (std::find(places.begin(), places.end(), place) == places.end()) places.push_back(std::move(place));
            }
            if (!places.empty()) entry["p"] = places;
        }
        // Entries are separated by commas, with none before the first.
        if (!first) text += ',';
        first = false;
        text += dump(entry);
    }
    text += "],\"title\":" + dump(settings_.title) + "};\n";
    return text;
}

SitePagesResult SiteWriter::write() {
    // Must run first: the pages use the places' anchors, the surnames' page paths and the counts.
    gather();
    Status s;
    // Each loop stops as soon as a render or emit returns failure.
    for (int n = 1; s && n <= family_.highestPerson(); ++n)
        if (family_.person(n).shownAsLink()) s = render(person_, SiteFamily::pagePath(n), personData(n));
    for (auto it = surnames_by_key_.begin(); s && it != surnames_by_key_.end(); ++it) {
        const Surname& surname = it->second;
        Data d = page(kSurnameRoot, surname.name, false);
        Put(d, "surname", surname.name);
        Put(d, "count", std::to_string(surname.persons.size()));
        SetListSource(d, std::string(kSurnameSource));
        // Answers only the "surnames" page's own "persons" list, linking that surname's persons in
        // their sorted order.
        const auto persons = [&](std::string_view source, std::string_view name) -> std::optional<Data> {
            if (source != kSurnameSource || name != "persons") return std::nullopt;
            Data list(Data::type::list);
            for (const int n : surname.persons) list.push_back(link(n, kSurnameRoot));
            return list;
        };
        s = render(surname_, surname.page, d, persons);
    }
    // The place index and the index come after all person pages, so the text-file counts are
    // complete by the time the result is returned.
    if (s)
        s = render(places_, "places.html", placesData(),
                   [this](std::string_view source, std::string_view name) { return placesList(source, name); });
    if (s)
        s = render(index_, "index.html", indexData(),
                   [this](std::string_view source, std::string_view name) { return indexList(source, name); });
    // The style and the script are sent as they are, without rendering.
    if (s) s = emit("style.css", templates_.style);
    if (s) s = emit("search.js", templates_.script);
    if (s) s = emit(kSearchIndexFile, searchIndex());
    // The counts are returned even after a failure, and reflect what was done up to that point.
    return {s, counts_};
}

}  // namespace

SitePagesResult WriteSitePages(const SiteFamily& family, const SiteTemplates& templates,
                               const SitePagesSettings& settings, const SiteFileSink& sink) {
    // Each template file marked as Mustache is parsed from its own text, found through its member
    // pointer. The first invalid one fails the whole write, with empty counts, before anything
    // reaches the sink.
    for (const TemplateFile& file : kTemplateFiles) {
        if (!file.mustache) continue;
        const Mustache parsed{templates.*file.text};
        if (!parsed.is_valid())
            return {Status::failure(std::string(file.name) + ": " + parsed.error_message()), {}};
    }
    SiteWriter writer(family, templates, settings, sink);
    return writer.write();
}

}  // namespace kw
