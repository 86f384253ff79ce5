#!/usr/bin/env bash
# The built kinward in a real 80 x 25 terminal: the first run in an empty
# directory, then the sample family's menu, output switching, the options
# screens and Stop. Usage: run_e2e.sh KINWARD MAKE_SAMPLE
set -u
kinward=$(realpath "$1")
make_sample=$(realpath "$2")
here=$(cd "$(dirname "$0")" && pwd)
source "$here/tmux_lib.sh"
trap 'kw_tmux_kill; rm -rf "$work"' EXIT
work=$(mktemp -d)

source "$here/e2e_checks.sh"
start_kinward() { start_noting_status "$kinward"; }
file_size_is() { [ "$(stat -c %s "$1" 2>/dev/null)" = "$2" ]; }

# --- First run in an empty directory ---
mkdir "$work/empty"
cd "$work/empty"
start_kinward
check "title prompt" on_screen "If you have only 1 disk drive, insert data disk now, then push enter"
kw_tmux_keys Enter
check "colour question" on_screen "If you have a color monitor, type C then enter"
kw_tmux_type "C"; kw_tmux_keys Enter
check "new options screen" on_screen "Creating new options file"
kw_tmux_keys Enter
check "first-run screen" on_screen "Please read this screen since you are just starting." 15
kw_tmux_type "C"
check "empty menu" on_screen "0 names in file"
check "empty menu marriages" on_screen "0 marriages"
check "printer to start" on_screen "PRINTER"
kw_tmux_keys F9
check "F9 shows the screen" on_screen "SCREEN"
kw_tmux_type "s"
check "program ended with status 0" exit_status_is 0
check "options file is 1122 bytes" file_size_is FOPTIONS.DT4 1122
check "ALT keys file is 1505 bytes" file_size_is ALTKEYS.DT4 1505
for f in FAMLFILE.DT4 MARRFILE.DT4 MESSFILE.DT4 LOCATEFL.DT4 ALPHFILE.DT4; do
    check "$f created empty" file_size_is "$f" 0
done
kw_tmux_kill

# --- The sample family ---
mkdir "$work/sample"
"$make_sample" "$work/sample" || { echo "FAILED: make_sample"; exit 1; }
cd "$work/sample"
before=$(md5sum FAMLFILE.DT4 MARRFILE.DT4 MESSFILE.DT4 LOCATEFL.DT4 ALPHFILE.DT4)
start_kinward
check "start prompt" on_screen "Push enter to start"
kw_tmux_keys Enter
check "sample counts" on_screen "21 names in file" 15
check "sample marriages" on_screen "7 marriages"
kw_tmux_keys F9 F9 F9
check "disk without codes" on_screen "DISK without codes"
kw_tmux_keys F9
check "back to printer" on_screen "PRINTER"
kw_tmux_keys Down Down Down Enter
check "options screen 1" on_screen "Options - Screen 1"
kw_tmux_keys F1
check "options screen 2" on_screen "Printer Options - Screen 2"
kw_tmux_keys F1
check "menu after options" on_screen "21 names in file" 15
kw_tmux_type "s"
check "program ended with status 0 after options" exit_status_is 0
after=$(md5sum FAMLFILE.DT4 MARRFILE.DT4 MESSFILE.DT4 LOCATEFL.DT4 ALPHFILE.DT4)
check "data files unchanged by looking" test "$before" = "$after"
check "options file still 1122 bytes" file_size_is FOPTIONS.DT4 1122

# --- Reports on the sample: the outline on the screen, the tree sideways ---
cd "$work/sample"
export KINWARD_LPT1="$work/reports.prn"
start_kinward
check "reports: start prompt" on_screen "Push enter to start"
kw_tmux_keys Enter
check "reports: menu" on_screen "21 names in file" 15
kw_tmux_keys F9
check "reports: output to the screen" on_screen "SCREEN"
kw_tmux_type "d"
check "reports: descendants asked" on_screen " Display descendants of:"
kw_tmux_type "1"; kw_tmux_keys Enter
check "reports: root shown" on_screen "Josiah Ezra Hollister #1"
for _ in 1 2 3 4 5 6 7 8; do kw_tmux_keys Enter; sleep 0.1; done
check "reports: outline heading" on_screen "DESCENDANTS OF: Josiah Ezra Hollister"
check "reports: first entry" on_screen "* Josiah Ezra Hollister (14-Mar-1841) - (02-Nov-1911)"
check "reports: page pause" on_screen "Push Enter to continue or ESC to quit"
kw_tmux_escape
check "reports: menu after the outline" on_screen "21 names in file" 15
kw_tmux_keys F9 F9 F9
check "reports: output to the printer" on_screen "PRINTER"
kw_tmux_type "t"
check "reports: tree chart asked" on_screen "PRINT descendant Tree chart for:"
kw_tmux_type "8"; kw_tmux_keys Enter
check "reports: name length asked" on_screen "Name length = how many characters? (40 to 15)"
for _ in 1 2 3 4 5 6; do kw_tmux_keys Enter; sleep 0.1; done
check "reports: how to print" on_screen "(R)egular print or (S)ideways Epson or (Q)uit"
kw_tmux_type "s"
check "reports: menu after the chart" on_screen "21 names in file" 15
check "reports: sideways graphics sent" test "$(head -c 6 "$work/reports.prn" | od -An -tu1 | tr -s ' ')" = " 27 51 18 32 32 32"
kw_tmux_type "s"
check "reports: ended" exit_status_is 0
unset KINWARD_LPT1

# --- A new family typed in as a new user would ---
mkdir "$work/family"
cd "$work/family"
cp "$work/sample/FOPTIONS.DT4" .
start_kinward
check "family: start prompt" on_screen "Push enter to start"
kw_tmux_keys Enter
check "family: first-run screen" on_screen "Type the letter C" 15
kw_tmux_type "C"; kw_tmux_keys Enter
check "family: menu" on_screen "0 names in file" 15
# F9 after that Enter changes the menu's output panel: once it shows, the
# Enter has been read too, and had it chosen from the menu the form would stand.
kw_tmux_keys F9
check "family: the menu reads the key after the Enter" on_screen "SCREEN"
check "family: the Enter after C does not choose from the menu" not_on_screen "Type existing name"
kw_tmux_keys F9 F9 F9
check "family: output back to the printer" on_screen "PRINTER"
kw_tmux_type "a"
check "family: form" on_screen "Type existing name + F8, or number, or new name"
kw_tmux_type "John Smith"; kw_tmux_keys Enter
check "family: new husband numbered" on_screen "(1    )"
kw_tmux_type "050454"; kw_tmux_keys Tab
kw_tmux_type "Springfield"; kw_tmux_keys F1
check "family: date converted" on_screen " 4-May-1954"
kw_tmux_type "Mary Jones"; kw_tmux_keys Enter
check "family: new wife numbered" on_screen "(2    )"
kw_tmux_keys F1
check "family: marriage prompt" on_screen "Type marriage dates and places."
kw_tmux_type "6/20/75"; kw_tmux_keys Tab
kw_tmux_type "Salem"; kw_tmux_keys F1
check "family: child prompt" on_screen "Type name or #, or F9 to see kids"
kw_tmux_type "Ann Smith"; kw_tmux_keys Enter
check "family: child sex asked" on_screen "Type an M for male or a F for female"
kw_tmux_type "f"
check "family: child fields" on_screen "F1 if finished with this person"
kw_tmux_keys F1
check "family: next child asked" on_screen "Previous child was: Ann Smith"
kw_tmux_keys Enter
check "family: finish prompt" on_screen "Push F1 if finished with this family"
kw_tmux_keys F1
check "family: form cleared" on_screen "or just Enter if finished."
kw_tmux_keys Enter
check "family: counts" on_screen "3 names in file" 15
kw_tmux_type "s"
check "family: ended" exit_status_is 0
blanks() { printf "%${1}s" ""; }
{
    printf '1    %-40s%-15s !' "John Smith" " 4-May-1954"
    for _ in 1 2 3 4; do blanks 17; done
    blanks 40; printf 'M   !'; blanks 14; blanks 14; blanks 24; printf '*\r\n'
} > expected-person-1
check "family: husband record byte for byte" cmp -s -n 230 expected-person-1 FAMLFILE.DT4
{
    printf '1     ! "%-15s "' "20-Jun-1975"; blanks 15; blanks 6; printf ' #'; blanks 46; printf '*\r\n'
} > expected-marriage
check "family: marriage record byte for byte" cmp -s expected-marriage MARRFILE.DT4
check "family: child names the marriage" test "$(tail -c 230 FAMLFILE.DT4 | head -c 173 | tail -c 3)" = 'F !'
check "family: two location records" file_size_is LOCATEFL.DT4 120
check "family: index keys" test "$(cat ALPHFILE.DT4)" = "SMITHJOHN JONESMARY SMITHANN S"

# --- Printer strings and a backup to a mapped drive ---
mkdir "$work/utilities" "$work/floppy"
"$make_sample" "$work/utilities" || { echo "FAILED: make_sample"; exit 1; }
cd "$work/utilities"
export KINWARD_LPT1="$work/printer.out" KINWARD_DRIVE_A="$work/floppy"
start_kinward
check "utilities: start prompt" on_screen "Push enter to start"
kw_tmux_keys Enter
check "utilities: menu" on_screen "21 names in file" 15
kw_tmux_type "p"
check "utilities: print strings" on_screen "Send string number (1 - 13)"
kw_tmux_type "4"; kw_tmux_keys Enter
check "utilities: string sent" on_screen "Sent print string #4"
kw_tmux_type "5"; kw_tmux_keys Enter
check "utilities: second string sent" on_screen "Sent print string #5"
kw_tmux_keys Enter
check "utilities: back at the menu" on_screen "21 names in file" 15
check "utilities: printer got ESC @ ESC E" test "$(od -An -c "$work/printer.out" | tr -s ' ')" = " 033 @ 033 E"
kw_tmux_type "b"
check "utilities: backup asks for the drive" on_screen "Copy the data files to the blank disk"
kw_tmux_type "a"; kw_tmux_keys Enter
check "utilities: backup done" on_screen "BACKUP OF DATA FILES WAS SUCCESSFULL" 10
kw_tmux_keys Enter
check "utilities: menu after backup" on_screen "21 names in file" 15
for f in FAMLFILE.DT4 MARRFILE.DT4 MESSFILE.DT4 LOCATEFL.DT4 ALPHFILE.DT4; do
    check "utilities: $f copied exactly" cmp -s "$f" "$work/floppy/$f"
done

# --- The shell of Jump 99: a cleared screen headed by the way back; nothing typed is lost ---
kw_tmux_type "j"
check "shell: jump menu" on_screen "Pick the number for the program you wish to start"
kw_tmux_type "99"; kw_tmux_keys Enter; kw_tmux_type 'echo kw-shell-$((6*7))'; kw_tmux_keys Enter
check "shell: the command typed at once ran whole" on_screen "kw-shell-42"
check "shell: the way back heads the screen" test "$(kw_tmux_row 1)" = "Type EXIT to return to KW"
kw_tmux_type "exit"; kw_tmux_keys Enter
check "shell: back at the menu" on_screen "21 names in file" 15

# --- A session cut off by a hang-up leaves whole records ---
kw_tmux_type "a"
check "hang-up: form" on_screen "Type existing name + F8, or number, or new name"
kw_tmux_type "Walter Newman"; kw_tmux_keys Enter
check "hang-up: new husband" on_screen "(22   )"
kw_tmux_keys F5
check "hang-up: message lines" on_screen "Message lines for"
kw_tmux_type "Typed before the line went down"; kw_tmux_keys F1
check "hang-up: back on the form" on_screen "F1 if finished with this person"
shell_pid=$(kw_tmux display-message -t kw -p '#{pane_pid}')
kill -HUP "$(pgrep -P "$shell_pid")"
check "hang-up: program ended" kw_tmux_wait_exit 15
check "hang-up: the person is whole" file_size_is FAMLFILE.DT4 $((22 * 230))
check "hang-up: the index is whole" file_size_is ALPHFILE.DT4 $((22 * 10))
check "hang-up: the message line is whole" file_size_is MESSFILE.DT4 $((6 * 91))
check "hang-up: the person names its line" test "$(tail -c 41 FAMLFILE.DT4 | head -c 2)" = "$(printf '\x20\x26')"

# --- Ctrl-C at the menu ends the program and gives the terminal back ---
start_kinward
check "ctrl-c: start prompt" on_screen "Push enter to start"
kw_tmux_keys Enter
check "ctrl-c: menu" on_screen "22 names in file" 15
kw_tmux_keys C-c
check "ctrl-c: program ended" kw_tmux_wait_exit 15
check "ctrl-c: interrupted status" exit_status_is 130
check "ctrl-c: data files unchanged" file_size_is FAMLFILE.DT4 $((22 * 230))

# --- Two kinward on one directory: the second is told who writes, and writes nothing ---
start_kinward
check "two: first start prompt" on_screen "Push enter to start"
kw_tmux_keys Enter
check "two: first at its menu" on_screen "22 names in file" 15
first_pid=$(pgrep -P "$(kw_tmux display-message -t kw -p '#{pane_pid}')")
first_socket=$KW_TMUX_SOCKET first_conf=$KW_TMUX_CONF
KW_TMUX_SOCKET="" KW_TMUX_CONF=""  # the next session is a second terminal; the first stays
before=$(md5sum FAMLFILE.DT4 MARRFILE.DT4 MESSFILE.DT4 LOCATEFL.DT4 ALPHFILE.DT4)
start_kinward
check "two: second start prompt" on_screen "Push enter to start"
kw_tmux_keys Enter
check "two: second is told who has the data" on_screen "are in use by kinward (process $first_pid)."
kw_tmux_keys Enter
check "two: trying again while the first runs" on_screen "Only one program may change them at a time"
kw_tmux_type "s"; kw_tmux_keys Enter
check "two: the second stops" exit_status_is 1
after=$(md5sum FAMLFILE.DT4 MARRFILE.DT4 MESSFILE.DT4 LOCATEFL.DT4 ALPHFILE.DT4)
check "two: the second wrote nothing" test "$before" = "$after"
kw_tmux_kill
KW_TMUX_SOCKET=$first_socket KW_TMUX_CONF=$first_conf
rm -f "$work/status"
kw_tmux_type "s"
check "two: the first goes on and stops" exit_status_is 0
# --- Reports: a custom format for the ahnentafel, then a word search ---
mkdir "$work/reports"
"$make_sample" "$work/reports" || { echo "FAILED: make_sample"; exit 1; }
cd "$work/reports"
start_kinward
check "reports: start prompt" on_screen "Push enter to start"
kw_tmux_keys Enter
check "reports: menu" on_screen "21 names in file" 15
kw_tmux_keys F9 F9 F9
check "reports: disk without codes" on_screen "DISK without codes"
kw_tmux_type "l"
check "reports: output file asked" on_screen "Output will go to file:"
kw_tmux_keys Enter
check "reports: ahnentafel person asked" on_screen "PRINT ancestors of:"
kw_tmux_type "18"; kw_tmux_keys Enter
check "reports: relationships asked" on_screen "Do you want relationships shown?"
kw_tmux_type "y"; kw_tmux_keys Enter
check "reports: designer" on_screen "DESIGN YOUR OWN REPORT"
kw_tmux_type "3"; kw_tmux_keys Enter; kw_tmux_type "30"; kw_tmux_keys Enter
kw_tmux_type "5"; kw_tmux_keys Enter; kw_tmux_type "4 "; kw_tmux_keys Enter
check "reports: line length" on_screen "Line length  36"
kw_tmux_keys F1
check "reports: date asked" on_screen "Do you want today's date on the page?"
kw_tmux_type "n"; kw_tmux_keys Enter
check "reports: heading asked" on_screen "Heading:"
kw_tmux_type "Susan's ancestors"; kw_tmux_keys Enter
check "reports: save offered" on_screen "Do you want to save the format of this custom report?"
kw_tmux_type "y"; kw_tmux_keys Enter
kw_tmux_type "Names and years"; kw_tmux_keys Enter
check "reports: menu after the ahnentafel" on_screen "21 names in file" 15
output=$(ls ./[0-9]*.TXT)  # the name offered: today's date
check "reports: the format saved" test "$(cat REPORTS.DT4)" = "$(printf 'Names and years     3 5 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 304 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0   \r')"
check "reports: a great-great-grandparent" grep -q "^     16     Hollister, Josiah Ezra         1841 " "$output"
check "reports: the generation heading" grep -q "^     Great Great Grand Parents" "$output"
kw_tmux_type "w"
check "reports: output file asked again" on_screen "Output will go to file:"
kw_tmux_keys Enter
check "reports: search choice" on_screen "Choose 1 or 2"
kw_tmux_type "1"
check "reports: word asked" on_screen "Type what you are searching for"
kw_tmux_type "marion"; kw_tmux_keys Enter
check "reports: persons searched" on_screen "Push enter to search MARRIAGE dates and places or S to stop."
kw_tmux_keys Enter
check "reports: menu after the search" on_screen "21 names in file" 15
check "reports: the search appended" grep -q "^16     Dorothy Ellen Sayre" "$output"
check "reports: the marriage found" grep -q "^ & 16     Dorothy Ellen Sayre" "$output"
kw_tmux_type "s"
check "reports: ended" exit_status_is 0

# --- A report typed at the terminal and the same keys from a script ---
# The birthday list of the README's example, typed key by key, writes the
# bytes that kinward --keys writes from the example's script.
mkdir "$work/typed" "$work/scripted"
"$make_sample" "$work/typed" && "$make_sample" "$work/scripted" || { echo "FAILED: make_sample"; exit 1; }
cd "$work/typed"
start_kinward
check "typed report: start prompt" on_screen "Push enter to start"
kw_tmux_keys Enter
check "typed report: menu" on_screen "21 names in file" 15
kw_tmux_keys F9 F9 F9
check "typed report: disk without codes" on_screen "DISK without codes"
kw_tmux_type "n6"
check "typed report: unknown births asked" on_screen "people with unknown birth dates?"
kw_tmux_type "n"; kw_tmux_keys Enter
check "typed report: the dead asked" on_screen "people who have died?"
kw_tmux_type "n"; kw_tmux_keys Enter
check "typed report: all names asked" on_screen "Do you want ALL names included?"
kw_tmux_keys Enter
check "typed report: create asked" on_screen "Push enter to create the file"
kw_tmux_keys Enter
check "typed report: sort asked" on_screen "Push enter to sort, or N to not sort."
kw_tmux_keys Enter
check "typed report: sorted" on_screen "you may print now using number 7"
# The message stands for 8 seconds; a key typed then would end it and be
# spent, where a script's keys wait for the menu. So wait, as the script does.
check "typed report: back on the list menu" on_screen "Choose a number (or just push enter)" 15
kw_tmux_type "7"
check "typed report: file name asked" on_screen "Output will go to file:"
kw_tmux_escape; kw_tmux_type "BIRTHDAYS.TXT"; kw_tmux_keys Enter
check "typed report: date asked" on_screen "Do you want today's date on each page?"
kw_tmux_type "n"; kw_tmux_keys Enter
check "typed report: ages asked" on_screen "Do you want to print each person's age?"
kw_tmux_type "y"; kw_tmux_keys Enter
check "typed report: age as of asked" on_screen "Print their age as of Today"
kw_tmux_type "t"; kw_tmux_keys Enter
check "typed report: menu again" on_screen "21 names in file" 15
kw_tmux_type "s"
check "typed report: ended" exit_status_is 0
cp "$here/../../examples/birthdays.keys" "$work/scripted/"
cd "$work/scripted"
check "scripted report: ended" "$kinward" --keys birthdays.keys
check "scripted report: written" test -s BIRTHDAYS.TXT
check "scripted report: the bytes typed at the terminal" cmp "$work/typed/BIRTHDAYS.TXT" BIRTHDAYS.TXT

# --- Back from the shell after another kinward added a family there ---
# The kinward that comes back reads the files again before it numbers a
# record: its family goes after the other's, and nothing is written over.
mkdir "$work/jump"
"$make_sample" "$work/jump" || { echo "FAILED: make_sample"; exit 1; }
cd "$work/jump"
printf '%s\n' '{Enter}' 'a' 'John Away{Enter}5/4/1954{Enter}Leeds{F1}' 'Mary Away{Enter}6/7/1955{Enter}York{F1}' \
    '6/7/1975{Enter}York{F1}' '{Enter}{F1}{Enter}' 's' > add.keys
start_kinward
check "jump back: start prompt" on_screen "Push enter to start"
kw_tmux_keys Enter
check "jump back: menu" on_screen "21 names in file" 15
kw_tmux_type "j"
check "jump back: jump menu" on_screen "Pick the number for the program you wish to start"
kw_tmux_type "99"; kw_tmux_keys Enter
check "jump back: the shell" on_screen "Type EXIT to return to KW"
kw_tmux_type "$kinward --keys add.keys; echo other-ended-\$?"; kw_tmux_keys Enter
check "jump back: the other kinward added its family" on_screen "other-ended-0" 30
kw_tmux_type "exit"; kw_tmux_keys Enter
check "jump back: the counts are the files' own" on_screen "23 names in file" 15
check "jump back: the marriages too" on_screen "8 marriages"
kw_tmux_type "a"
check "jump back: form" on_screen "Type existing name + F8, or number, or new name"
kw_tmux_type "Adam Home"; kw_tmux_keys Enter
check "jump back: the new husband is numbered after the other's" on_screen "(24   )"
kw_tmux_keys F1
check "jump back: wife asked" on_screen "Type existing name + F8, or number, or new name"
kw_tmux_type "Eve Home"; kw_tmux_keys Enter
check "jump back: the new wife is numbered after him" on_screen "(25   )"
kw_tmux_keys F1
check "jump back: marriage asked" on_screen "Type marriage dates and places"
kw_tmux_keys F1
check "jump back: children asked" on_screen "or Enter if no more kids"
kw_tmux_keys Enter
check "jump back: family done asked" on_screen "Push F1 if finished with this family"
kw_tmux_keys F1
check "jump back: next husband asked" on_screen "or just Enter if finished."
kw_tmux_keys Enter
check "jump back: menu after the family" on_screen "25 names in file" 15
kw_tmux_type "s"
check "jump back: ended" exit_status_is 0
name_of() { tail -c +$((($1 - 1) * 230 + 6)) FAMLFILE.DT4 | head -c "${#2}"; }
check "jump back: 25 persons" file_size_is FAMLFILE.DT4 $((25 * 230))
check "jump back: the other's husband kept" test "$(name_of 22 'John Away')" = "John Away"
check "jump back: the other's wife kept" test "$(name_of 23 'Mary Away')" = "Mary Away"
check "jump back: this one's husband after them" test "$(name_of 24 'Adam Home')" = "Adam Home"
check "jump back: this one's wife" test "$(name_of 25 'Eve Home')" = "Eve Home"
check "jump back: 9 marriages" file_size_is MARRFILE.DT4 $((9 * 98))

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
