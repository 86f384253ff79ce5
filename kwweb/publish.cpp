/*
 * Checks that an output folder may be replaced, then writes the site through a FolderBuild and
 * lists every written path in a manifest. PublishSite runs CheckOutputFolder before opening the
 * build. It gives WriteSitePages a sink that notes each path and writes its bytes, and writes the
 * manifest only after every page before committing. CheckOutputFolder reads that manifest back:
 * its heading line, then one path a line.
 */
#include "kwweb/publish.h"

#include <algorithm>
#include <set>

#include "platform/folder_build.h"
#include "platform/whole_file.h"

namespace kw {

namespace {

// Larger than the manifest of a site of the largest family.
constexpr std::size_t kLargestManifest = std::size_t{16} << 20;

}  // namespace

std::string SiteManifest(std::string_view files) {
    std::vector<std::string_view> paths;
    // Each path ends at a newline or at the end of the text; a final newline adds no empty path,
    // since the loop stops once at reaches the size: "b\na\n" gives "b" and "a".
    for (std::size_t at = 0, end = 0; at < files.size(); at = end + 1) {
        end = std::min(files.find('\n', at), files.size());
        paths.push_back(files.substr(at, end - at));
    }
    // Sorted, so the manifest does not depend on the order in which the pages were written.
    std::sort(paths.begin(), paths.end());
    std::string text = std::string(kManifestHeading) + "\n";
    for (const std::string_view path : paths) {
        text += path;
        text += '\n';
    }
    return text;
}

Status CheckOutputFolder(const std::string& outDir) {
    const FolderListing listing = ListFolder(outDir);
    if (!listing.status.ok()) return listing.status;
    if (!listing.exists) return {};
    if (!listing.isFolder) return Status::failure(outDir + " is not a folder");
    if (listing.files.empty()) return {};
    const auto manifestAt = std::find(listing.files.begin(), listing.files.end(), kSiteManifest);
    const std::string notASite = outDir + " holds files that are not a website written by kwweb; give an empty or new folder";
    if (manifestAt == listing.files.end()) return Status::failure(notASite);
    const WholeFile manifest = ReadWholeFile(outDir + "/" + std::string(kSiteManifest), kLargestManifest);
    if (!manifest.ok()) return Status::failure(outDir + "/" + std::string(kSiteManifest) + ": " + manifest.status.reason());
    const std::vector<std::string> lines = TextLines(manifest.bytes);
    // A manifest without its heading on the first line counts as no manifest.
    if (lines.empty() || lines.front() != kManifestHeading) return Status::failure(notASite);
    const std::set<std::string> ours(lines.begin() + 1, lines.end());
    // Every file but the manifest itself must be listed in it.
    for (const std::string& file : listing.files)
        if (file != kSiteManifest && !ours.count(file))
            return Status::failure(outDir + " holds " + file + ", which kwweb did not write; nothing was changed");
    return {};
}

PublishResult PublishSite(const SiteFamily& family, const SiteTemplates& templates, const SitePagesSettings& settings,
                          const std::string& outDir) {
    // Checked before the build opens, so a refused folder is left untouched.
    if (Status s = CheckOutputFolder(outDir); !s) return {s, {}};
    FolderBuild build;
    if (Status s = build.open(outDir); !s) return {s, {}};
    // The paths one a line: a site has a file for each person.
    std::string files;
    const SiteFileSink sink = [&](std::string_view path, std::string_view bytes) {
        files += path;
        files += '\n';
        return build.write(path, bytes);
    };
    SitePagesResult pages = WriteSitePages(family, templates, settings, sink);
    // A failed page returns before the manifest is written or the build committed.
    if (!pages.status) return {pages.status, pages.counts};
    Status s = build.write(kSiteManifest, SiteManifest(files));
    if (s) s = build.commit();
    // The manifest counts as one more file.
    ++pages.counts.files;
    return {s, pages.counts};
}

}  // namespace kw
