// The built-in templates of the website (see site_templates.h).
#include "kwweb/site_templates.h"

namespace kw {

namespace {

// Scripts and styles come only from the site's own files: no inline script
// or style, nothing fetched from elsewhere.
constexpr std::string_view kHeader = R"KW(<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<meta http-equiv="Content-Security-Policy" content="default-src 'none'; script-src 'self'; style-src 'self'; img-src 'self'; base-uri 'none'">
<title>{{pageTitle}} - {{siteTitle}}</title>
<link rel="stylesheet" href="{{root}}style.css">
</head>
<body>
<header class="site">
<a class="home" href="{{root}}index.html">{{siteTitle}}</a>
<nav><a href="{{root}}index.html#surnames">Surnames</a> <a href="{{root}}places.html">Places</a> <a href="{{root}}index.html#search">Search</a></nav>
</header>
<main>
)KW";

// Closes main and the page. The search scripts are included only where the context sets search.
// search-index.js comes first because search.js reads window.kwSearchIndex once at load and stops
// when it is missing. Both are files of the site, since the header's Content-Security-Policy
// allows scripts only from 'self'. The privateNote sentence appears only when that flag is set.
constexpr std::string_view kFooter = R"KW(</main>
<footer class="site">
<p>{{siteTitle}}, written {{written}}.{{#privateNote}} Persons who may be living are shown by their surname only.{{/privateNote}}</p>
</footer>
{{#search}}<script src="{{root}}search-index.js"></script>
<script src="{{root}}search.js"></script>
{{/search}}</body>
</html>
)KW";

// The {{>link}} partial, rendered in the context of a father, mother, spouse, child or listed
// person. With no href the name is plain text, and the years span appears only when years is set.
constexpr std::string_view kLink =
    R"KW({{#href}}<a href="{{href}}">{{name}}</a>{{/href}}{{^href}}{{name}}{{/href}}{{#years}} <span class="years">({{years}})</span>{{/years}})KW";

// A chart drawn entirely from numbers in its context. width and height also form the viewBox, so
// one unit is one pixel. Lines come before boxes, so the boxes are painted over the lines that
// meet them. Each box is a link, and its sexClass picks the male, female or self styles of
// style.css. chart-scroll lets a chart wider than the page scroll sideways.
constexpr std::string_view kChart = R"KW(<figure class="chart {{kind}}">
<figcaption>{{caption}}</figcaption>
<div class="chart-scroll">
<svg xmlns="http://www.w3.org/2000/svg" width="{{width}}" height="{{height}}" viewBox="0 0 {{width}} {{height}}">
{{#lines}}<path class="line" d="{{d}}"></path>
{{/lines}}{{#boxes}}<a href="{{href}}"><rect class="box {{sexClass}}" x="{{x}}" y="{{y}}" width="{{w}}" height="{{h}}" rx="4"></rect><text x="{{tx}}" y="{{nameY}}">{{name}}</text><text class="years" x="{{tx}}" y="{{yearsY}}">{{years}}</text></a>
{{/boxes}}</svg>
</div>
</figure>
)KW";

// The home page; the header's Surnames and Search links aim at the section ids here. The form
// reloads index.html with q in the query, and search.js reads q back into the box, so a search
// works from disk as well as from a server. Every letter is listed; a letter with no surnames is a
// greyed span, and only letters with surnames get the heading their link targets.
constexpr std::string_view kIndex = R"KW({{>header}}
<h1>{{siteTitle}}</h1>
<p class="counts">{{persons}} persons, {{marriages}} marriages, {{surnameCount}} surnames, {{placeCount}} places.</p>
<section id="search">
<h2>Search</h2>
<form action="index.html" method="get" role="search">
<label for="q">Name, year or place</label>
<input id="q" name="q" type="search">
<button type="submit">Search</button>
</form>
<p id="hit-count"></p>
<ol id="hits"></ol>
</section>
<section id="surnames">
<h2>Surnames</h2>
<nav class="letters">{{#letters}}{{#hasSurnames}}<a href="#letter-{{id}}">{{letter}}</a>{{/hasSurnames}}{{^hasSurnames}}<span>{{letter}}</span>{{/hasSurnames}}
{{/letters}}</nav>
{{#letters}}{{#hasSurnames}}<h3 id="letter-{{id}}">{{letter}}</h3>
<ul class="surnames">
{{#surnames}}<li><a href="{{href}}">{{surname}}</a> <span class="count">({{count}})</span></li>
{{/surnames}}</ul>
{{/hasSurnames}}{{/letters}}</section>
{{>footer}}
)KW";

// A person's page. Facts, events, parents, marriage events, children, notes and text files each
// show only when their has-flag is set, and "No family is recorded." only when hasFamily is not.
// Note lines are joined with line breaks, and each text file goes in a pre, which the stylesheet
// wraps. The Charts heading is always written, even with no charts.
constexpr std::string_view kPerson = R"KW({{>header}}
<article class="person {{sexClass}}">
<h1>{{name}}</h1>
{{#private}}<p class="living">This person may be living: only the surname is shown.</p>
{{/private}}{{#hasFacts}}<dl class="facts">
{{#facts}}<dt>{{label}}</dt><dd>{{value}}</dd>
{{/facts}}</dl>
{{/hasFacts}}{{#hasEvents}}<table class="events">
<tbody>
{{#events}}<tr><th scope="row">{{label}}</th><td>{{date}}</td><td>{{#hasPlace}}<a href="{{placeHref}}">{{place}}</a>{{/hasPlace}}</td></tr>
{{/events}}</tbody>
</table>
{{/hasEvents}}<section class="family">
<h2>Family</h2>
{{#hasParents}}<dl class="parents">
{{#father}}<dt>Father</dt><dd>{{>link}}</dd>
{{/father}}{{#mother}}<dt>Mother</dt><dd>{{>link}}</dd>
{{/mother}}{{#adopted}}<dt>Adopted</dt><dd>into this family</dd>
{{/adopted}}</dl>
{{/hasParents}}{{#marriages}}<section class="marriage">
<h3>{{#spouse}}Spouse: {{>link}}{{/spouse}}{{^spouse}}Marriage{{/spouse}}</h3>
{{#hasEvents}}<ul class="marriage-events">
{{#events}}<li>{{label}} {{date}}{{#hasPlace}}, <a href="{{placeHref}}">{{place}}</a>{{/hasPlace}}</li>
{{/events}}</ul>
{{/hasEvents}}{{#hasChildren}}<h4>Children</h4>
<ol class="children">
{{#children}}<li>{{>link}}</li>
{{/children}}</ol>
{{/hasChildren}}</section>
{{/marriages}}{{^hasFamily}}<p>No family is recorded.</p>
{{/hasFamily}}</section>
{{#hasNotes}}<section class="notes">
<h2>Notes</h2>
{{#hasNoteLines}}<p>{{#notes}}{{line}}<br>
{{/notes}}</p>
{{/hasNoteLines}}{{#textFiles}}<h3>{{file}}</h3>
<pre>{{text}}</pre>
{{/textFiles}}</section>
{{/hasNotes}}<section class="charts">
<h2>Charts</h2>
{{#charts}}{{>chart}}{{/charts}}</section>
</article>
{{>footer}}
)KW";

// One surname's persons, each shown through the link partial.
constexpr std::string_view kSurname = R"KW({{>header}}
<h1>{{surname}}</h1>
<p class="counts">{{count}} persons.</p>
<ul class="persons">
{{#persons}}<li>{{>link}}</li>
{{/persons}}</ul>
{{>footer}}
)KW";

// The places page, lettered the same way as the home page's surnames. Each place section carries
// its id as an anchor. In an event, a person whose and flag is set gets " and " before the link,
// so persons after the first read "A and B".
constexpr std::string_view kPlaces = R"KW({{>header}}
<h1>Places</h1>
<p class="counts">{{placeCount}} places.</p>
<nav class="letters">{{#letters}}{{#hasPlaces}}<a href="#letter-{{id}}">{{letter}}</a>{{/hasPlaces}}{{^hasPlaces}}<span>{{letter}}</span>{{/hasPlaces}}
{{/letters}}</nav>
{{#letters}}{{#hasPlaces}}<h2 id="letter-{{id}}">{{letter}}</h2>
{{#places}}<section class="place" id="{{id}}">
<h3>{{place}}</h3>
<ul>
{{#events}}<li>{{label}}{{#hasDate}} {{date}}{{/hasDate}}: {{#persons}}{{#and}} and {{/and}}{{>link}}{{/persons}}</li>
{{/events}}</ul>
</section>
{{/places}}{{/hasPlaces}}{{/letters}}{{>footer}}
)KW";

// Served as style.css, the only stylesheet the header's policy permits, which is why no template
// has inline style. Colours are custom properties on :root, and the class names match the
// templates, such as .living, .years and the chart's .male, .female and .self. Below 40em the
// events table is stacked into blocks so that label, date and place fit a phone.
constexpr std::string_view kStyle = R"KW(/* The family website's look: one column on a phone, wider on a desktop. */
:root { --ink: #1d2330; --muted: #5b6472; --line: #9aa5b4; --paper: #fbfaf7; --accent: #1f5d8c;
        --male: #e3eef8; --female: #f8e6ee; --unknown: #eeeeee; }
* { box-sizing: border-box; }
body { margin: 0; font-family: Georgia, "DejaVu Serif", serif; color: var(--ink); background: var(--paper); line-height: 1.45; }
a { color: var(--accent); }
header.site { display: flex; flex-wrap: wrap; gap: 0.5em 1.5em; align-items: baseline; padding: 0.75em 1em; background: #24364b; }
header.site a { color: #fff; text-decoration: none; }
header.site .home { font-size: 1.2em; font-weight: bold; }
header.site nav a { margin-right: 1em; }
main { max-width: 60em; margin: 0 auto; padding: 0.5em 1em 2em; }
footer.site { max-width: 60em; margin: 0 auto; padding: 1em; color: var(--muted); font-size: 0.85em; border-top: 1px solid var(--line); }
h1 { font-size: 1.8em; margin: 0.4em 0; }
.years, .count { color: var(--muted); }
.living { font-style: italic; color: var(--muted); }
dl.facts, dl.parents { display: grid; grid-template-columns: max-content 1fr; gap: 0.2em 1em; }
dl dt { font-weight: bold; }
dl dd { margin: 0; }
table.events { border-collapse: collapse; margin: 0.5em 0; }
table.events th, table.events td { text-align: left; padding: 0.2em 1em 0.2em 0; vertical-align: top; }
section.marriage { border-left: 3px solid var(--line); padding-left: 0.8em; margin: 0.8em 0; }
.notes pre { white-space: pre-wrap; font-family: "DejaVu Sans Mono", monospace; font-size: 0.9em; }
nav.letters { display: flex; flex-wrap: wrap; gap: 0.3em 0.6em; font-size: 1.1em; margin: 0.5em 0; }
nav.letters span { color: var(--line); }
ul.surnames { columns: 14em; padding-left: 1.2em; }
form[role=search] { display: flex; flex-wrap: wrap; gap: 0.5em; align-items: center; }
form[role=search] input { flex: 1 1 12em; font-size: 1.1em; padding: 0.3em; }
form[role=search] button { font-size: 1.1em; }
figure.chart { margin: 1em 0; }
figure.chart figcaption { font-weight: bold; margin-bottom: 0.3em; }
.chart-scroll { overflow-x: auto; }
.chart svg { display: block; font-family: "DejaVu Sans", Arial, sans-serif; font-size: 13px; }
.chart .box { stroke: var(--line); stroke-width: 1; fill: var(--unknown); }
.chart .box.male { fill: var(--male); }
.chart .box.female { fill: var(--female); }
.chart .box.self { stroke: var(--ink); stroke-width: 2; }
.chart a:hover .box, .chart a:focus .box { stroke: var(--accent); stroke-width: 2; }
.chart text { fill: var(--ink); }
.chart text.years { fill: var(--muted); font-size: 11px; }
.chart .line { fill: none; stroke: var(--line); stroke-width: 1.5; }
@media (max-width: 40em) {
  h1 { font-size: 1.4em; }
  table.events, table.events tbody, table.events tr, table.events th, table.events td { display: block; }
  table.events tr { margin-bottom: 0.4em; }
}
)KW";

// The search: the index is a script of its own, so it loads from the disk
// (file:) as well as from a server. Hits are built as elements with text,
// never as markup.
constexpr std::string_view kScript = R"KW(// Search of the family website: every word typed must be found in a
// person's name, years or places; accents and case do not matter.
(function () {
  "use strict";
  var input = document.getElementById("q");
  var list = document.getElementById("hits");
  var count = document.getElementById("hit-count");
  var index = window.kwSearchIndex;
  if (!input || !list || !count || !index) { return; }
  var mostShown = 200;

  function fold(text) {
    return text.normalize("NFD").replace(/[\u0300-\u036f]/g, "").toLowerCase();
  }
  var entries = index.persons.map(function (p) {
    var text = [p.n, p.b || "", p.d || ""].concat(p.p || []).join(" ");
    return { person: p, text: fold(text) };
  });

  function years(p) {
    if (!p.b && !p.d) { return ""; }
    return " (" + (p.b || "") + "\u2013" + (p.d || "") + ")";
  }

  function show(query) {
    var words = fold(query).split(/\s+/).filter(function (w) { return w.length > 0; });
    list.textContent = "";
    if (words.length === 0) { count.textContent = ""; return; }
    var hits = entries.filter(function (e) {
      return words.every(function (w) { return e.text.indexOf(w) >= 0; });
    });
    count.textContent = hits.length === 1 ? "1 person found." : hits.length + " persons found.";
    hits.slice(0, mostShown).forEach(function (e) {
      var item = document.createElement("li");
      var link = document.createElement("a");
      link.href = e.person.u;
      link.textContent = e.person.n;
      item.appendChild(link);
      item.appendChild(document.createTextNode(years(e.person)));
      list.appendChild(item);
    });
    if (hits.length > mostShown) {
      count.textContent += " The first " + mostShown + " are shown.";
    }
  }

  var query = new URLSearchParams(window.location.search).get("q");
  if (query) { input.value = query; show(query); }
  input.addEventListener("input", function () { show(input.value); });
}());
)KW";

}  // namespace

// The templates used when no --templates folder is given; otherwise Publish starts from this set
// and then takes LoadTemplates' result in its place. Each field takes one of the constants above,
// whose text is static string literal storage.
SiteTemplates DefaultTemplates() {
    SiteTemplates t;
    // header and footer are also the {{>header}} and {{>footer}} partials that the index, person,
    // surname and places templates begin and end with.
    t.header = kHeader;
    t.footer = kFooter;
    t.link = kLink;
    t.chart = kChart;
    t.index = kIndex;
    t.person = kPerson;
    t.surname = kSurname;
    t.places = kPlaces;
    t.style = kStyle;
    t.script = kScript;
    return t;
}

}  // namespace kw
