/*
 * Shows the help picture, then waits for Enter on the bottom row.
 */
#include "kinward/help_screen.h"

namespace kw {

void Help(KinwardState& st) {
    st.display.showImage(ImageId::Help, st.options.screenEffects(), Display::Transition::ExplodingBox, 240);
    st.screen.at(kRows, 53, "Push enter to continue ", st.colours().formText());
    st.screen.color(st.colours().formText());
    // The typed text is not used.
    st.screen.readLine();
}

}  // namespace kw
