#!/bin/bash
# KSV's series window in a real X window (Xvfb, the xcb platform) shows the same plot pixels as
# on the offscreen platform. Skipped (77) only when Xvfb cannot start here.
# Usage: real_window_test.sh <ksv_window_grab> <fixture .dat> <work folder> <leak suppressions>
set -u
grab=$1
fixture=$2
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
    *) echo "SKIPPED: Xvfb cannot start here:"; cat "$work/xvfb.log"; exit 77 ;;
esac
rm -rf "$work"/offscreen* "$work"/xcb*
QT_QPA_PLATFORM=offscreen "$grab" "$fixture" "$work/offscreen" || { echo "offscreen run failed"; exit 1; }
QT_QPA_PLATFORM=xcb on_xvfb "$grab" "$fixture" "$work/xcb" || { echo "xcb run failed"; exit 1; }
for pane in lower upper; do
    if ! cmp -s "$work/offscreen-$pane.bmp" "$work/xcb-$pane.bmp"; then
        echo "the $pane plot on the X screen differs from the offscreen one"
        exit 1
    fi
done
echo "the series window shows the same pixels on both platforms"
