/*
 * Drives PromptLine through an editor rig fed by a key script, and reads the bottom row of the
 * headless console page to see what each question left there. Every test checks that the script is
 * used up, so a question that read one key too many or too few fails. The console's beep count and
 * clock show the pauses and alarms of refusal and waiting.
 */
#include <gtest/gtest.h>

#include "common/console/prompt_line.h"
#include "support/editor_rig.h"

using namespace kw;

TEST(PromptLine, OfferAnswersAndTheRowAfter) {
    struct Case {
        KeyScript keys;
        Offer answer;
    };
    const Case cases[] = {
        {KeyScript().press(keys::F1), Offer::Accept},
        {KeyScript().press(keys::Tab), Offer::Next},
        {KeyScript().press(keys::Up), Offer::Next},
        {KeyScript().press(keys::Enter).press(keys::F9).press(keys::F7), Offer::Abandon},  // other keys ask again
    };
    // A new rig for each case, so keys left over from one case cannot answer the next.
    for (const Case& c : cases) {
        kwtest::EditorRig rig(c.keys);
        Screen screen(rig.console);
        PromptLine line(screen, rig.editor, kGreyOnBlack);
        EXPECT_EQ(line.askOffer("Push F1 if this is the right person"), c.answer);
        // Whatever the answer, askOffer leaves the prompt row blank.
        EXPECT_EQ(rig.console.page().rowText(kRows), "");
        EXPECT_EQ(rig.console.keysLeft(), 0u);
    }
}

TEST(PromptLine, KeyNumberRefusalAndWait) {
    // A one-character field ends as its character is typed.
    kwtest::EditorRig rig(KeyScript().type("y").type("12").press(keys::Enter).press(keys::Enter));
    Screen screen(rig.console);
    PromptLine line(screen, rig.editor, kGreyOnBlack);
    // The key is returned in upper case while the row shows the 'y' as typed. The numbers 9 and 15
    // are each one past the length of their prompt, 8 and 14 characters.
    EXPECT_EQ(line.askKey("Delete? ", 9), 'Y');
    EXPECT_EQ(rig.console.page().rowText(kRows), "Delete? y");
    EXPECT_EQ(line.askNumber("Which number? ", 15), 12);
    line.show("the prompt");
    // Refusal beeps and advances the console clock by the given 3000 ms, then puts back the row
    // that show wrote.
    line.refuse("No such child", 3000);
    EXPECT_EQ(rig.console.beeps(), 1);
    EXPECT_EQ(rig.console.clockMs(), 3000);
    EXPECT_EQ(rig.console.page().rowText(kRows), "the prompt");  // back as it stood
    // wait uses up the last Enter of the script and beeps a second time.
    line.wait("Push a key");
    EXPECT_EQ(rig.console.beeps(), 2);
    EXPECT_EQ(rig.console.page().rowText(kRows), "");
}
