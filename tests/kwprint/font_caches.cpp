// cairo and fontconfig keep the fonts they load for the whole process; they
// are given back at the end so the leak checker sees only real leaks.
#include <gtest/gtest.h>

#include "kwprint/pdf_writer.h"

namespace {

class FontCaches : public ::testing::Environment {
public:
    void TearDown() override { kw::printer::ReleaseFontCaches(); }
};

[[maybe_unused]] ::testing::Environment* const kFontCaches = ::testing::AddGlobalTestEnvironment(new FontCaches);

}  // namespace
