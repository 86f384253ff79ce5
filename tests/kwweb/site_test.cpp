// kwweb on a small family: a person's page against the records, the living
// rule on the pages and in the search, escaping, the charts, the output
// folder rules, templates, the data lock, and every link and page of the
// site sound.
#include <gtest/gtest.h>

#include "common/settings/options.h"
#include "kwweb/publish.h"
#include "kwweb/site_templates.h"
#include "platform/cp437.h"
#include "platform/data_lock.h"
#include "kwweb/site_rig.h"

using namespace kw;
using namespace kwtest;

namespace {

// The family:
//   1 John Smith (1900-1970), Baker, born in London, two message lines
//   2 Mary Jones (1905-1980); married to John 1 Jun 1925 in York
//   their children in slot order: 4 Peter Smith (born 1950, living), then
//   3 Ann Smith (1926-2000, adopted)
//   5 Lisa Brown (born 1955, living), Peter's wife; their child
//   6 Tom Smith, no dates (living by his parents? no: by his own child or
//     spouse only, and he has none: not living)
//   7 Old Grey, no dates, whose son 8 Young Grey was born 1980: living
//   9 a name that is markup, 1800-1850; 10 Zoë Müller in code page 437
class WebSite : public ::testing::Test {
protected:
    SiteFamilyRig family;
    TempDir program;  // the program directory, with the options file
    TempDir outParent;
    std::string out = outParent.file("site");
    Site site{out};
    int john = 0, mary = 0, ann = 0, peter = 0, lisa = 0, tom = 0, oldGrey = 0, youngGrey = 0, markup = 0,
        zoe = 0;

    void SetUp() override {
        Options options = NewOptions(false, "");
        options.setText(TextSetting::OccupationLabel, "Trade:");
        ASSERT_TRUE(SaveOptions(options, program.file("FOPTIONS.DT4")));

        john = family.person("John Smith", 'M', "10-Jan-1900");
        family.date(john, PersonRecord::Died, " 5-Mar-1970");
        family.place(john, PersonRecord::Born, "London");
        family.edit(john, [](PersonRecord& p) {
            p.reference = FitField("R-17", 15);
            p.occupation = FitField("Baker", 25);
        });
        family.messages(john, {"Served in the war.", "Kept bees."});
        mary = family.person("Mary Jones", 'F', "12-Feb-1905");
        family.date(mary, PersonRecord::Died, " 1-Jan-1980");
        ann = family.person("Ann Smith", 'F', "12-Feb-1926");
        family.date(ann, PersonRecord::Died, " 1-Jan-2000");
        peter = family.person("Peter Smith", 'M', " 3-Apr-1950");
        const int parents = family.marry(john, mary, {peter, ann});
        family.marriageDate(parents, " 1-Jun-1925", "York");
        family.edit(ann, [](PersonRecord& p) { p.adopted = 'A'; });
        lisa = family.person("Lisa Brown", 'F', " 7-Jul-1955");
        tom = family.person("Tom Smith", 'M');
        family.marry(peter, lisa, {tom});
        oldGrey = family.person("Old Grey", 'M');
        youngGrey = family.person("Young Grey", 'M', " 1-Jan-1980");
        family.marry(oldGrey, 0, {youngGrey});
        markup = family.person("<script>alert(1)</script> O'Hara", 'M', " 1-Jan-1800");
        family.date(markup, PersonRecord::Died, " 1-Jan-1850");
        family.place(markup, PersonRecord::Born, "<i>Cork</i> & \"Kerry\"");
        family.messages(markup, {"</p><script src=x></script>"});
        zoe = family.person(cp437::FromUtf8("Zoë Müller"), 'F', " 2-Feb-1890");
        family.date(zoe, PersonRecord::Died, " 2-Feb-1960");
    }

    WebRun publish(std::vector<std::string> options = {}) {
        options.push_back(family.dir());
        options.push_back(out);
        return RunWeb(options, program.str());
    }
    std::string personPage(int n) { return site.page("person/" + std::to_string(n) + ".html"); }
};

bool Holds(const std::string& text, std::string_view part) { return text.find(part) != std::string::npos; }

TEST_F(WebSite, APersonPageHoldsHisRecords) {
    const WebRun run = publish({"--title", "The Smiths"});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string page = personPage(john);
    const std::vector<std::string_view> expected = {
        "<title>John Smith - The Smiths</title>",
        "<h1>John Smith</h1>",
        "<dt>Sex</dt><dd>Male</dd>",
        "<dt>Ref</dt><dd>R-17</dd>",
        "<dt>Trade</dt><dd>Baker</dd>",  // the user's label
        "<th scope=\"row\">Born</th><td>10-Jan-1900</td><td><a href=\"../places.html#place-london\">London</a></td>",
        "<th scope=\"row\">Died</th><td>5-Mar-1970</td>",
        "Spouse: <a href=\"../person/2.html\">Mary Jones</a> <span class=\"years\">(1905–1980)</span>",
        "<li>Married 1-Jun-1925, <a href=\"../places.html#place-york\">York</a></li>",
        "Served in the war.<br>\nKept bees.<br>",
    };
    for (std::string_view part : expected) EXPECT_TRUE(Holds(page, part)) << part << "\n" << page;
    // The children in slot order, not number order; Peter by his surname only.
    const auto peterAt = page.find("<li><a href=\"../person/4.html\">Living Smith</a></li>");
    const auto annAt = page.find("<li><a href=\"../person/3.html\">Ann Smith</a>");
    ASSERT_NE(peterAt, std::string::npos) << page;
    ASSERT_NE(annAt, std::string::npos) << page;
    EXPECT_LT(peterAt, annAt);
    EXPECT_FALSE(Holds(page, "Adopted"));

    const std::string annPage = personPage(ann);
    EXPECT_TRUE(Holds(annPage, "<dt>Father</dt><dd><a href=\"../person/1.html\">John Smith</a>")) << annPage;
    EXPECT_TRUE(Holds(annPage, "<dt>Mother</dt><dd><a href=\"../person/2.html\">Mary Jones</a>")) << annPage;
    EXPECT_TRUE(Holds(annPage, "<dt>Adopted</dt>")) << annPage;

    const std::string places = site.page("places.html");
    EXPECT_TRUE(Holds(places, "<section class=\"place\" id=\"place-york\">")) << places;
    EXPECT_TRUE(Holds(places, "Married 1-Jun-1925: <a href=\"person/1.html\">John Smith</a>")) << places;
    EXPECT_TRUE(Holds(places, " and <a href=\"person/2.html\">Mary Jones</a>")) << places;
}

// A "$$" message line's text file shows on the page, found in the program
// directory or the data directory; one elsewhere, or missing, is left out
// and counted; a private person's files are not read at all.
TEST_F(WebSite, TextFilesOfMessageLinesFromTheFoldersTheyMayComeFrom) {
    TempDir elsewhere;
    writeFile(family.dir() + "/BEES.TXT", "Forty hives.\r\n<b>honey</b> & wax   \r\n");
    writeFile(program.file("WAR.TXT"), "Royal Navy 1916-1918\r\n");
    writeFile(elsewhere.file("SECRET.TXT"), "not for the web\r\n");
    family.messages(tom, {"$$bees.txt", "$$WAR.TXT", "$$" + elsewhere.file("SECRET.TXT"), "$$GONE.TXT"});
    family.messages(peter, {"$$WAR.TXT"});

    const WebRun run = publish();
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string page = personPage(tom);
    EXPECT_TRUE(Holds(page, "<h3>bees.txt</h3>\n<pre>Forty hives.\n&lt;b&gt;honey&lt;/b&gt; &amp; wax\n</pre>")) << page;
    EXPECT_TRUE(Holds(page, "<h3>WAR.TXT</h3>\n<pre>Royal Navy 1916-1918\n</pre>")) << page;
    for (std::string_view leftOut : {"not for the web", "SECRET", "GONE"})
        EXPECT_FALSE(Holds(page, leftOut)) << leftOut << "\n" << page;
    EXPECT_FALSE(Holds(personPage(peter), "Royal Navy"));
    EXPECT_TRUE(Holds(run.out, ", 2 text files\n2 text files named in message lines were left out")) << run.out;
}

// A file linked by several persons shows on each page, and one that cannot
// be shown is counted for each line that names it.
TEST_F(WebSite, ATextFileLinkedBySeveralPersonsShowsOnEachPage) {
    writeFile(program.file("WAR.TXT"), "Royal Navy 1916-1918\r\n");
    family.messages(tom, {"$$WAR.TXT", "$$GONE.TXT"});
    family.messages(john, {"$$war.txt", "$$WAR.TXT", "$$GONE.TXT"});

    const WebRun run = publish();
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(Holds(personPage(tom), "<h3>WAR.TXT</h3>\n<pre>Royal Navy 1916-1918\n</pre>")) << personPage(tom);
    const std::string page = personPage(john);
    EXPECT_TRUE(Holds(page, "<h3>war.txt</h3>\n<pre>Royal Navy 1916-1918\n</pre>\n<h3>WAR.TXT</h3>\n<pre>Royal Navy 1916-1918\n</pre>"))
        << page;
    EXPECT_TRUE(Holds(run.out, ", 3 text files\n2 text files named in message lines were left out")) << run.out;
}

TEST_F(WebSite, TheLivingShowOnlyTheirSurnameByDefault) {
    ASSERT_EQ(publish().status, 0);
    const std::string page = personPage(peter);
    EXPECT_TRUE(Holds(page, "<h1>Living Smith</h1>")) << page;
    for (std::string_view leak : {"Peter", "1950", "Apr", "Lisa", "1955", "<dt>Sex</dt>"})
        EXPECT_FALSE(Holds(page, leak)) << leak << "\n" << page;
    // Still linked in the family, both ways.
    EXPECT_TRUE(Holds(page, "<a href=\"../person/1.html\">John Smith</a>")) << page;
    EXPECT_TRUE(Holds(page, "Spouse: <a href=\"../person/5.html\">Living Brown</a>")) << page;
    EXPECT_TRUE(Holds(page, "<a href=\"../person/6.html\">Tom Smith</a>")) << page;
    // A parent with no dates of his own is living by his son's birth.
    EXPECT_TRUE(Holds(personPage(oldGrey), "<h1>Living Grey</h1>"));
    // The living leave no event in the place index and no years or places in the search.
    const nlohmann::json index = site.searchIndex();
    for (const auto& entry : index["persons"]) {
        if (entry["u"] != "person/4.html") continue;
        EXPECT_EQ(entry["n"], "Living Smith");
        EXPECT_FALSE(entry.contains("b"));
        EXPECT_FALSE(entry.contains("p"));
    }
    EXPECT_TRUE(Holds(site.page("index.html"), "Persons who may be living are shown by their surname only."));
}

TEST_F(WebSite, TheLivingCanBeShownOrLeftOut) {
    ASSERT_EQ(publish({"--living", "show"}).status, 0);
    EXPECT_TRUE(Holds(personPage(peter), "<h1>Peter Smith</h1>"));
    EXPECT_TRUE(Holds(personPage(peter), "3-Apr-1950"));

    ASSERT_EQ(publish({"--living", "hide"}).status, 0);
    for (const int n : {peter, lisa, oldGrey}) EXPECT_FALSE(site.has("person/" + std::to_string(n) + ".html")) << n;
    const std::string page = personPage(john);
    EXPECT_FALSE(Holds(page, "person/4.html")) << page;
    EXPECT_FALSE(Holds(page, "Living")) << page;
    EXPECT_TRUE(Holds(page, "person/3.html")) << page;
    // Tom is not living; he keeps his page, without the parents left out.
    const std::string tomPage = personPage(tom);
    EXPECT_FALSE(Holds(tomPage, "person/4.html")) << tomPage;
    EXPECT_FALSE(Holds(tomPage, "person/5.html")) << tomPage;
    const nlohmann::json index = site.searchIndex();
    for (const auto& entry : index["persons"]) EXPECT_NE(entry["u"], "person/4.html");
    EXPECT_TRUE(BrokenLinks(site).empty());
}

TEST_F(WebSite, TextIsEscapedAndCodePage437BecomesUtf8) {
    ASSERT_EQ(publish().status, 0);
    const std::string page = personPage(markup);
    EXPECT_TRUE(Holds(page, "<h1>&lt;script&gt;alert(1)&lt;/script&gt; O&apos;Hara</h1>")) << page;
    EXPECT_TRUE(Holds(page, "&lt;i&gt;Cork&lt;/i&gt; &amp; &quot;Kerry&quot;")) << page;
    EXPECT_TRUE(Holds(page, "&lt;/p&gt;&lt;script src=x&gt;&lt;/script&gt;")) << page;
    EXPECT_FALSE(Holds(page, "<script")) << page;
    EXPECT_FALSE(Holds(page, "<i>")) << page;
    // Every page says where its scripts and styles may come from.
    for (const std::string& p : site.pages())
        EXPECT_TRUE(Holds(site.page(p), "content=\"default-src 'none'; script-src 'self'; style-src 'self';")) << p;
    EXPECT_TRUE(Holds(personPage(zoe), "<h1>Zoë Müller</h1>"));
    bool found = false;
    const nlohmann::json index = site.searchIndex();
    for (const auto& entry : index["persons"]) found |= entry["n"] == "Zoë Müller";
    EXPECT_TRUE(found);
}

// The boxes of a chart as (href, name) pairs, in order.
std::vector<std::pair<std::string, std::string>> ChartBoxes(const std::string& page, std::string_view kind) {
    const auto start = page.find("<figure class=\"chart " + std::string(kind) + "\">");
    const auto end = page.find("</figure>", start);
    const std::string chart = page.substr(start, end - start);
    static const std::regex box(R"re(<a href="([^"]*)"><rect class="box[^"]*"[^>]*></rect><text[^>]*>([^<]*)</text>)re");
    std::vector<std::pair<std::string, std::string>> boxes;
    for (auto it = std::sregex_iterator(chart.begin(), chart.end(), box); it != std::sregex_iterator(); ++it)
        boxes.emplace_back((*it)[1].str(), (*it)[2].str());
    return boxes;
}

TEST_F(WebSite, ChartsAreSvgBoxesThatLink) {
    ASSERT_EQ(publish().status, 0);
    using Boxes = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(ChartBoxes(personPage(tom), "ancestors"),
              (Boxes{{"../person/6.html", "Tom Smith"},
                     {"../person/4.html", "Living Smith"},
                     {"../person/5.html", "Living Brown"},
                     {"../person/1.html", "John Smith"},
                     {"../person/2.html", "Mary Jones"}}));
    EXPECT_EQ(ChartBoxes(personPage(john), "descendants"),
              (Boxes{{"../person/1.html", "John Smith"},
                     {"../person/4.html", "Living Smith"},
                     {"../person/6.html", "Tom Smith"},
                     {"../person/3.html", "Ann Smith"}}));
    const std::string page = personPage(john);
    EXPECT_TRUE(Holds(page, "<svg xmlns=\"http://www.w3.org/2000/svg\"")) << page;

    // A person left out takes his line with him.
    ASSERT_EQ(publish({"--living", "hide"}).status, 0);
    EXPECT_EQ(ChartBoxes(personPage(john), "descendants"),
              (Boxes{{"../person/1.html", "John Smith"}, {"../person/3.html", "Ann Smith"}}));
    EXPECT_EQ(ChartBoxes(personPage(tom), "ancestors"), (Boxes{{"../person/6.html", "Tom Smith"}}));
}

TEST_F(WebSite, TheSearchIndexHoldsNamesYearsAndPlaces) {
    ASSERT_EQ(publish().status, 0);
    const nlohmann::json index = site.searchIndex();
    ASSERT_EQ(index["persons"].size(), 10u);
    const nlohmann::json& first = index["persons"][0];
    EXPECT_EQ(first["n"], "John Smith");
    EXPECT_EQ(first["u"], "person/1.html");
    EXPECT_EQ(first["b"], "1900");
    EXPECT_EQ(first["d"], "1970");
    EXPECT_EQ(first["p"], nlohmann::json::array({"London"}));
    // The index page loads the index and the script; nothing else does.
    const std::string home = site.page("index.html");
    EXPECT_TRUE(Holds(home, "<script src=\"search-index.js\"></script>")) << home;
    EXPECT_TRUE(Holds(home, "<script src=\"search.js\"></script>")) << home;
    EXPECT_TRUE(Holds(home, "<form action=\"index.html\" method=\"get\" role=\"search\">")) << home;
    EXPECT_FALSE(Holds(personPage(john), "<script"));
}

TEST_F(WebSite, SurnamePagesAndTheIndexLetters) {
    ASSERT_EQ(publish().status, 0);
    const std::string home = site.page("index.html");
    EXPECT_TRUE(Holds(home, "<a href=\"surname/smith.html\">Smith</a> <span class=\"count\">(4)</span>")) << home;
    EXPECT_TRUE(Holds(home, "<a href=\"#letter-s\">S</a>")) << home;
    EXPECT_TRUE(Holds(home, "<span>Q</span>")) << home;
    EXPECT_TRUE(Holds(home, "10 persons, 3 marriages")) << home;
    // Sorted by given name: the living (shown as "Living") first, then Ann, John, Tom.
    const std::string smith = site.page("surname/smith.html");
    std::vector<std::size_t> at;
    for (std::string_view who : {"person/4.html", "person/3.html", "person/1.html", "person/6.html"})
        at.push_back(smith.find(who));
    EXPECT_TRUE(std::is_sorted(at.begin(), at.end())) << smith;
    EXPECT_EQ(std::count(at.begin(), at.end(), std::string::npos), 0) << smith;
}

TEST_F(WebSite, EveryLinkResolvesAndTidyFindsNoError) {
    ASSERT_EQ(publish().status, 0);
    EXPECT_EQ(BrokenLinks(site), std::vector<std::string>{});
    const TidyReport tidy = Tidy(site);
    if (!tidy.ran) GTEST_SKIP() << "tidy is not installed (scripts/bootstrap.sh installs it)";
    EXPECT_EQ(tidy.messages, std::vector<std::string>{});
    EXPECT_GT(tidy.svgLinkWarnings, 0);
}

TEST_F(WebSite, AFolderThatIsNotASiteIsNeverReplaced) {
    // A folder of the user's.
    std::filesystem::create_directory(out);
    writeFile(out + "/letter.txt", "mine");
    WebRun run = publish();
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(Holds(run.err, "not a website written by kwweb")) << run.err;
    EXPECT_EQ(directoryEntries(out), std::vector<std::string>{"letter.txt"});
    EXPECT_EQ(directoryEntries(outParent.path()), std::vector<std::string>{"site"});

    // A site of ours with a file of the user's put in.
    std::filesystem::remove_all(out);
    ASSERT_EQ(publish().status, 0);
    writeFile(out + "/person/notes.txt", "mine");
    run = publish();
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(Holds(run.err, "person/notes.txt")) << run.err;
    EXPECT_TRUE(site.has("person/notes.txt"));

    // A file where the folder should be.
    std::filesystem::remove_all(out);
    writeFile(out, "mine");
    EXPECT_EQ(publish().status, 1);
    EXPECT_EQ(readFile(out), "mine");
}

TEST_F(WebSite, AnEarlierSiteIsReplacedWhole) {
    ASSERT_EQ(publish({"--living", "show"}).status, 0);
    ASSERT_TRUE(site.has("person/4.html"));
    ASSERT_EQ(publish({"--living", "hide"}).status, 0);
    EXPECT_FALSE(site.has("person/4.html"));
    // Nothing is left beside it: the work folder became the site, the old site is gone.
    EXPECT_EQ(directoryEntries(outParent.path()), std::vector<std::string>{"site"});
    // The manifest lists every file of the site.
    std::vector<std::string> listed = {std::string(kSiteManifest)};
    const std::vector<std::string> lines = [&] {
        std::vector<std::string> l;
        std::istringstream in(site.page(std::string(kSiteManifest)));
        for (std::string line; std::getline(in, line);) l.push_back(line);
        return l;
    }();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], kManifestHeading);
    listed.insert(listed.end(), lines.begin() + 1, lines.end());
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, site.files());
}

TEST_F(WebSite, TheDataIsReadOnlyWhileNoProgramWrites) {
    DataLock writer;
    ASSERT_TRUE(writer.acquire(family.dir(), DataLock::Access::Write, "kinward").taken);
    const WebRun run = publish();
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(Holds(run.err, "the data is in use by kinward")) << run.err;
    EXPECT_FALSE(std::filesystem::exists(out));
    writer.release();
    // Another reader does not keep it out.
    DataLock reader;
    ASSERT_TRUE(reader.acquire(family.dir(), DataLock::Access::Read, "kwreport").taken);
    EXPECT_EQ(publish().status, 0);
}

TEST_F(WebSite, TemplatesFromAFolder) {
    TempDir templates;
    const WebRun written = RunWeb({"--write-templates", templates.str()}, program.str());
    ASSERT_EQ(written.status, 0) << written.err;
    std::vector<std::string> names;
    for (const TemplateFile& f : kTemplateFiles) names.emplace_back(f.name);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(directoryEntries(templates.path()), names);

    writeFile(templates.file("surname.mustache"), "{{>header}}<h1>Family {{surname}}</h1>{{>footer}}");
    writeFile(templates.file("style.css"), "body { color: green; }\n");
    ASSERT_EQ(publish({"--templates", templates.str()}).status, 0);
    EXPECT_TRUE(Holds(site.page("surname/smith.html"), "<h1>Family Smith</h1>"));
    EXPECT_EQ(site.page("style.css"), "body { color: green; }\n");

    // A value put in unescaped is refused, and nothing is written.
    std::filesystem::remove_all(out);
    for (std::string_view unescaped : {"<h1>{{{name}}}</h1>", "<h1>{{& name}}</h1>", "{{=<% %>=}}<%{name}%>"}) {
        writeFile(templates.file("person.mustache"), std::string(unescaped));
        const WebRun run = publish({"--templates", templates.str()});
        EXPECT_EQ(run.status, 1) << unescaped;
        EXPECT_TRUE(Holds(run.err, "person.mustache cannot be used")) << run.err;
        EXPECT_FALSE(std::filesystem::exists(out));
    }
}

TEST(WebCommandLine, UsageAndRefusals) {
    TempDir program;
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string_view says;
    } cases[] = {
        {{"--help"}, 0, "kwweb [OPTIONS] [DATA-DIR] OUT-DIR"},
        {{}, 2, "the output folder is missing"},
        {{"a", "b", "c"}, 2, "too many folders"},
        {{"--living", "maybe", "out"}, 2, "--living takes private, show or hide"},
        {{"--title"}, 2, "--title needs a value"},
        {{"--colour", "out"}, 2, "unknown option --colour"},
        {{program.str(), program.file("out")}, 1, "no data files"},
    };
    for (const Case& c : cases) {
        const WebRun run = RunWeb(c.args, program.str());
        EXPECT_EQ(run.status, c.status) << c.says;
        EXPECT_TRUE(Holds(run.out + run.err, c.says)) << run.out << run.err;
    }
}

}  // namespace
