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

passed=0
failed=0
check() {  # check DESCRIPTION COMMAND...
    if "${@:2}"; then
        passed=$((passed + 1))
    else
        failed=$((failed + 1))
        echo "FAILED: $1"
        kw_tmux_screen | grep -v '^ *$' | sed 's/^/  | /'
        # After a failure the rest of the run would only repeat it.
        echo "$passed passed, $failed failed"
        exit 1
    fi
}
on_screen() { kw_tmux_wait_for "$1" "${2:-5}"; }
file_size_is() { [ "$(stat -c %s "$1" 2>/dev/null)" = "$2" ]; }

# --- First run in an empty directory ---
mkdir "$work/empty"
cd "$work/empty"
kw_tmux_start "$kinward"
check "title prompt" on_screen "If you have only 1 disk drive, insert data disk now, then push enter"
kw_tmux_keys Enter
check "colour question" on_screen "If you have a color monitor, type C then enter"
kw_tmux_type "C"; kw_tmux_keys Enter
check "new options screen" on_screen "Creating new options file"
kw_tmux_keys Enter
check "first-run screen" on_screen "Please read this screen since you are just starting." 8
kw_tmux_type "C"
check "empty menu" on_screen "0 names in file" 5
check "empty menu marriages" on_screen "0 marriages"
check "printer to start" on_screen "PRINTER"
kw_tmux_keys F9
check "F9 shows the screen" on_screen "SCREEN"
kw_tmux_type "s"
check "program ended" kw_tmux_wait_exit 8
check "exit status 0" test "$(kw_tmux_exit_status)" = 0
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
kw_tmux_start "$kinward"
check "start prompt" on_screen "Push enter to start"
kw_tmux_keys Enter
check "sample counts" on_screen "21 names in file" 8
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
check "menu after options" on_screen "21 names in file" 8
kw_tmux_type "s"
check "program ended after options" kw_tmux_wait_exit 8
check "exit status 0 after options" test "$(kw_tmux_exit_status)" = 0 || { cat "$work/stderr" 2>/dev/null; }
after=$(md5sum FAMLFILE.DT4 MARRFILE.DT4 MESSFILE.DT4 LOCATEFL.DT4 ALPHFILE.DT4)
check "data files unchanged by looking" test "$before" = "$after"
check "options file still 1122 bytes" file_size_is FOPTIONS.DT4 1122

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
