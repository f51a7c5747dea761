#!/bin/bash
# The demo in a real X window (Xvfb, the xcb platform) shows the same view pixels as on the
# offscreen platform. Skipped (77) only when Xvfb cannot start here.
# Usage: real_window_test.sh <korva_window_demo> <work folder> <leak suppressions>
set -u
demo=$1
work=$2
export LSAN_OPTIONS="suppressions=$3${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
mkdir -p "$work"
if ! command -v xvfb-run >/dev/null; then
    echo "SKIPPED: xvfb-run is not installed (package xvfb)"
    exit 77
fi
# Under xvfb-run on a free display; several runs at once may reach for the same display number,
# so each try starts its search at a random one.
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
rm -f "$work/offscreen.bmp" "$work/xcb.bmp"
QT_QPA_PLATFORM=offscreen "$demo" --grab-view "$work/offscreen.bmp" || { echo "offscreen run failed"; exit 1; }
QT_QPA_PLATFORM=xcb on_xvfb "$demo" --grab-view "$work/xcb.bmp" || { echo "xcb run failed"; exit 1; }
if ! cmp -s "$work/offscreen.bmp" "$work/xcb.bmp"; then
    echo "the view on the X screen differs from the offscreen one: $work/xcb.bmp, $work/offscreen.bmp"
    exit 1
fi
echo "the view shows the same pixels on both platforms"
