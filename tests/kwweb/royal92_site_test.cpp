// kwweb on a real family: royal92 imported from its GEDCOM file and
// published; every page is valid for tidy and every link leads inside the
// site.
#include <gtest/gtest.h>

#include "gedcom/gedcom_rig.h"
#include "kwweb/site_rig.h"

using namespace kwtest;

namespace {

class Royal92Site : public ::testing::Test {
protected:
    // Runs once for the whole suite, so the GEDCOM import and the kwweb run happen a single time
    // and every test reads the same published site through the static pointers.
    static void SetUpTestSuite() {
        data_ = new TempDir;
        out_ = new TempDir;
        kw::GedcomLog log;
        const kw::ImportOutcome imported = ImportText(GedcomFixture("royal92.ged"), data_->str(), log);
        // The import has to succeed before kwweb runs, since kwweb reads the data files the import
        // wrote into data_.
        ASSERT_TRUE(imported.ok()) << imported.status.reason();
        // The data directory is passed twice: once as kwweb's data folder, and again as RunWeb's
        // program directory. The site goes into the folder "site" inside out_.
        run_ = new WebRun(RunWeb({"--title", "Royal92", data_->str(), out_->file("site")}, data_->str()));
    }
    // Deletes in the reverse order of creation, so the run result goes first and then the two
    // temporary folders.
    static void TearDownTestSuite() {
        delete run_;
        delete out_;
        delete data_;
    }
    // Builds a fresh reader over the published folder on each call; it holds only the path.
    Site site() const { return Site(out_->file("site")); }

    static TempDir* data_;
    static TempDir* out_;
    static WebRun* run_;
};
TempDir* Royal92Site::data_ = nullptr;
TempDir* Royal92Site::out_ = nullptr;
WebRun* Royal92Site::run_ = nullptr;

TEST_F(Royal92Site, IsPublished) {
    // Each test checks the exit status first, so a failed run reports kwweb's error output instead
    // of many page mismatches.
    ASSERT_EQ(run_->status, 0) << run_->err;
    const Site s = site();
    // Person pages are named by record number; the expected texts show that record 1 is Victoria,
    // with her father as 133, her spouse as 2 and a child as 4.
    const std::string victoria = s.page("person/1.html");
    for (std::string_view part : {"<h1>Victoria Hanover</h1>", "<td>24-May-1819</td>",
                                  "<dt>Father</dt><dd><a href=\"../person/133.html\">Edward Augustus Hanover</a>",
                                  "Spouse: <a href=\"../person/2.html\">Albert Augustus Charles</a>",
                                  "<li><a href=\"../person/4.html\">Edward_VII Wettin</a>", "Title: Queen of England"})
        EXPECT_NE(victoria.find(part), std::string::npos) << part;
    // Every person with a page is in the search index, and only they.
    std::size_t pages = 0;
    // rfind with position 0 is a prefix test, so only files under person/ are counted.
    for (const std::string& f : s.files()) pages += f.rfind("person/", 0) == 0 ? 1 : 0;
    const nlohmann::json index = s.searchIndex();
    EXPECT_EQ(index["persons"].size(), pages);
    // The lower bound keeps the equality above from passing when both counts are zero.
    EXPECT_GT(pages, 2900u);
}

TEST_F(Royal92Site, EveryLinkResolves) {
    ASSERT_EQ(run_->status, 0) << run_->err;
    const std::vector<std::string> broken = BrokenLinks(site());
    // Google Test evaluates the streamed message only when the expectation fails, so front() is
    // reached only when the list is non-empty.
    EXPECT_TRUE(broken.empty()) << broken.size() << " broken, the first: " << broken.front();
}

TEST_F(Royal92Site, TidyFindsNoError) {
    ASSERT_EQ(run_->status, 0) << run_->err;
    const TidyReport tidy = Tidy(site());
    // The test skips rather than fails when no tidy command is found on the path.
    if (!tidy.ran) GTEST_SKIP() << "tidy is not installed (scripts/bootstrap.sh installs it)";
    EXPECT_TRUE(tidy.messages.empty()) << tidy.messages.size() << " messages, the first: " << tidy.messages.front();
}

}  // namespace
