#!/usr/bin/env bash
# The built report program in a real 80 x 25 terminal: started from kinward's
# Jump menu and from a shell in a program directory; its menu, the register
# and indented reports and 3 by 5 cards to the screen and to a disk file,
# Stop, and the shell working again afterwards; from the shell of kinward's
# Jump 99 while kinward waits; and the register report typed here and the
# same keys given to kwreport --keys write the same bytes.
# Usage: run_e2e_kwreport.sh KINWARD KWREPORT MAKE_SAMPLE
set -u
kinward=$(realpath "$1")
kwreport=$(realpath "$2")
make_sample=$(realpath "$3")
here=$(cd "$(dirname "$0")" && pwd)
source "$here/tmux_lib.sh"
trap 'kw_tmux_kill; rm -rf "$work"' EXIT
work=$(mktemp -d)

source "$here/e2e_checks.sh"
press_enter() {  # press_enter TIMES
    for _ in $(seq "$1"); do kw_tmux_keys Enter; sleep 0.05; done
}

mkdir "$work/sample"
"$make_sample" "$work/sample" || { echo "FAILED: make_sample"; exit 1; }
cd "$work/sample"

# --- From kinward's Jump menu: kwreport replaces kinward ---
start_noting_status "$kinward"
check "kinward: start prompt" on_screen "Push enter to start"
kw_tmux_keys Enter
check "kinward: menu" on_screen "21 names in file" 15

# Jump 99: kinward lets go of the data while its shell runs, so the report
# program started there is let in; kinward takes the data back after.
kw_tmux_type "j"
check "jump menu for the shell" on_screen "Pick the number for the program you wish to start"
kw_tmux_type "99"; kw_tmux_keys Enter
check "kinward's shell" on_screen "Type EXIT to return to KW"
kw_tmux_type "'$kwreport'; echo kwreport-ended-\$?"; kw_tmux_keys Enter
check "kwreport in kinward's shell: start prompt" on_screen "Push enter to start"
kw_tmux_keys Enter
check "kwreport in kinward's shell: menu, not turned away" on_screen "This program contains extra reports for Kinward" 15
kw_tmux_type "s"
check "kwreport in kinward's shell: stopped" on_screen "kwreport-ended-0" 10
kw_tmux_type "exit"; kw_tmux_keys Enter
check "kinward: menu again after the shell" on_screen "Print routines" 15

kw_tmux_type "j"
check "jump menu" on_screen "Pick the number for the program you wish to start"
kw_tmux_type "3"; kw_tmux_keys Enter
check "kwreport: title" on_screen "More reports" 10
check "kwreport: start prompt" on_screen "Push enter to start"
kw_tmux_keys Enter
check "kwreport: menu" on_screen "This program contains extra reports for Kinward" 15
check "kwreport: counts" on_screen "21 names in file"
check "kwreport: printer first" on_screen "PRINTER"
kw_tmux_keys F9
check "kwreport: screen output" on_screen "SCREEN"

# A register report of person 1 on the screen, every question answered by default.
kw_tmux_type "r"
check "register: person asked" on_screen "DISPLAY Descendants of:"
kw_tmux_type "1"; kw_tmux_keys Enter
check "register: first question" on_screen "Children's names:  First, Whole, or first and Middle?"
press_enter 11
check "register: first paragraph" on_screen "1. Josiah Ezra Hollister b. 14-Mar-1841, Millbrook, Ohio, m. 10-Sep-1865, in"
check "register: page pause" on_screen "Push Enter to continue or ESC to quit"
kw_tmux_keys Enter
check "register: next page" on_screen "Third Generation"
check "register: second page pause" on_screen "Push Enter to continue or ESC to quit"
kw_tmux_escape
check "register: back at the menu" on_screen "This program contains extra reports for Kinward" 10

# The same report to a disk file with tabs, no questions changed.
kw_tmux_keys F9 F9
check "kwreport: disk with tabs" on_screen "DISK w/tabs for DTP"
kw_tmux_type "r"
check "register: file asked" on_screen "Output will go to file:"
kw_tmux_keys Enter
check "register: person asked for the file" on_screen "PRINT Descendants of:"
kw_tmux_type "1"; kw_tmux_keys Enter
check "register: questions for the file" on_screen "Children's names:"
press_enter 15
check "register: back at the menu after the file" on_screen "This program contains extra reports for Kinward" 10
report=$(ls "$work/sample"/*.TXT 2>/dev/null | grep -v WALTER | head -1)
check "register: file written" test -s "$report"
check "register: tabs in the file" grep -qP '^\t\t2\.\ti\tSamuel Josiah b\. 22-Aug-1866\.\r$' "$report"
cp "$report" "$work/register_typed.txt"

# Until the menu is back: Enter at each page or card pause.
back_to_menu() {
    local tries=20
    while ((tries-- > 0)); do
        kw_tmux_screen | grep -qF "This program contains extra reports for Kinward" && return 0
        kw_tmux_screen | grep -qF "Push Enter" && kw_tmux_keys Enter
        sleep 0.3
    done
    return 1
}

# The indented report on the screen, then to a disk file with codes.
kw_tmux_keys F9 F9
check "indented: screen output" on_screen "SCREEN"
kw_tmux_type "i"
check "indented: person asked" on_screen "DISPLAY Descendants of:"
kw_tmux_type "1"; kw_tmux_keys Enter
check "indented: first question" on_screen "Abbreviate to b. and d. or use Whole words born and died"
press_enter 9
check "indented: a child under the person" on_screen "I.   Samuel Josiah Hollister b. 22-Aug-1866, Millbrook, Ohio, m."
check "indented: back at the menu" back_to_menu
kw_tmux_keys F9
check "indented: disk with codes" on_screen "DISK with codes"
kw_tmux_type "i"
check "indented: file asked" on_screen "Output will go to file:"
kw_tmux_keys Enter
kw_tmux_type "1"; kw_tmux_keys Enter
check "indented: questions for the file" on_screen "Abbreviate to b. and d."
press_enter 12
check "indented: index offered" on_screen "Do you want to print an alphabetical index now?" 10
kw_tmux_type "N"; kw_tmux_keys Enter
check "indented: back at the menu after the file" on_screen "This program contains extra reports for Kinward" 10
check "indented: in the file" grep -qF "  I.   Samuel Josiah Hollister" "$report"

# 3 by 5 cards on the screen, then a range of them to the file.
kw_tmux_keys F9 F9 F9
check "cards: screen output" on_screen "SCREEN"
kw_tmux_type "3"
check "cards: settings" on_screen "Do you want each person's code number printed?"
press_enter 2
check "cards: prompt" on_screen "DISPLAY 3 by 5 cards for:"
kw_tmux_type "1"; kw_tmux_keys Enter
check "cards: the card" on_screen "HOLLISTER, Josiah Ezra"
check "cards: its pause" on_screen "Push Enter"
kw_tmux_keys Enter
check "cards: prompt again" on_screen "3 by 5 cards for:"
kw_tmux_keys Enter
check "cards: back at the menu" on_screen "This program contains extra reports for Kinward" 10
kw_tmux_keys F9
check "cards: disk with codes" on_screen "DISK with codes"
kw_tmux_type "3"
check "cards: file asked" on_screen "Output will go to file:"
kw_tmux_keys Enter
check "cards: margin asked" on_screen "How many spaces for left margin?"
press_enter 3
check "cards: prompt for the file" on_screen "PRINT 3 by 5 cards for:"
kw_tmux_type "R"; kw_tmux_keys Enter
check "cards: range asked" on_screen "Type 1 or 2"
press_enter 3
check "cards: prompt after the range" on_screen "PRINT 3 by 5 cards for:" 10
kw_tmux_keys Enter
check "cards: back at the menu after the file" on_screen "This program contains extra reports for Kinward" 10
check "cards: in the file" grep -qaF "HOLLISTER, Samuel Josiah" "$report"

kw_tmux_type "s"
check "kwreport: ended with status 0" exit_status_is 0
kw_tmux_kill

# --- From a shell: kwreport starts, stops, and the shell works again ---
prompts() { kw_tmux_screen | grep -c '^kwshell\$'; }
prompt_again() {  # waits until the shell has shown its prompt a second time
    local tries=100
    while ((tries-- > 0)); do
        [ "$(prompts)" -ge 2 ] && return 0
        sleep 0.1
    done
    return 1
}
kw_tmux_start env PS1='kwshell$ ' bash --norc --noprofile
check "shell: prompt" on_screen 'kwshell$'
kw_tmux_type "cd '$work/sample' && '$kwreport'"; kw_tmux_keys Enter
check "shell: start prompt" on_screen "Push enter to start"
kw_tmux_keys Enter
check "shell: menu" on_screen "This program contains extra reports for Kinward" 15
kw_tmux_keys F9
check "shell: screen output" on_screen "SCREEN"
kw_tmux_type "r"
check "shell: register person asked" on_screen "DISPLAY Descendants of:"
kw_tmux_type "1"; kw_tmux_keys Enter
check "shell: register questions" on_screen "Children's names:  First, Whole, or first and Middle?"
press_enter 11
check "shell: register on the screen" on_screen "1. Josiah Ezra Hollister b. 14-Mar-1841, Millbrook, Ohio, m. 10-Sep-1865, in"
check "shell: register page pause" on_screen "Push Enter to continue or ESC to quit"
kw_tmux_escape
check "shell: menu after the report" on_screen "This program contains extra reports for Kinward" 10
kw_tmux_type "s"
check "shell: prompt after Stop" prompt_again
kw_tmux_type "echo restored-\$((2+3)) status-\$?"; kw_tmux_keys Enter
check "shell: terminal given back" on_screen "restored-5 status-0" 10

# The register report to the disk with tabs, as typed above, from a script
# of keys in a new copy of the sample: the same bytes in the same file.
mkdir "$work/scripted"
"$make_sample" "$work/scripted" || { echo "FAILED: make_sample"; exit 1; }
cd "$work/scripted"
printf '%s\n' '# the title, the disk with tabs, R for person 1, every answer as offered, Stop' \
    '{Enter}' '{F9 3}' 'r{Enter}' '1{Enter}' '{Enter 15}' 's' > register.keys
check "scripted register: ended" "$kwreport" --keys register.keys
check "scripted register: the bytes typed at the terminal" cmp "$work/register_typed.txt" "$(basename "$report")"

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
