# Sourced by the real-window tests: `xvfb_session <work folder>` makes the folder, keeps the X
# session's known leak out of the leak check, and exits 77 (skipped), saying why, only when
# Xvfb cannot start here; `on_xvfb <command...>` then runs a command on a free X display;
# `require_tool <command> <package>` fails the test, naming both, when a tool it calls is missing.
xvfb_session() {
    work=$1
    export LSAN_OPTIONS="suppressions=$(dirname "${BASH_SOURCE[0]}")/real_window_leaks.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
    mkdir -p "$work"
    if ! command -v xvfb-run >/dev/null; then
        echo "SKIPPED: xvfb-run is not installed (package xvfb)"
        exit 77
    fi
    on_xvfb true >/dev/null
    case $? in
        0) ;;
        125) echo "SKIPPED: Xvfb cannot start here:"; cat "$work/xvfb.log"; exit 77 ;;
        *) echo "SKIPPED: xvfb-run cannot run a program here:"; cat "$work/xvfb.log"; exit 77 ;;
    esac
}

# Several runs at once may reach for the same display number, so each try starts its search at
# a random one.
on_xvfb() {
    local log=$work/xvfb.log
    for try in 1 2 3; do
        xvfb-run -a -n $((100 + RANDOM % 800)) -s "-screen 0 1280x1024x24" "$@" >"$log" 2>&1
        local rc=$?
        cat "$log"
        grep -q "Xvfb failed to start" "$log" || return $rc
    done
    return 125
}

# A tool the test itself calls (not the X server) is part of what scripts/install-deps.sh installs:
# its absence is a fault of the machine, said by name rather than as a window that did not show.
require_tool() {
    if ! command -v "$1" >/dev/null; then
        echo "FAILED: the tool $1 is not installed (package $2; scripts/install-deps.sh installs it)"
        exit 1
    fi
}
