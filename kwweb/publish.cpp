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

std::string SiteManifest(const std::vector<std::string>& files) {
    std::string text = std::string(kManifestHeading) + "\n";
    for (const std::string& f : files) text += f + "\n";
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
    if (!manifest.ok()) return Status::failure(outDir + "/" + std::string(kSiteManifest) + ": " + manifest.error);
    const std::vector<std::string> lines = TextLines(manifest.bytes);
    if (lines.empty() || lines.front() != kManifestHeading) return Status::failure(notASite);
    const std::set<std::string> ours(lines.begin() + 1, lines.end());
    for (const std::string& file : listing.files)
        if (file != kSiteManifest && !ours.count(file))
            return Status::failure(outDir + " holds " + file + ", which kwweb did not write; nothing was changed");
    return {};
}

PublishResult PublishSite(const SiteFamily& family, const SiteTemplates& templates, const SitePagesSettings& settings,
                          const std::string& outDir) {
    if (Status s = CheckOutputFolder(outDir); !s) return {s, {}};
    FolderBuild build;
    if (Status s = build.open(outDir); !s) return {s, {}};
    std::vector<std::string> files;
    const SiteFileSink sink = [&](std::string_view path, std::string_view bytes) {
        files.emplace_back(path);
        return build.write(path, bytes);
    };
    SitePagesResult pages = WriteSitePages(family, templates, settings, sink);
    if (!pages.status) return {pages.status, pages.counts};
    std::sort(files.begin(), files.end());
    Status s = build.write(kSiteManifest, SiteManifest(files));
    if (s) s = build.commit();
    ++pages.counts.files;
    return {s, pages.counts};
}

}  // namespace kw
