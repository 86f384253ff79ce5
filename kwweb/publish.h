#pragma once
// Publishing a site: the output folder is checked (it must be missing,
// empty, or hold an earlier site of this program and nothing else), every
// file is written into a work folder beside it, and the work folder takes
// its place when it is whole. A site lists its files in kSiteManifest, which
// is how a later run knows the folder for its own.
#include <string>
#include <string_view>
#include <vector>

#include "kwweb/site_pages.h"
#include "platform/status.h"

namespace kw {

inline constexpr std::string_view kSiteManifest = ".kwweb-site";
inline constexpr std::string_view kManifestHeading = "kwweb site";

// Ok when the folder may be replaced by a site; otherwise why not.
Status CheckOutputFolder(const std::string& outDir);

// The manifest of a site made of these files: their paths, one a line, in
// any order.
std::string SiteManifest(std::string_view files);

struct PublishResult {
    Status status;
    SiteCounts counts;
};
PublishResult PublishSite(const SiteFamily& family, const SiteTemplates& templates, const SitePagesSettings& settings,
                          const std::string& outDir);

}  // namespace kw
