#pragma once
#include "kwreport/kwreport_state.h"

namespace kw {

// From the title screen to the moment the menu may be shown: the first
// prompt, then everything LoadAndOpen does.
void StartUp(KwReportState& st);

// The options file (created on the first run), the data path check (the
// options screens until the path holds the person file), the line end, the
// output device, the palette, the data files, the name index with its count
// warning and the ALT keys. Run again after the options screens.
void LoadAndOpen(KwReportState& st);

// What the options loaded give the run: the dates and colours, the default
// output file name, the line end, the data path and the device at start.
void UseOptions(KwReportState& st, const Options& options);

}  // namespace kw
