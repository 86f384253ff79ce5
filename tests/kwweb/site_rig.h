#pragma once
// What the website tests share: a small family written into data files
// with places and message lines, kwweb run on it as from the command line,
// the pages read back, and the walk over every link of a site.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <array>
#include <cstdio>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "common/database/data_file_set.h"
#include "common/names_dates/fixed_text.h"
#include "kwweb/command_line.h"
#include "kwweb/site_pages.h"
#include "platform/host.h"
#include "support/family_tree_fixture.h"
#include "support/test_support.h"

namespace kwtest {

// The output of one run of kwweb.
struct WebRun {
    int status = -1;
    std::string out;
    std::string err;
};

inline WebRun RunWeb(const std::vector<std::string>& args, const std::string& programDir) {
    kw::HeadlessHost host;  // today: 10 December 2026
    std::ostringstream out, err;
    WebRun run;
    run.status = kw::RunKwWeb(args, host, programDir, out, err);
    run.out = out.str();
    run.err = err.str();
    return run;
}

// A family with the means to give its persons places and message lines.
class SiteFamilyRig : public FamilyTree {
public:
    void place(int n, kw::PersonRecord::Event event, std::string_view where) {
        kw::PersonRecord p = files.readPerson(n);
        const kw::FileResult saved = files.saveEventPlace(p.events[event].place, {std::string(where), "     "},
                                                          p.number, static_cast<int>(event) + 1);
        if (!saved.ok()) throw std::runtime_error(saved.problem());
        edit(n, [&](kw::PersonRecord& r) { r.events[event].place = p.events[event].place; });
    }
    void date(int n, kw::PersonRecord::Event event, std::string_view when) {
        edit(n, [&](kw::PersonRecord& r) { r.events[event].date = kw::FitField(when, 15); });
    }
    void messages(int n, const std::vector<std::string>& lines) {
        kw::PersonRecord p = files.readPerson(n);
        std::array<std::string, kw::PersonRecord::kMessageSlots> all;
        for (std::size_t i = 0; i < lines.size(); ++i) all[i] = kw::FitField(lines[i], 78);
        for (std::size_t i = lines.size(); i < all.size(); ++i) all[i] = std::string(78, ' ');
        const kw::FileResult saved = files.saveMessageLines(p, all);
        if (!saved.ok()) throw std::runtime_error(saved.problem());
        edit(n, [&](kw::PersonRecord& r) { r.messages = p.messages; });
    }
    void marriageDate(int m, std::string_view when, std::string_view where) {
        kw::MarriageRecord rec = files.readMarriage(m);
        rec.events[kw::MarriageRecord::Married].date = kw::FitField(when, 15);
        const kw::FileResult saved = files.saveEventPlace(rec.events[kw::MarriageRecord::Married].place,
                                                          {std::string(where), "     "}, rec.number, 6);
        if (!saved.ok()) throw std::runtime_error(saved.problem());
        editMarriage(m, [&](kw::MarriageRecord& r) { r.events = rec.events; });
    }
};

// A site written into a folder: its pages read back.
class Site {
public:
    explicit Site(std::filesystem::path root) : root_(std::move(root)) {}
    const std::filesystem::path& root() const { return root_; }
    bool has(const std::string& path) const { return std::filesystem::is_regular_file(root_ / path); }
    std::string page(const std::string& path) const { return readFile((root_ / path).string()); }
    // Every file of the site, relative to its root, sorted.
    std::vector<std::string> files() const {
        std::vector<std::string> all;
        for (const auto& e : std::filesystem::recursive_directory_iterator(root_))
            if (e.is_regular_file()) all.push_back(std::filesystem::relative(e.path(), root_).generic_string());
        std::sort(all.begin(), all.end());
        return all;
    }
    std::vector<std::string> pages() const {
        std::vector<std::string> html;
        for (const std::string& f : files())
            if (f.size() > 5 && f.compare(f.size() - 5, 5, ".html") == 0) html.push_back(f);
        return html;
    }
    // The search index the search script reads, as JSON.
    nlohmann::json searchIndex() const {
        std::string text = page(std::string(kw::kSearchIndexFile));
        const std::string start = std::string(kw::kSearchIndexVariable) + " = ";
        EXPECT_EQ(text.rfind(start, 0), 0u);
        text = text.substr(start.size());
        while (!text.empty() && (text.back() == '\n' || text.back() == ';')) text.pop_back();
        return nlohmann::json::parse(text);
    }

private:
    std::filesystem::path root_;
};

// Every value of an href or src attribute of a page.
inline std::vector<std::string> LinksOf(const std::string& html) {
    static const std::regex attribute(R"re(\s(?:href|src|action)="([^"]*)")re");
    std::vector<std::string> links;
    for (auto it = std::sregex_iterator(html.begin(), html.end(), attribute); it != std::sregex_iterator(); ++it)
        links.push_back((*it)[1].str());
    return links;
}

// Each link of each page that does not lead to a file of the site (or to an
// element of the id it names), as "page: link".
inline std::vector<std::string> BrokenLinks(const Site& site) {
    static const std::regex idAttribute(R"re(\sid="([^"]*)")re");
    std::map<std::string, std::set<std::string>> ids;
    auto idsOf = [&](const std::string& path) -> const std::set<std::string>& {
        auto found = ids.find(path);
        if (found != ids.end()) return found->second;
        std::set<std::string>& set = ids[path];
        const std::string html = site.page(path);
        for (auto it = std::sregex_iterator(html.begin(), html.end(), idAttribute); it != std::sregex_iterator(); ++it)
            set.insert((*it)[1].str());
        return set;
    };
    std::vector<std::string> broken;
    for (const std::string& page : site.pages()) {
        const std::filesystem::path dir = std::filesystem::path(page).parent_path();
        for (const std::string& link : LinksOf(site.page(page))) {
            const auto hash = link.find('#');
            const std::string file = link.substr(0, hash);
            const std::string fragment = hash == std::string::npos ? "" : link.substr(hash + 1);
            const std::string target = file.empty() ? page : (dir / file).lexically_normal().generic_string();
            const bool inside = link.find(':') == std::string::npos && target.rfind("..", 0) != 0;
            if (!inside || !site.has(target) || (!fragment.empty() && !idsOf(target).count(fragment)))
                broken.push_back(page + ": " + link);
        }
    }
    return broken;
}

// What tidy says of the pages: each message line that is not the warning
// tidy gives for every link inside an SVG drawing (it knows SVG's <a> by
// HTML's rules only), and whether tidy could be run.
struct TidyReport {
    bool ran = false;
    std::vector<std::string> messages;
    int svgLinkWarnings = 0;
};
inline TidyReport Tidy(const Site& site) {
    TidyReport report;
    if (std::system("command -v tidy >/dev/null 2>&1") != 0) return report;
    report.ran = true;
    const std::vector<std::string> pages = site.pages();
    // Many pages to one run of tidy, which names each file before its messages.
    constexpr std::size_t kBatch = 200;
    for (std::size_t first = 0; first < pages.size(); first += kBatch) {
        std::string command = "cd '" + site.root().string() + "' && tidy -e -q --gnu-emacs yes";
        for (std::size_t i = first; i < std::min(first + kBatch, pages.size()); ++i) command += " '" + pages[i] + "'";
        command += " 2>&1";
        FILE* pipe = ::popen(command.c_str(), "r");
        if (!pipe) {
            report.messages.push_back("tidy could not be started");
            return report;
        }
        std::string output;
        char buffer[4096];
        while (std::size_t got = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, got);
        const int status = ::pclose(pipe);
        std::istringstream lines(output);
        for (std::string line; std::getline(lines, line);) {
            if (line.find("Warning: <a> proprietary attribute \"href\"") != std::string::npos) ++report.svgLinkWarnings;
            else if (!line.empty()) report.messages.push_back(line);
        }
        // 0 clean, 1 warnings, 2 errors.
        if (WEXITSTATUS(status) > 1) report.messages.push_back("tidy exit status " + std::to_string(WEXITSTATUS(status)));
    }
    return report;
}

}  // namespace kwtest
