#pragma once
// The file names the message lines passed to the text-file editor, in order.
#include <string>
#include <vector>

#include "kinward/text_file_editor.h"

namespace kwtest {

std::vector<std::string>& textFileEditorCalls();

}  // namespace kwtest
