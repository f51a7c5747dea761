#!/bin/bash
# plotview in a real X window (Xvfb, the xcb platform): the open-and-brush window tests run
# again there, and the built program starts and shows its frame. Skipped (77) only when Xvfb
# cannot start here.
# Usage: real_window_test.sh <plotview> <korva_plotview_tests> <work folder> <leak suppressions>
set -u
program=$1
tests=$2
work=$3
export LSAN_OPTIONS="suppressions=$4${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
mkdir -p "$work"
if ! command -v xvfb-run >/dev/null; then
    echo "SKIPPED: xvfb-run is not installed (package xvfb)"
    exit 77
fi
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
on_xvfb true >/dev/null
case $? in
    0) ;;
    125) echo "SKIPPED: Xvfb cannot start here:"; cat "$work/xvfb.log"; exit 77 ;;
    *) echo "SKIPPED: xvfb-run cannot run a program here:"; cat "$work/xvfb.log"; exit 77 ;;
esac
export QT_QPA_PLATFORM=xcb
on_xvfb "$tests" --gtest_filter='SurveyMatrix.*:PlotviewRun.OpenOfTheSurvey*:PlotviewRun.ExitCloses*' ||
    { echo "the window tests failed on the X screen"; exit 1; }
# The program itself: its frame appears on the screen under its caption.
cat >"$work/start.sh" <<'SCRIPT'
"$1" & pid=$!
for i in $(seq 1 100); do
    if xwininfo -root -tree 2>/dev/null | grep -q "Datavista - Interactive Graphical Exploration of Data"; then
        kill $pid; wait $pid 2>/dev/null; echo "frame shown"; exit 0
    fi
    sleep 0.1
done
kill $pid 2>/dev/null; echo "no frame on the screen"; exit 1
SCRIPT
mkdir -p "$work/program"
cp "$program" "$work/program/plotview"
on_xvfb bash "$work/start.sh" "$work/program/plotview" || { echo "plotview did not show its frame"; exit 1; }
echo "plotview runs on the X screen"
