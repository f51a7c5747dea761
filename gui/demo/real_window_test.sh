#!/bin/bash
# The demo in a real X window (Xvfb, the xcb platform) shows the same view pixels as on the
# offscreen platform. Skipped (77) only when Xvfb cannot start here.
# Usage: real_window_test.sh <korva_window_demo> <work folder> <leak suppressions>
set -u
demo=$1
work=$2
export LSAN_OPTIONS="suppressions=$3${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
screen=(-s "-screen 0 1280x1024x24")
mkdir -p "$work"
if ! command -v xvfb-run >/dev/null; then
    echo "SKIPPED: xvfb-run is not installed (package xvfb)"
    exit 77
fi
if ! xvfb-run -a "${screen[@]}" true >"$work/xvfb_probe.log" 2>&1; then
    echo "SKIPPED: Xvfb cannot start here:"
    cat "$work/xvfb_probe.log"
    exit 77
fi
rm -f "$work/offscreen.bmp" "$work/xcb.bmp"
QT_QPA_PLATFORM=offscreen "$demo" --grab-view "$work/offscreen.bmp" || { echo "offscreen run failed"; exit 1; }
QT_QPA_PLATFORM=xcb xvfb-run -a "${screen[@]}" "$demo" --grab-view "$work/xcb.bmp" || { echo "xcb run failed"; exit 1; }
if ! cmp -s "$work/offscreen.bmp" "$work/xcb.bmp"; then
    echo "the view on the X screen differs from the offscreen one: $work/xcb.bmp, $work/offscreen.bmp"
    exit 1
fi
echo "the view shows the same pixels on both platforms"
