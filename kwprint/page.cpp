/*
 * Keeps the print head's position and the page under it, and hands finished pages to a PageSink.
 * Printer languages call moveTo, strike and dots to put ink on the page, and feed, reverse, setY
 * and formFeed to move the paper. eject sends the page out and starts a fresh one; after
 * kMostPages ejects, the carriage stops and later calls do nothing. Notes gathers each distinct
 * message once, up to kMost, and keeps one end-of-input note that is always listed last.
 */
#include "kwprint/page.h"

#include <algorithm>
#include <cmath>

namespace kw::printer {

namespace {

// Places closer than this are one place (a head moved back and forth by
// fractions of an inch does not land exactly where it was).
constexpr double kSamePlace = 1e-6;
// The shortest form a printer can be told of: one dot row.
constexpr double kShortestForm = 1.0 / 216;

}  // namespace

Sheet SheetOf(Paper paper) {
    switch (paper) {
    case Paper::A4: return {210.0 / 25.4, 297.0 / 25.4};
    case Paper::Card: return {5.0, 3.0};
    // Letter falls through to the default below, so any value not listed also gets a Letter sheet.
    case Paper::Letter: break;
    }
    return {8.5, 11.0};
}

// Only cards use their own height as the form length; A4 paper is still fed as 11-inch forms.
double FormLengthOn(Paper paper) { return paper == Paper::Card ? SheetOf(paper).height : 11.0; }

int ColumnOf(double characters) {
    // The value is clamped to 0 through kMostLines, then rounded: 7.6 gives 8 and -3 gives 0.
    return static_cast<int>(std::lround(std::clamp(characters, 0.0, static_cast<double>(Carriage::kMostLines))));
}

bool Page::inked() const { return !marks.empty() || !bands.empty(); }

double Page::inkRight() const {
    double right = 0;
    for (const Mark& m : marks) right = std::max(right, m.x + m.style.pitch);
    for (const DotBand& b : bands)
        if (!b.columns.empty())
            right = std::max(right, b.x + static_cast<double>(b.columns.size() - 1) * b.columnPitch + b.pinPitch);
    return right;
}

void Notes::add(const std::string& note) {
    // A repeated note is dropped, and once the list is full nothing more is taken.
    if (full_ || !seen_.insert(note).second) return;
    // The 21st distinct note is replaced by a single summary line, which closes the list.
    if (list_.size() == kMost) {
        list_.push_back("more problems were found; only the first are shown");
        full_ = true;
        return;
    }
    list_.push_back(note);
}

void Notes::foreignCode(const std::string& note) {
    ++foreignCodes_;
    if (!note.empty()) add(note);
}

void Notes::endOfInput(const std::string& note) {
    // Only the first ending is kept; list() appends it outside the kMost cap.
    if (ending_.empty()) ending_ = note;
}

std::vector<std::string> Notes::list() const {
    std::vector<std::string> all = list_;
    if (!ending_.empty()) all.push_back(ending_);
    return all;
}

Carriage::Carriage(PageSink& sink, const Form& form, Notes& notes) : sink_(sink), notes_(notes) {
    setForm(form);
    y_ = form_.top;
    startPage();
}

void Carriage::setForm(const Form& form) {
    form_ = form;
    // Keeping the bottom at least one dot row below the top guarantees that feed's page-break loop
    // advances.
    form_.bottom = std::max(form_.bottom, form_.top + kShortestForm);
    // A page that already has ink keeps its old sheet until it is ejected.
    if (!page_.inked()) page_.sheet = form_.sheet;
}

void Carriage::moveTo(double x, int column) {
    x_ = std::max(0.0, x);
    column_ = std::max(0, column);
}

void Carriage::strike(std::uint8_t byte, const Style& style) {
    if (stopped_) return;
    // A character that is not recorded still moves the head on, so the columns after it keep their
    // places.
    if (x_ + style.pitch > kWidest + kSamePlace || column_ >= kMostColumns) {
        notes_.add("text beyond " + std::to_string(static_cast<int>(kWidest)) + " inches or " +
                   std::to_string(kMostColumns) + " columns from the left edge of the paper is not printed");
    } else if (page_.marks.size() >= kMostMarks) {
        notes_.add("a page holds more characters than can be printed on it; the rest are left out");
    } else {
        page_.marks.push_back(Mark{x_, y_, line_, column_, byte, style});
    }
    x_ += style.pitch;
    ++column_;
}

void Carriage::dots(DotBand band) {
    const double start = band.x;
    const double width = static_cast<double>(band.columns.size()) * band.columnPitch;
    if (stopped_) return;
    if (band.columnPitch > 0 && start + width > kWidest + kSamePlace) {
        const double room = std::max(0.0, kWidest - start);
        // The band is cut to the columns that fit. For example, starting at 23.5 inches with a
        // 1/60 pitch leaves room for 30 columns.
        band.columns.resize(static_cast<std::size_t>(room / band.columnPitch));
        notes_.add("graphics beyond " + std::to_string(static_cast<int>(kWidest)) +
                   " inches from the left edge of the paper are not printed");
    }
    const bool anyDot = std::any_of(band.columns.begin(), band.columns.end(), [](std::uint32_t c) { return c != 0; });
    // A band with no dots is dropped, so blank graphics do not make a page inked.
    if (anyDot) page_.bands.push_back(std::move(band));
    // The head moves past the full uncut width.
    x_ = start + width;
}

void Carriage::feed(double dy, bool newLine) {
    y_ += std::max(0.0, dy);
    if (newLine) line_ = std::min(line_ + 1, kMostLines);
    if (form_.continuous) {
        // A long feed may pass more than one perforation; each form is at
        // least kShortestForm long, so this ends.
        while (!stopped_ && y_ >= form_.bottom - kSamePlace) {
            // The overshoot carries onto the next form. With top 0 and bottom 11, y 11.25
            // continues at 0.25; y 22.5 ejects twice and continues at 0.5.
            const double over = std::max(0.0, y_ - form_.bottom);
            eject();
            y_ = form_.top + over;
        }
    } else if (y_ + dy > form_.bottom + kSamePlace) {
        eject();
        y_ = form_.top;
    }
}

void Carriage::reverse(double dy) {
    y_ = std::max(0.0, y_ - std::max(0.0, dy));
    // The line count drops by one whatever the distance.
    line_ = std::max(0, line_ - 1);
}

void Carriage::setY(double y, int line) {
    y_ = std::clamp(y, 0.0, form_.sheet.height);
    line_ = std::clamp(line, 0, kMostLines);
}

void Carriage::formFeed() {
    eject();
    y_ = form_.top;
}

void Carriage::ejectIfInked() {
    if (page_.inked()) formFeed();
}

void Carriage::finish() {
    // An uninked last page is dropped, and nothing is sent after the carriage stops.
    if (page_.inked() && !stopped_) {
        page_.lines = line_;
        sink_.page(page_);
    }
    page_ = Page{};
}

void Carriage::eject() {
    if (stopped_) return;
    page_.lines = line_;
    // Marks a page sent by a feed, which tells it apart from the last page that finish sends.
    page_.ejected = true;
    sink_.page(page_);
    // pages_ counts only ejected pages; reaching 10000 sets stopped_, after which strike, dots,
    // feeds and ejects do nothing.
    if (++pages_ >= kMostPages) {
        notes_.add("the printout stops after " + std::to_string(kMostPages) + " pages");
        stopped_ = true;
    }
    // Only the page and the line count reset here; x, column and y are left to the caller.
    startPage();
}

void Carriage::startPage() {
    page_ = Page{};
    page_.sheet = form_.sheet;
    line_ = 0;
}

}  // namespace kw::printer
