/*
 * Tries the data lock until it is taken or cannot be tried at all. Each refusal by another holder
 * fills the screen with the holder's name and the reason for waiting, beeps, and reads a typed
 * answer before the next try.
 */
#include "common/program/data_lock_wait.h"

#include <string>

namespace kw {

DataLock::Result LockDataOrWait(ProgramState& st, DataLock::Access access, std::string_view program) {
    for (;;) {
        const DataLock::Result locked = st.lockData(access, program);
        // A false status means the lock could not be tried, so waiting would not help; the caller
        // reports it.
        if (locked.taken || !locked.status) return locked;
        Screen& s = st.screen;
        s.clear();
        s.color(kGreyOnBlack);
        s.newLine();
        s.printLine(" The data files in " + (st.dataPath.empty() ? std::string("the program directory") : st.dataPath));
        s.printLine(" are in use by " + locked.holder + ".");
        s.printLine(access == DataLock::Access::Write
                        ? " Only one program may change them at a time, so this one has not opened them."
                        : " This program only reads them, and not while another program changes them.");
        s.newLine();
        s.printLine(" Push enter to try again once that program has stopped,");
        s.printLine(" or type S and push enter to stop.");
        st.console.beep();
        const std::string answer = s.readLine();
        // Only S, in either case, ends the program. Any other answer, even an empty one, loops to
        // another try.
        if (answer == "S" || answer == "s") throw ProgramEnd{1};
    }
}

}  // namespace kw
