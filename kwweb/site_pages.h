#pragma once
// The pages of the family website, rendered from the templates: the index
// (title, counts, surnames A to Z, the search box), a page per person
// shown, a page per surname, the place index, and the search index the
// search script reads. Every text comes from code page 437 and goes out as
// UTF-8, escaped by the template engine.
#include <functional>
#include <string>
#include <string_view>

#include "common/reports/person_lines.h"
#include "kwweb/site_family.h"
#include "kwweb/site_templates.h"
#include "platform/dos_paths.h"
#include "platform/status.h"

namespace kw {

struct SiteCounts {
    int persons = 0;   // with a page of their own
    int privatePersons = 0;
    int hiddenPersons = 0;
    int marriages = 0;
    int surnames = 0;
    int places = 0;
    int files = 0;
    int textFiles = 0;         // "$$" text files shown on person pages
    int textFilesLeftOut = 0;  // not found, unreadable or outside the folders they may come from
};

struct SitePagesSettings {
    std::string title;
    std::string written;  // the date the site was written, as the footer shows it
    LivingRule living = LivingRule::Private;
    // The text of a "$$" message line's file, read as the reports read it;
    // none given: such lines are left out. The text must stay valid until
    // the site is written (the caller keeps it).
    std::function<const LinkedText&(std::string_view dosName)> linkedText{};
};

// Receives each file of the site: its path inside the site and its bytes.
using SiteFileSink = std::function<Status(std::string_view path, std::string_view bytes)>;

// Renders every page and file of the site into sink, stopping at the first
// failure it returns.
struct SitePagesResult {
    Status status;
    SiteCounts counts;
};
SitePagesResult WriteSitePages(const SiteFamily& family, const SiteTemplates& templates,
                               const SitePagesSettings& settings, const SiteFileSink& sink);

// The search index file's name, and the name of the variable it sets.
inline constexpr std::string_view kSearchIndexFile = "search-index.js";
inline constexpr std::string_view kSearchIndexVariable = "window.kwSearchIndex";

}  // namespace kw
