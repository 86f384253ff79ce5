# The checks the end-to-end runs share: a run stops at its first failed check,
# showing the screen it failed on. Source after tmux_lib.sh, with $work set to
# the run's scratch directory.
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
on_screen() { kw_tmux_wait_for "$1" "${2:-10}"; }
# not_on_screen TEXT: TEXT is not shown now. A text that is not there yet is
# not there either, so check first, with on_screen, for something the program
# shows only after it has read the keys that could have brought TEXT.
not_on_screen() { ! kw_tmux_screen | grep -qF -- "$1"; }
# start_noting_status PROGRAM: the program runs under a small shell that
# notes its exit status in $work/status.
start_noting_status() { rm -f "$work/status"; kw_tmux_start sh -c '"$0"; echo $? > "$1"' "$1" "$work/status"; }
exit_status_is() {
    local tries=150
    while ((tries-- > 0)); do
        [ -s "$work/status" ] && break
        sleep 0.1
    done
    [ "$(cat "$work/status" 2>/dev/null)" = "$1" ]
}
