// A small invented family for trying the program out.
#include "kinward/sample_family.h"

#include <array>
#include <filesystem>
#include <vector>

#include "common/console/alt_keys.h"
#include "common/database/alpha_index.h"
#include "common/database/data_file_set.h"
#include "common/database/family_links.h"
#include "common/names_dates/names.h"
#include "common/settings/options.h"
#include "kinward/reports/sideways_patterns.h"
#include "platform/dos_paths.h"
#include "platform/host.h"
#include "platform/whole_file.h"

namespace kw {

namespace {

// FitField cuts or pads each text to the width of its record field when the record is written.
// Each note becomes one message line.
struct SamplePerson {
    const char* name;
    char sex;
    const char* born;
    const char* bornPlace;
    const char* died;
    const char* diedPlace;
    const char* occupation;
    std::vector<const char*> notes;
};

// These numbers equal record numbers because the persons are stored in list order into files whose
// next person is 1.
struct SampleMarriage {
    int husband;  // index into the person list, from 1
    int wife;
    const char* married;
    const char* place;
    std::vector<int> children;
};

// Four generations of an invented family.
const std::vector<SamplePerson> kPeople = {
    {"Josiah Ezra Hollister", 'M', "14-Mar-1841", "Millbrook, Ohio", "02-Nov-1911", "Millbrook, Ohio", "Miller",
     {"Ran the grist mill on Walnut Creek for forty years.", "*Served in the county militia."}},
    {"Abigail Ruth Denning", 'F', " 3-Jun-1845", "Harlow, Pennsylvania", "19-Jan-1920", "Millbrook, Ohio", "", {}},
    {"Samuel Josiah Hollister", 'M', "22-Aug-1866", "Millbrook, Ohio", "30-Apr-1938", "Dayton, Ohio", "Carpenter",
     {"Built the family house on Ridge Road in 1894."}},
    {"Clara May Whitcomb", 'F', "11-Feb-1870", "Troy, Ohio", "07-Sep-1951", "Dayton, Ohio", "Schoolteacher", {}},
    {"Hannah Grace Hollister", 'F', "5/9/1868", "Millbrook, Ohio", "", "", "", {}},
    {"Thomas Reed", 'M', "ABT 1865", "Piqua, Ohio", "", "", "Farmer", {}},
    {"Edward Lyle Hollister", 'M', "18-Oct-1872", "Millbrook, Ohio", "12-Dec-1872", "Millbrook, Ohio", "", {}},
    {"Walter Samuel Hollister", 'M', " 9-Jul-1892", "Dayton, Ohio", "21-Mar-1967", "Columbus, Ohio", "Machinist",
     {"Worked at the Columbus rail shops.", "$$WALTER.TXT"}},
    {"Edith Louise Pruitt", 'F', "28-Dec-1894", "Xenia, Ohio", "14-Aug-1980", "Columbus, Ohio", "", {}},
    {"Florence Hollister", 'F', " 2-Apr-1895", "Dayton, Ohio", "", "", "Nurse", {}},
    {"Harold Clement Voss", 'M', "16-Jan-1890", "Springfield, Ohio", "", "", "Druggist", {}},
    {"Ruth Ann Reed", 'F', "1889", "Piqua, Ohio", "", "", "", {}},
    {"George Thomas Reed", 'M', "1891", "Piqua, Ohio", "", "", "", {}},
    {"Robert Walter Hollister", 'M', "30-May-1919", "Columbus, Ohio", "", "", "Engineer", {}},
    {"Margaret Jean Hollister", 'F', "12-Nov-1921", "Columbus, Ohio", "", "", "", {}},
    {"Dorothy Ellen Sayre", 'F', " 4-Jul-1922", "Marion, Ohio", "", "", "", {}},
    {"Walter Sayre Hollister", 'M', "15-Sep-1947", "Columbus, Ohio", "", "", "", {}},
    {"Susan Clara Hollister", 'F', " 8-Feb-1950", "Columbus, Ohio", "", "", "", {}},
    {"Evelyn Voss", 'F', "23-Jun-1918", "Springfield, Ohio", "", "", "", {}},
    {"Josiah Hollister Jr.", 'M', "1869", "Millbrook, Ohio", "1870", "Millbrook, Ohio", "", {}},
    {"*UNKNOWN", 'F', "", "", "", "", "", {}},
};

// Some persons take two roles. Person 5 is a child of marriage 1 and the wife in marriage 3, and
// person 10 is a child of marriage 2 and the wife in marriage 5.
const std::vector<SampleMarriage> kMarriages = {
    {1, 2, "10-Sep-1865", "Harlow, Pennsylvania", {3, 5, 20, 7}},
    {3, 4, "25-Dec-1890", "Troy, Ohio", {8, 10}},
    {6, 5, "1888", "Piqua, Ohio", {12, 13}},
    {8, 9, "14-Jun-1917", "Columbus, Ohio", {14, 15}},
    {11, 10, "", "", {19}},
    {14, 16, "20-Apr-1946", "Marion, Ohio", {17, 18}},
    {13, 21, "", "", {}},
};

}  // namespace

// The steps run in order: options, data files, persons, marriages, WALTER.TXT, ALT keys, flush.
// The first failure sets problem and returns false, and files written before it stay written.
bool WriteSampleFamily(const std::string& dir, std::string& problem) {
    auto fail = [&problem](const std::string& what) {
        problem = what;
        return false;
    };
    if (!SaveOptions(NewOptions(true, ""), (std::filesystem::path(dir) / "FOPTIONS.DT4").string()))
        return fail("cannot write the options file");
    HeadlessHost host;
    DosPaths paths(host, dir);
    DataFileSet files;
    if (Status opened = files.open(paths, ""); !opened) return fail(opened.reason());
    // Persons already in the directory would shift the numbering that kMarriages relies on.
    if (files.next().person != 1) return fail("the directory already holds persons");

    AlphaIndex index;
    index.load(files.alphaFile(), 0);
    for (const SamplePerson& p : kPeople) {
        PersonRecord rec;
        rec.name = FitField(p.name, 40);
        rec.sex = p.sex;
        rec.events[PersonRecord::Born].date = FitField(p.born, 15);
        rec.events[PersonRecord::Died].date = FitField(p.died, 15);
        rec.occupation = FitField(p.occupation, 25);
        std::array<EventPlace, PersonRecord::kEvents> places{};
        places[PersonRecord::Born] = {FitField(p.bornPlace, 40), std::string(5, ' ')};
        places[PersonRecord::Died] = {FitField(p.diedPlace, 40), std::string(5, ' ')};
        // Events other than born and died get an empty place, which is replaced by blanks of the
        // same 40 and 5 widths.
        for (auto& place : places)
            if (place.place.empty()) place = {std::string(40, ' '), std::string(5, ' ')};
        DataFileSet::MessageLines lines;
        // All message lines start blank and the notes fill the first ones. nullptr is passed when
        // a person has no notes.
        for (auto& line : lines) line = std::string(78, ' ');
        for (std::size_t i = 0; i < p.notes.size(); ++i) lines[i] = FitField(p.notes[i], 78);
        const FileResult created = files.storePerson(0, rec, places, p.notes.empty() ? nullptr : &lines, index);
        if (!created.ok()) return fail(created.problem());
    }

    for (const SampleMarriage& m : kMarriages) {
        // Its children and spouses link it before it is stored: the number it will take.
        const int number = files.next().marriage;
        MarriageRecord rec;
        rec.husband = RecordRef::to(m.husband);
        rec.wife = RecordRef::to(m.wife);
        rec.events[MarriageRecord::Married].date = FitField(m.married, 15);
        for (std::size_t i = 0; i < m.children.size(); ++i) {
            rec.children[i] = RecordRef::to(m.children[i]);
            PersonRecord child = files.readPerson(m.children[i]);
            child.parents = RecordRef::to(number);
            if (!files.writePerson(m.children[i], child)) return fail("cannot write a child");
        }
        for (int spouse : {m.husband, m.wife}) {
            PersonRecord p = files.readPerson(spouse);
            auto slot = FirstEmptySpouseSlot(p);
            // The spouse slot is taken from the person as read back, so a person in two marriages
            // gets two slots.
            if (!slot) return fail("too many marriages in the sample");
            p.spouses[*slot] = RecordRef::to(number);
            if (!files.writePerson(spouse, p)) return fail("cannot write a spouse");
        }
        const std::array<EventPlace, MarriageRecord::kEvents> places{
            EventPlace{FitField(m.place, 40), std::string(5, ' ')}, EventPlace{std::string(40, ' '), std::string(5, ' ')}};
        if (const FileResult saved = files.storeMarriage(0, rec, places); !saved.ok()) return fail(saved.problem());
    }
    // This is the file that Walter's "$$WALTER.TXT" note line names.
    const std::string note = "Walter kept a diary of the 1937 flood.\r\nThis file is linked from his message lines.\r\n";
    if (Status written = ReplaceWholeFile((std::filesystem::path(dir) / "WALTER.TXT").string(), note); !written)
        return fail("cannot write WALTER.TXT: " + written.reason());
    // The ALT-key file too, so the first start finds a complete data directory.
    AltKeys altKeys;
    // A failed load ends the setup with the ALT-key problem.
    if (!altKeys.load((std::filesystem::path(dir) / "ALTKEYS.DT4").string())) return fail("cannot write the ALT keys");
    // A failed flush goes through fail, so problem is set and false is returned.
    return files.flush() || fail("cannot flush the data files");
}

bool WriteSidewaysFile(const std::string& dir, std::string& problem) {
    const auto patterns = StoredSidewaysPatterns();
    const std::string path = (std::filesystem::path(dir) / std::string(kSidewaysFileName)).string();
    // The stored pattern bytes are written unchanged, replacing any file of that name in dir.
    const Status written = ReplaceWholeFile(path, {reinterpret_cast<const char*>(patterns.data()), patterns.size()});
    // problem is overwritten with the write's reason even when the write succeeds.
    problem = written.reason();
    return written.ok();
}

}  // namespace kw
