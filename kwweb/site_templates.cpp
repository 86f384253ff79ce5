/*
 * Builds the set of site templates: the built-in ones, with each file of a user's templates folder
 * put in place of the built-in one of the same name, or the built-in ones written out into a
 * folder. Both directions walk kTemplateFiles, whose member pointers tie each file name to its
 * field of SiteTemplates. Mustache files are checked before use; the stylesheet and script are
 * taken as they are.
 */
#include "kwweb/site_templates.h"

#include <kainjow/mustache.hpp>

#include <algorithm>

#include "platform/folder_build.h"
#include "platform/whole_file.h"

namespace kw {

namespace {

// Larger than any page template or stylesheet a user writes.
constexpr std::size_t kLargestTemplate = std::size_t{1} << 20;

// Why a template cannot be used; empty when it can. A changed delimiter
// would hide an unescaped tag from this check, so it is refused too.
std::string TemplateProblem(const std::string& text) {
    // These are plain substring searches over the whole text, so a "{{{" anywhere, even inside a
    // comment tag or ordinary text, refuses the file.
    if (text.find("{{{") != std::string::npos || text.find("{{&") != std::string::npos)
        return "it puts a value in unescaped ({{{...}}} or {{&...}})";
    if (text.find("{{=") != std::string::npos) return "it changes the tag delimiters";
    // Parsed with the same engine that renders the pages, so a template that passes here also
    // parses there; its own error message becomes the reason.
    kainjow::mustache::mustache parsed{text};
    if (!parsed.is_valid()) return parsed.error_message();
    return {};
}

}  // namespace

LoadedTemplates LoadTemplates(const std::string& dir) {
    LoadedTemplates loaded;
    // Starting from the defaults means a file missing from the folder keeps its built-in text;
    // replaced counts only the files read.
    loaded.templates = DefaultTemplates();
    const FolderListing listing = ListFolder(dir);
    if (!listing.status.ok() || !listing.exists || !listing.isFolder) {
        loaded.status = Status::failure("the templates folder " + dir + " " +
                                        (listing.status.ok() ? std::string("is not a folder") : listing.status.reason()));
        return loaded;
    }
    for (const TemplateFile& file : kTemplateFiles) {
        // Only listed names are read; any other file in the folder is ignored.
        if (std::find(listing.files.begin(), listing.files.end(), file.name) == listing.files.end()) continue;
        const std::string path = dir + "/" + std::string(file.name);
        WholeFile read = ReadWholeFile(path, kLargestTemplate);
        if (!read.ok()) {
            loaded.status = Status::failure(path + ": " + read.error);
            return loaded;
        }
        if (file.mustache)
            if (const std::string problem = TemplateProblem(read.bytes); !problem.empty()) {
                loaded.status = Status::failure(path + " cannot be used: " + problem);
                return loaded;
            }
        // On a later failure the returned templates still hold the files replaced before it, with
        // the status set to failure.
        loaded.templates.*file.text = std::move(read.bytes);
        ++loaded.replaced;
    }
    return loaded;
}

Status WriteDefaultTemplates(const std::string& dir) {
    // The folder is listed only after it is made, so files already there are seen and skipped
    // below.
    if (Status made = MakeFolder(dir); !made) return made;
    const FolderListing listing = ListFolder(dir);
    if (!listing.status.ok()) return listing.status;
    const SiteTemplates defaults = DefaultTemplates();
    for (const TemplateFile& file : kTemplateFiles) {
        if (std::find(listing.files.begin(), listing.files.end(), file.name) != listing.files.end()) continue;
        // The first failed write returns at once; files written before it stay.
        if (Status s = ReplaceWholeFile(dir + "/" + std::string(file.name), defaults.*file.text); !s) return s;
    }
    return {};
}

}  // namespace kw
