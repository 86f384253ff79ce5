/*
 * Checks ReadKeyNotation, which turns typed characters and braced key names into PC keys, each
 * noted with the line it came from. Readable texts are compared key by key with lists built by
 * OnLine. Unreadable texts must give an exact message that names the line, and no keys.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/key_notation.h"

namespace kw {
// Lets gtest show a NotedKey in a failure message; ascii and scan print as numbers so unprintable
// codes stay visible.
void PrintTo(const NotedKey& k, std::ostream* os) {
    *os << "{" << int(k.key.ascii) << "," << int(k.key.scan) << " line " << k.line << "}";
}
// Sits in kw so argument-dependent lookup finds it when EXPECT_EQ compares vectors of NotedKey;
// key and line must both match.
bool operator==(const NotedKey& a, const NotedKey& b) { return a.key == b.key && a.line == b.line; }
}  // namespace kw

using namespace kw;

namespace {

std::vector<NotedKey> OnLine(int line, std::vector<Key> keys) {
    std::vector<NotedKey> out;
    for (Key k : keys) out.push_back({k, line});
    return out;
}

struct Case {
    const char* text;
    std::vector<Key> keys;  // all on line 1
};

// Key names match in any case ({esc}, {f5}, {alt-z}), and {Name n} repeats the key n times.
TEST(KeyNotation, EachWayOfWritingAKeyGivesThePcKeyTheTerminalWouldDeliver) {
    const Case cases[] = {
        {"ab C", {keys::Char('a'), keys::Char('b'), keys::Char(' '), keys::Char('C')}},
        {"{Enter}{esc}{TAB}{Shift-Tab}{Backspace}{Space}", {keys::Enter, keys::Esc, keys::Tab, keys::ShiftTab, keys::Backspace, keys::Char(' ')}},
        {"{Up}{Down}{Left}{Right}{Home}{End}{PgUp}{PgDn}{Ins}{Del}",
         {keys::Up, keys::Down, keys::Left, keys::Right, keys::Home, keys::End, keys::PgUp, keys::PgDn, keys::Ins, keys::Del}},
        {"{F1}{f5}{F10}", {keys::F1, keys::F5, keys::F10}},
        // Modified function keys by their PC scan codes; the terminal's stand-ins hold.
        {"{Shift-F3}{Ctrl-F1}{Alt-F2}{Alt-F10}{Shift-F1}{Ctrl-F10}",
         {Key{0, 86}, keys::CtrlF1, keys::AltF2, keys::AltF10, keys::CtrlF1, keys::AltF10}},
        {"{Alt-A}{alt-z}{Alt-=}{Alt--}", {keys::Alt('a'), keys::Alt('z'), keys::AltEquals, Key{0, 130}}},
        // ALT with a digit is the F-key stand-in, as the terminal reads it.
        {"{Alt-1}{Alt-0}", {keys::F1, keys::F10}},
        {"{Ctrl-A}{Ctrl-c}{Ctrl-Left}{Ctrl-PgUp}", {keys::CtrlA, keys::CtrlC, Key{0, 115}, Key{0, 132}}},
        {"{Down 3}{Enter 1}", {keys::Down, keys::Down, keys::Down, keys::Enter}},
        {"{{x}{#}}", {keys::Char('{'), keys::Char('x'), keys::Char('}'), keys::Char('#'), keys::Char('}')}},
        // Characters beyond ASCII are their code page 437 bytes.
        {"é½─", {Key{0x82, 0}, Key{0xAB, 0}, Key{0xC4, 0}}},
        {"", {}},
    };
    for (const Case& c : cases) {
        const KeyNotation read = ReadKeyNotation(c.text);
        EXPECT_TRUE(read.ok()) << c.text << ": " << read.error;
        EXPECT_EQ(read.keys, OnLine(1, c.keys)) << c.text;
    }
}

TEST(KeyNotation, LineBreaksAreNoKeysCommentsAreSkippedAndEachKeyKnowsItsLine) {
    const KeyNotation read = ReadKeyNotation("# start\r\n{Enter}\r\n\n  # typed, not a comment\nx{F9 2}\n#{Esc}");
    ASSERT_TRUE(read.ok()) << read.error;
    std::vector<NotedKey> expected = OnLine(2, {keys::Enter});
    for (char c : std::string("  # typed, not a comment")) expected.push_back({keys::Char(c), 4});
    for (Key k : {keys::Char('x'), keys::F9, keys::F9}) expected.push_back({k, 5});
    EXPECT_EQ(read.keys, expected);
}

TEST(KeyNotation, WhatDoesNotReadIsNamedWithItsLineAndGivesNoKeys) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"{Enter}\n{Entr}", "line 2: {Entr} is no key of the PC keyboard"},
        {"ab{Enter", "line 1: a { without its } (a brace is typed as {{)"},
        {"\n\n{Down 0}", "line 3: the count in {Down 0} must be a number from 1 to 10000"},
        {"{Down 10001}", "line 1: the count in {Down 10001} must be a number from 1 to 10000"},
        {"{Down x}", "line 1: the count in {Down x} must be a number from 1 to 10000"},
        {"{F11}", "line 1: {F11} is no key of the PC keyboard"},
        {"{Alt-Up}", "line 1: {Alt-Up} is no key of the PC keyboard"},
        {"{Ctrl-Alt-F1}", "line 1: {Ctrl-Alt-F1} is no key of the PC keyboard"},
        {"{Shift-Enter}", "line 1: {Shift-Enter} is no key of the PC keyboard"},
        {"{Ctrl-1}", "line 1: {Ctrl-1} is no key of the PC keyboard"},
        {"{Alt-}", "line 1: {Alt-} is no key of the PC keyboard"},
        {"{}", "line 1: {} is no key of the PC keyboard"},
        {"a\tb", "line 1: a tab character (the Tab key is written {Tab})"},
        {"x\n\x01", "line 2: a control character (code 1)"},
        {"\xC3(", "line 1: the text is not UTF-8"},
        {"\xE2\x82", "line 1: the text is not UTF-8"},
        {"\xC0\xAF", "line 1: the text is not UTF-8"},
        {"\n€", "line 2: \"€\" is not in the PC character set"},
    };
    // The message is compared whole, so any change to its wording breaks these cases.
    for (const auto& c : cases) {
        const KeyNotation read = ReadKeyNotation(c.text);
        EXPECT_EQ(read.error, c.error) << c.text;
        EXPECT_TRUE(read.keys.empty()) << c.text;
    }
}

}  // namespace
