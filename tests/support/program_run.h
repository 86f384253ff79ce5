#pragma once
// A whole run of KINWARD on the headless console: start-up, then the main
// menu, until the key script runs out or the program ends.
#include "kinward/main_menu.h"
#include "kinward/startup.h"
#include "platform/headless_console.h"

namespace kwtest {

// The program's exit status, or -1 when the keys ran out first.
inline int PlayKinward(kw::KinwardState& st) {
    try {
        kw::StartUp(st);
        kw::MainMenu(st);
    } catch (const kw::ProgramEnd& end) {
        return end.status;
    } catch (const kw::ScriptEnded&) {
        return -1;
    }
    return -2;  // the menu never returns
}

}  // namespace kwtest
