#pragma once
// The two options screens and the first-run creation of the options file.
#include <optional>
#include <string>

#include "common/settings/options.h"
#include "platform/status.h"

namespace kw {

class Console;
class Display;
class FieldEditor;
class Host;

// Screen 1 (colours, date format, months, labels, switches, data path), then
// screen 2 (line characters, printer settings, code strings, printer
// strings), each a ring of fields around a key field; F1 ends a screen and
// "T" on screen 2's key field prints the test page on the chosen port. The
// screens are drawn in light grey on black whatever the colours being
// chosen; on leaving, the new colours become the editor's and the display's,
// and the options are saved to optionsPath. Fails when the file could not
// be written (the user has been told). The caller reloads the options.
Status OptionsScreens(Console& console, Display& display, FieldEditor& editor, const Host& host, Options& options,
                    const std::string& optionsPath);

// First run: asks whether the display has colour (not on a monochrome one),
// shows the "Creating new options file" screen, takes the data path and
// writes a new file with every other setting at its default. Fails when the
// file could not be written (the user has been told).
OptionsResult CreateOptionsFile(Console& console, Display& display, FieldEditor& editor,
                                         const std::string& optionsPath);

}  // namespace kw
