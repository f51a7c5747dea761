#!/bin/bash
# KSV's series window in a real X window (Xvfb, the xcb platform) shows the same plot pixels as
# on the offscreen platform, and so do its series list (sized by its form), a dialog with a combo
# box, a correlogram and the data table's window as it opens. Skipped (77) only when Xvfb cannot start here.
# Usage: real_window_test.sh <ksv_window_grab> <fixture .dat> <work folder>
set -u
grab=$1
fixture=$2
work=$3
source "$(dirname "$0")/../../platform/ui/qt/testing/xvfb_session.sh"
xvfb_session "$work"
rm -rf "$work"/offscreen* "$work"/xcb*
QT_QPA_PLATFORM=offscreen "$grab" "$fixture" "$work/offscreen" || { echo "offscreen run failed"; exit 1; }
QT_QPA_PLATFORM=xcb on_xvfb "$grab" "$fixture" "$work/xcb" || { echo "xcb run failed"; exit 1; }
for pane in lower upper list dialog correlogram table; do
    if ! cmp -s "$work/offscreen-$pane.bmp" "$work/xcb-$pane.bmp"; then
        echo "the $pane plot on the X screen differs from the offscreen one"
        exit 1
    fi
done
echo "the series window, the dialog and the correlogram show the same pixels on both platforms"
