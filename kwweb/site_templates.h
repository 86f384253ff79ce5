#pragma once
// The templates a site is written with: mustache pages and partials, the
// stylesheet and the search script. Each is a file a user may change: a
// templates folder given to kwweb replaces each built-in one whose name it
// holds, and the built-in ones can be written out as a start.
//
// Every value goes into a page through the template engine's escaping: a
// template that would put a value in unescaped ({{{name}}} or {{&name}}) is
// refused, so no name or note of the data can become markup.
#include <array>
#include <string>
#include <string_view>

#include "platform/status.h"

namespace kw {

struct SiteTemplates {
    std::string header;   // header.mustache: the page's head and heading, a partial of each page
    std::string footer;   // footer.mustache: the page's end, scripts included
    std::string link;     // link.mustache: a person's name as a link, with years
    std::string chart;    // chart.mustache: a chart as inline SVG
    std::string index;    // index.mustache: the family's title, counts, surnames A to Z, search
    std::string person;   // person.mustache: one person
    std::string surname;  // surname.mustache: everyone of one surname
    std::string places;   // places.mustache: each place with its events
    std::string style;    // style.css, copied as it is
    std::string script;   // search.js, copied as it is
};

struct TemplateFile {
    std::string_view name;
    std::string SiteTemplates::*text;
    bool mustache;
};
inline constexpr std::array<TemplateFile, 10> kTemplateFiles{{
    {"header.mustache", &SiteTemplates::header, true},
    {"footer.mustache", &SiteTemplates::footer, true},
    {"link.mustache", &SiteTemplates::link, true},
    {"chart.mustache", &SiteTemplates::chart, true},
    {"index.mustache", &SiteTemplates::index, true},
    {"person.mustache", &SiteTemplates::person, true},
    {"surname.mustache", &SiteTemplates::surname, true},
    {"places.mustache", &SiteTemplates::places, true},
    {"style.css", &SiteTemplates::style, false},
    {"search.js", &SiteTemplates::script, false},
}};

SiteTemplates DefaultTemplates();

// The built-in templates with those of folder dir in place of any whose
// name it holds. Refused: a file that cannot be read, a template that does
// not parse or puts a value in unescaped (the reason names the file).
struct LoadedTemplates {
    Status status;
    SiteTemplates templates;
    int replaced = 0;  // how many came from the folder
};
LoadedTemplates LoadTemplates(const std::string& dir);

// Writes the built-in templates into folder dir (made when missing); an
// existing file of the same name is not overwritten.
Status WriteDefaultTemplates(const std::string& dir);

}  // namespace kw
