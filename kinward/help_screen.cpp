#include "kinward/help_screen.h"

namespace kw {

void Help(KinwardState& st) {
    if (st.options.screenEffects() == 1) {
        st.display.drawOffscreen(true);
        st.display.drawImage(ImageId::Help);
        st.display.drawOffscreen(false);
        st.display.transition(Display::Transition::ExplodingBox, 240);
    } else {
        st.display.drawImage(ImageId::Help);
    }
    st.screen.at(kRows, 53, "Push enter to continue ", st.colours().formText());
    st.screen.color(st.colours().formText());
    st.screen.readLine();
}

}  // namespace kw
