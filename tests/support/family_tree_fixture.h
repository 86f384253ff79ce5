#pragma once
// A small family written straight into data files, linked the way Add
// family links it: spouse slots, the marriage's husband, wife and children,
// and each child's parents link. The files are those of a temporary data
// directory, or a program state's open files.
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "common/database/data_file_set.h"
#include "platform/dos_paths.h"
#include "platform/host.h"
#include "support/test_support.h"

namespace kwtest {

class FamilyTree {
    TempDir dir_;
    kw::HeadlessHost host_;
    kw::DosPaths paths_{host_, dir_.str()};
    kw::DataFileSet own_;

public:
    FamilyTree() : files(own_) { must(own_.open(paths_, "")); }
    explicit FamilyTree(kw::DataFileSet& open) : files(open) {}

    // Appends a person; returns the code number.
    int person(std::string_view name, char sex, std::string_view born = "") {
        const int n = files.nextNumbers().person;
        kw::PersonRecord p;
        p.number = kw::NumberText(n);
        p.name = kw::FitField(name, 40);
        p.sex = sex;
        p.events[kw::PersonRecord::Born].date = kw::FitField(born, 15);
        must(files.writePerson(n, p));
        return n;
    }

    // Appends a marriage, puts it in the first empty spouse slot of both
    // partners (0: no partner) and links the children to it.
    int marry(int husband, int wife, const std::vector<int>& children = {}) {
        const int m = files.nextNumbers().marriage;
        kw::MarriageRecord rec;
        rec.number = kw::NumberText(m);
        rec.husband = kw::RecordRef::to(husband);
        rec.wife = kw::RecordRef::to(wife);
        std::size_t slot = 0;
        for (int c : children) {
            rec.children[slot++] = kw::RecordRef::to(c);
            edit(c, [&](kw::PersonRecord& p) { p.parents = kw::RecordRef::to(m); });
        }
        for (int spouse : {husband, wife})
            if (spouse != 0)
                edit(spouse, [&](kw::PersonRecord& p) { *firstEmpty(p) = kw::RecordRef::to(m); });
        must(files.writeMarriage(m, rec));
        return m;
    }

    template <class Change>
    void edit(int n, Change change) {
        kw::PersonRecord p = files.readPerson(n);
        change(p);
        must(files.writePerson(n, p));
    }
    template <class Change>
    void editMarriage(int m, Change change) {
        kw::MarriageRecord rec = files.readMarriage(m);
        change(rec);
        must(files.writeMarriage(m, rec));
    }

    // The temporary data directory.
    std::string dir() const { return dir_.str(); }
    // A file of the temporary data directory.
    std::string bytes(std::string_view fileName) const { return readFile(dir_.file(std::string(fileName))); }

    kw::DataFileSet& files;

private:
    // A fixture that cannot write its files has nothing to offer a test.
    static void must(const kw::Status& status) {
        if (!status) throw std::runtime_error("family tree fixture: " + status.reason());
    }
    static kw::RecordRef* firstEmpty(kw::PersonRecord& p) {
        for (auto& slot : p.spouses)
            if (slot.none()) return &slot;
        return nullptr;
    }
};

// The link code of a small number: a blank and the character 32 + n.
inline std::string link(int n) { return std::string(1, ' ') + static_cast<char>(32 + n); }

// Overwrites bytes of record n in a whole file's bytes.
inline void patch(std::string& file, std::size_t recordLength, int n, std::size_t offset, std::string_view bytes) {
    file.replace(static_cast<std::size_t>(n - 1) * recordLength + offset, bytes.size(), bytes);
}

}  // namespace kwtest
