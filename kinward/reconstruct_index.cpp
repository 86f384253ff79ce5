/*
 * Asks for a Y or y before rebuilding the name index from the person file, showing each person on
 * one line as the rebuild goes. It clears the state's reconstruction flag only once the new index
 * is on disk. Any other answer returns at once and changes nothing.
 */
#include "kinward/reconstruct_index.h"

#include <string>
#include <string_view>

namespace kw {

void ReconstructIndex(KinwardState& st) {
    Screen& s = st.screen;
    s.color(st.colours().formText());
    s.clear(st.colours().formText());
    s.printLine(" If the alpha index file ALPHFILE.DT4 becomes bad, you will not be able to ");
    s.printLine(" find people by name.  Normally, you will be informed if this happens.  If");
    s.printLine(" it does happen, then you should reconstruct the alpha index with this routine.");
    s.newLine();
    s.print(" Do you want to reconstruct the alpha index now? ");
    const std::string answer = s.readLine();
    if (answer != "Y" && answer != "y") return;

    s.newLine();
    s.printLine("Reconstructing alpha index - please wait");
    s.newLine();
    st.console.pause(1000);
    // Every progress line is written at this row, the one the cursor reached after the notice, so
    // each person overwrites the one before.
    const int row = st.console.page().cursorRow;
    const auto showProgress = [&](int number, const std::string& name, const std::string& key) {
        s.at(row, 1, std::to_string(number) + " " + name + "  " + key, s.currentAttr());
        st.console.present();
    };
    // st.next.person - 1 is the last code number in use; with next.person at 120, persons 1 to 119
    // are read.
    const Status written =
        st.index.rebuild(st.files.personFile(), st.files.alphaFile(), st.next.person - 1, showProgress);
    s.newLine();
    s.newLine();
    s.printLine("Writing new index to file");
    if (written) {
        // Only a written index clears the flag, so after a failure the reconstruction is still
        // due.
        st.reconstructionDue = false;
        return;
    }
    // The keys are right in memory for this run, but the file is not: say so.
    st.console.beep();
    s.printLine("The new index could not be written to ALPHFILE.DT4.");
    s.print("Push enter ");
    s.readLine();
}

}  // namespace kw
