// The text-file editor is built apart from the message lines; these tests
// stand in for it and record the file name the message lines offer.
#include "tests_text_file_editor.h"

namespace kwtest {

std::vector<std::string>& textFileEditorCalls() {
    static std::vector<std::string> calls;
    return calls;
}

}  // namespace kwtest

namespace kw {

void EditTextFile(KinwardState&, const std::string& defaultName) { kwtest::textFileEditorCalls().push_back(defaultName); }

}  // namespace kw
