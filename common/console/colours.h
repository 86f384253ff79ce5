#pragma once
// The three user colours that run the whole interface, and the attributes
// built from them.
#include <cstdint>

#include "platform/page.h"

namespace kw {

struct Colours {
    int form = 7;
    int background = 0;
    int data = 7;

    // Labels, frames and prompts: form colour on the background.
    std::uint8_t formText() const { return attr(form, background); }
    // Typed values: data colour on the background.
    std::uint8_t dataText() const { return attr(data, background); }
    // The reverse bar of the prompt line: background on the form colour.
    std::uint8_t reversed() const { return attr(background, form); }
    // A field being edited: background on the data colour.
    std::uint8_t editing() const { return attr(background, data); }
};

}  // namespace kw
