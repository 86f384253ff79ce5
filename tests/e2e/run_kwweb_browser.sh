#!/usr/bin/env bash
# The family website in a real browser: royal92 imported with kwgedcom and
# published with kwweb, then headless Chromium loads the index, a person page
# and a search URL; the DOM it dumps after the scripts ran must hold the
# expected names. Screenshots at phone and desktop widths are kept in
# ARTEFACT-DIR for a person to look at; they are not compared.
#
#   run_kwweb_browser.sh KWGEDCOM KWWEB ROYAL92.GED ARTEFACT-DIR
#
# Exit status 77 (skipped) when chromium is not installed.
set -euo pipefail
kwgedcom=$(realpath "$1") kwweb=$(realpath "$2") gedcom=$(realpath "$3") artefacts=$4

browser=$(command -v chromium || command -v chromium-browser || true)
if [ -z "$browser" ]; then
  echo "SKIPPED: chromium is not installed (scripts/bootstrap.sh installs it with the other packages)"
  exit 77
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/data"
(cd "$work/data" && "$kwgedcom" import "$gedcom" . >/dev/null)
"$kwweb" --title "Royal92" "$work/data" "$work/site"

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# The page as the browser holds it once its scripts ran.
dom() {
  timeout 120 "$browser" --headless --no-sandbox --disable-gpu --user-data-dir="$work/profile" \
    --dump-dom "file://$work/site/$1" 2>/dev/null
}
expect() {  # URL TEXT...
  local url=$1; shift
  local page
  page=$(dom "$url")
  for text in "$@"; do
    grep -qF -- "$text" <<<"$page" || fail "$url does not show: $text"
  done
}

expect "index.html" '<h1>Royal92</h1>' '>Hanover</a>' '<a href="places.html">Places</a>'
expect "person/1.html" '<h1>Victoria Hanover</h1>' '<svg' '<a href="../person/133.html"><rect class="box male"' \
  'Albert Augustus Charles</a>'
# The search runs on load: the hits are put into the page by the script.
expect "index.html?q=victoria" '<p id="hit-count">17 persons found.</p>' \
  '<li><a href="person/1.html">Victoria Hanover</a> (1819–1901)</li>'
expect "index.html?q=victoria%201840" '<p id="hit-count">1 person found.</p>' \
  '<a href="person/3.html">Victoria Adelaide Mary</a>'
expect "index.html?q=zzzz" '<p id="hit-count">0 persons found.</p>'

mkdir -p "$artefacts"
shot() {  # NAME WIDTH HEIGHT URL
  rm -f "$artefacts/$1.png"
  timeout 120 "$browser" --headless --no-sandbox --disable-gpu --hide-scrollbars --user-data-dir="$work/profile" \
    --window-size="$2,$3" --screenshot="$artefacts/$1.png" "file://$work/site/$4" >/dev/null 2>&1 || true
  if [ -s "$artefacts/$1.png" ] && head -c 8 "$artefacts/$1.png" | grep -q PNG; then
    echo "screenshot: $artefacts/$1.png"
  else
    fail "no screenshot $1"
  fi
}
shot person-phone 390 1600 person/1.html
shot person-desktop 1280 1100 person/1.html
shot search-phone 390 844 "index.html?q=victoria"
shot search-desktop 1280 900 "index.html?q=victoria"

if [ "$failures" -gt 0 ]; then
  echo "$failures failed"
  exit 1
fi
echo "browser: index, person page and search shown as expected"
