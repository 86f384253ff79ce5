#pragma once
// A headless console with the display and field editor every typed screen
// needs, over a fresh temporary directory.
#include <utility>

#include "common/console/alt_keys.h"
#include "common/console/field_editor.h"
#include "common/console/display.h"
#include "platform/headless_console.h"
#include "support/test_support.h"

namespace kwtest {

struct EditorRig {
    TempDir dir;
    kw::HeadlessConsole console;
    kw::Display display{console};
    kw::AltKeys alt;
    kw::FieldEditor editor{console, display, alt};

    explicit EditorRig(kw::KeyScript script, bool mono = false) : console(std::move(script), mono) {}
};

}  // namespace kwtest
