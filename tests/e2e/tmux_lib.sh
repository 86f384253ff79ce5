# Helpers for driving a built program in a real terminal (tmux), for
# end-to-end tests written in bash. Source this file, then:
#
#   source tests/e2e/tmux_lib.sh
#   trap kw_tmux_kill EXIT
#   kw_tmux_start env KINWARD_LPT1=/tmp/out.prn ./kinward   # 80 x 25, own tmux server
#   kw_tmux_wait_for "Main Menu" 5 || exit 1                # text on screen within 5 s
#   kw_tmux_type "Smith"                                    # literal text
#   kw_tmux_keys Enter F1 M-a BTab                          # tmux key names
#   kw_tmux_escape                                          # Esc on its own
#   kw_tmux_row 25                                          # one row as text
#   kw_tmux_screen > screen.txt                             # the whole screen as text
#   kw_tmux_screen_colours                                  # with colour escapes
#   kw_tmux_wait_exit 5 && kw_tmux_exit_status              # after the program ends
#
# Each session runs on its own tmux server (a unique -L socket name), without
# the user's tmux configuration (one session at a time: starting another ends
# the first), with TERM=tmux-256color unless KW_TMUX_TERM
# says otherwise. The server's escape-time is set to 10 ms: by default tmux
# holds a lone Esc for 500 ms, which makes Esc slow and lets a quick next key
# turn it into ALT+key. Users running the programs inside tmux should set the
# same in their tmux.conf: set -s escape-time 10
#
# An Esc followed at once by another key reads as ALT with that key, exactly
# as on a real keyboard; kw_tmux_escape sends Esc alone and waits past the
# program's escape delay.
#
# The pane stays after the program ends (remain-on-exit), so its last screen
# can still be read and its exit status checked.

KW_TMUX_SOCKET=""
KW_TMUX_CONF=""

kw_tmux() {
    tmux -L "$KW_TMUX_SOCKET" "$@"
}

# kw_tmux_start COMMAND [ARGS...]: starts the command in a new 80 x 25 session
# (KW_TMUX_ROWS rows when that is set).
kw_tmux_start() {
    kw_tmux_kill
    KW_TMUX_SOCKET="kw-e2e-$$-$RANDOM"
    # Settings go in through the configuration, so they hold from the first
    # moment (a program that ends at once still leaves its pane).
    KW_TMUX_CONF="$(mktemp)" || return 1
    printf '%s\n' 'set -s escape-time 10' 'set -g remain-on-exit on' 'set -g status off' > "$KW_TMUX_CONF"
    local command
    command="$(printf '%q ' env TERM="${KW_TMUX_TERM:-tmux-256color}" "$@")"
    tmux -L "$KW_TMUX_SOCKET" -f "$KW_TMUX_CONF" new-session -d -x 80 -y "${KW_TMUX_ROWS:-25}" -s kw "$command"
}

# kw_tmux_keys KEY...: sends tmux key names (Enter, Tab, BTab, Up, F1, M-a, C-a, ...).
kw_tmux_keys() {
    kw_tmux send-keys -t kw "$@"
}

# kw_tmux_type TEXT: types the text literally (UTF-8 allowed).
kw_tmux_type() {
    kw_tmux send-keys -t kw -l -- "$1"
}

# kw_tmux_escape: a lone Esc, with a pause so the next key stays separate.
kw_tmux_escape() {
    kw_tmux send-keys -t kw Escape
    sleep 0.1
}

# kw_tmux_screen: the screen as plain text, one line per row.
kw_tmux_screen() {
    kw_tmux capture-pane -t kw -p
}

# kw_tmux_screen_colours: the screen with its colour and attribute escapes.
kw_tmux_screen_colours() {
    kw_tmux capture-pane -t kw -p -e
}

# kw_tmux_row N: row N (1-based) of the screen.
kw_tmux_row() {
    kw_tmux_screen | sed -n "${1}p"
}

# kw_tmux_wait_for TEXT [SECONDS]: waits until TEXT (a fixed string) is on the
# screen; default 5 seconds. On timeout prints the screen to stderr and fails.
kw_tmux_wait_for() {
    local text="$1" seconds="${2:-5}" tries
    tries=$((seconds * 10))
    while ((tries-- > 0)); do
        kw_tmux_screen | grep -qF -- "$text" && return 0
        sleep 0.1
    done
    echo "timed out waiting for: $text" >&2
    kw_tmux_screen >&2
    return 1
}

# kw_tmux_wait_exit [SECONDS]: waits until the program has ended.
kw_tmux_wait_exit() {
    local seconds="${1:-5}" tries
    tries=$((seconds * 10))
    while ((tries-- > 0)); do
        [[ "$(kw_tmux display-message -t kw -p '#{pane_dead}')" == 1 ]] && return 0
        sleep 0.1
    done
    echo "timed out waiting for the program to end" >&2
    return 1
}

# kw_tmux_exit_status: the ended program's exit status; empty when a signal
# ended it. tmux may record the status a moment after the pane dies.
kw_tmux_exit_status() {
    local status tries=10
    while ((tries-- > 0)); do
        status="$(kw_tmux display-message -t kw -p '#{pane_dead_status}')"
        [[ -n "$status" ]] && break
        sleep 0.1
    done
    echo "$status"
}

# kw_tmux_kill: ends the session and its tmux server.
kw_tmux_kill() {
    if [[ -n "$KW_TMUX_SOCKET" ]]; then
        tmux -L "$KW_TMUX_SOCKET" kill-server 2>/dev/null
        # tmux leaves the socket file behind.
        rm -f "${TMUX_TMPDIR:-/tmp}/tmux-$(id -u)/$KW_TMUX_SOCKET"
    fi
    [[ -n "$KW_TMUX_CONF" ]] && rm -f "$KW_TMUX_CONF"
    KW_TMUX_SOCKET=""
    KW_TMUX_CONF=""
    return 0
}
