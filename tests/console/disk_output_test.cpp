/*
 * Checks that OpenDiskOutput asks for a file name, writes and appends through the channel it
 * returns, and reports a file it cannot open, with scripted keys on a headless console.
 */
#include <gtest/gtest.h>

#include "common/console/field_editor.h"
#include "common/console/output_channel.h"
#include "common/console/output_device.h"
#include "platform/dos_paths.h"
#include "platform/host.h"
#include "platform/headless_console.h"
#include "support/editor_rig.h"
#include "support/test_support.h"

using namespace kw;

namespace {

struct Rig : kwtest::EditorRig {
    // Starts as the default name for a fixed date; OpenDiskOutput edits this field, and the edited
    // name is offered on the next open.
    std::string fileName = DefaultOutputFileName({2026, 12, 10});

    explicit Rig(KeyScript script) : EditorRig(std::move(script)) {}
    std::unique_ptr<OutputChannel> open() {
        // Every name resolves into the rig's own directory.
        return OpenDiskOutput(console, editor, fileName, [this](const std::string& name) { return dir.file(name); });
    }
};

}  // namespace

TEST(DiskOutput, AsksOnRow2AndOffersTheDefaultName) {
    Rig rig(KeyScript().press(keys::Enter));
    rig.console.page().put(10, 1, "left over from the menu", kGreyOnBlack);
    auto channel = rig.open();
    ASSERT_FALSE(channel->failed()) << channel->error();
    const Page& page = rig.console.page();
    EXPECT_EQ(page.rowText(1), "");
    EXPECT_EQ(page.rowText(2), " Output will go to file: 10Dec26.TXT");
    EXPECT_EQ(page.rowText(10), "");  // the screen was cleared
    EXPECT_TRUE(channel->write("report\r\n"));
    EXPECT_TRUE(channel->close());
    EXPECT_EQ(kwtest::readFile(rig.dir.file("10Dec26.TXT")), "report\r\n");
}

TEST(DiskOutput, TheSameNameTwiceAppendsAndTheEditedNameIsKept) {
    KeyScript script;
    script.press(keys::Esc).line("KIN.TXT").press(keys::Enter);
    Rig rig(std::move(script));
    auto first = rig.open();
    ASSERT_TRUE(first->write("first\r\n"));
    ASSERT_TRUE(first->close());
    // The edited name comes back with trailing spaces, as the field holds it.
    EXPECT_EQ(rig.fileName, "KIN.TXT            ");
    auto second = rig.open();  // Enter takes the kept name
    ASSERT_TRUE(second->write("second\r\n"));
    ASSERT_TRUE(second->close());
    // The second open of the same name adds to the file instead of replacing it.
    EXPECT_EQ(kwtest::readFile(rig.dir.file("KIN.TXT")), "first\r\nsecond\r\n");
}

TEST(DiskOutput, AFileThatCannotBeOpenedIsReportedAndNothingStarts) {
    KeyScript script;
    script.press(keys::Esc).line("NODIR/X.TXT");
    Rig rig(std::move(script));
    // Names resolved as the programs resolve them: a directory that is not
    // there gives no host path, and the name is told as typed.
    const HeadlessHost host;
    const DosPaths paths(host, rig.dir.str());
    auto channel = OpenDiskOutput(rig.console, rig.editor, rig.fileName,
                                  [&](const std::string& name) { return paths.resolve(name).hostPath; });
    EXPECT_TRUE(channel->failed());
    EXPECT_EQ(channel->error(), "Cannot open NODIR/X.TXT: No such file or directory");
    // The failure beeps once, and at least 3000 ms pass on the headless clock.
    EXPECT_EQ(rig.console.beeps(), 1);
    EXPECT_GE(rig.console.clockMs(), 3000);
    // A failed channel takes no writes.
    EXPECT_FALSE(channel->write("lost"));
}
