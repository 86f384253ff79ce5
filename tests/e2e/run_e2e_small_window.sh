#!/usr/bin/env bash
# The built kinward in a terminal one row short (80 x 24, a default window):
# it asks the terminal to grow (the xterm window-size control, which tmux does
# not honour), then says how to resize; made large enough, it goes on.
# Usage: run_e2e_small_window.sh KINWARD MAKE_SAMPLE
set -u
kinward=$(realpath "$1")
make_sample=$(realpath "$2")
here=$(cd "$(dirname "$0")" && pwd)
source "$here/tmux_lib.sh"
trap 'kw_tmux_kill; rm -rf "$work"' EXIT
work=$(mktemp -d)

source "$here/e2e_checks.sh"

"$make_sample" "$work/sample" || { echo "FAILED: make_sample"; exit 1; }
cd "$work/sample"
# The program waits for the go file, so every byte it sends is recorded.
KW_TMUX_ROWS=24 kw_tmux_start sh -c 'while [ ! -e go ]; do sleep 0.05; done; "$0"; echo $? > "$1"' \
    "$kinward" "$work/status"
kw_tmux pipe-pane -t kw -o "cat > '$work/sent'"
touch go
check "too-small message" on_screen "This window is too small."
check "the size needed and the size now" on_screen "80 columns by 25 rows (now 80 x 24):"
check "how to resize" on_screen "drag a corner of the window, or set"
check "the terminal was asked to grow to 80 x 25" grep -qF $'\e[8;25;80t' "$work/sent"
kw_tmux resize-window -t kw -x 80 -y 25
check "at 80 x 25 the program goes on" on_screen "Push enter to start"
kw_tmux_keys Enter
check "the menu" on_screen "21 names in file" 15
kw_tmux_type "s"
check "program ended with status 0" exit_status_is 0
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
