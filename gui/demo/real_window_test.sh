#!/bin/bash
# The demo in a real X window (Xvfb, the xcb platform) shows the same view pixels as on the
# offscreen platform. Skipped (77) only when Xvfb cannot start here.
# Usage: real_window_test.sh <korva_window_demo> <work folder>
set -u
demo=$1
work=$2
source "$(dirname "$0")/../../platform/ui/qt/testing/xvfb_session.sh"
xvfb_session "$work"
rm -f "$work/offscreen.bmp" "$work/xcb.bmp"
QT_QPA_PLATFORM=offscreen "$demo" --grab-view "$work/offscreen.bmp" || { echo "offscreen run failed"; exit 1; }
QT_QPA_PLATFORM=xcb on_xvfb "$demo" --grab-view "$work/xcb.bmp" || { echo "xcb run failed"; exit 1; }
if ! cmp -s "$work/offscreen.bmp" "$work/xcb.bmp"; then
    echo "the view on the X screen differs from the offscreen one: $work/xcb.bmp, $work/offscreen.bmp"
    exit 1
fi
echo "the view shows the same pixels on both platforms"
