#pragma once
// A printout as plain UTF-8 text: the codes gone, overprinted places merged
// to one character, each page's lines ended by a line feed, and a form feed
// after each page the printer ejected.
#include <string>

#include "kwprint/page.h"

namespace kw::printer {

class TextWriter : public PageSink {
public:
    explicit TextWriter(Notes& notes) : notes_(notes) {}
    void page(const Page& page) override;
    const std::string& text() const { return text_; }
    int pages() const { return pages_; }

private:
    Notes& notes_;
    std::string text_;
    int pages_ = 0;
};

}  // namespace kw::printer
