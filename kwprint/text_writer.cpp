/*
 * Appends each page's lines, converted from code page 437 to UTF-8, to one text; once the text
 * passes the size limit, later pages are dropped with a note.
 */
#include "kwprint/text_writer.h"

#include "kwprint/overstrike.h"
#include "platform/cp437.h"

namespace kw::printer {

void TextWriter::page(const Page& page) {
    if (text_.size() > kLargestDocument) {
        notes_.add("the text is longer than " + std::to_string(kLargestDocument >> 20) + " MB; the rest is left out");
        return;
    }
    for (const std::string& line : TextLinesOf(page)) {
        text_ += cp437::ToUtf8(line);
        text_ += '\n';
    }
    if (page.ejected) text_ += '\f';
    ++pages_;
}

}  // namespace kw::printer
