#!/bin/bash
# KSV's series window in a real X window (Xvfb, the xcb platform) shows the same plot pixels as
# on the offscreen platform, and so do its series list (sized by its form), a dialog with a combo
# box, a correlogram and the data table's window as it opens; Window > New Window and File > New from the menus there each open a
# series window, and with the last of them closed the first still draws the series its list
# chooses; the data table it saves has empty fields for the missing values; and the
# menus' Alt keys (Alt+F among them) and the shown accelerators (Ctrl+O among them) work there in
# every state, and keys typed right after a dialog or message box closes (also one opened as
# another closes), and while the print preview shows and after it closes, reach the window that
# had them (no window manager gives them back there), and the first Return closes the box that
# opens as Paired Arithmetic's dialogs close; and long work (Save As of a large table, a trend
# of a million values) shows its bar over the frame, painted as the work goes on, whose Cancel
# clicked through the X server stops it, and Save Data Set chosen from the menu with the mouse
# shows its dialog over the frame (each grab left in xcb-grabs/). Skipped (77) only when Xvfb
# cannot start here.
# Usage: real_window_test.sh <ksv_window_grab> <fixture .dat> <work folder> [<korva_ksv_tests>]
set -u
grab=$1
fixture=$2
work=$3
tests=${4:-}
source "$(dirname "$0")/../../platform/ui/qt/testing/xvfb_session.sh"
xvfb_session "$work"
rm -rf "$work"/offscreen* "$work"/xcb*
QT_QPA_PLATFORM=offscreen "$grab" "$fixture" "$work/offscreen" || { echo "offscreen run failed"; exit 1; }
QT_QPA_PLATFORM=xcb on_xvfb "$grab" "$fixture" "$work/xcb" || { echo "xcb run failed"; exit 1; }
for pane in lower upper list dialog correlogram reselected table; do
    if ! cmp -s "$work/offscreen-$pane.bmp" "$work/xcb-$pane.bmp"; then
        echo "the $pane plot on the X screen differs from the offscreen one"
        exit 1
    fi
done
# Case 10 has no GDP value and case 50 none at all: empty fields, every other value as written.
table="$work/xcb-table.txt"
if ! grep -q $'^Case10\t\t49.76\t7.25\r$' "$table" || ! grep -q $'^Case50\t\t\t\r$' "$table"; then
    echo "the saved data table has no empty fields for the missing values"
    exit 1
fi
if ! cmp -s "$table" "$(dirname "$fixture")/table_saved.txt"; then
    echo "the data table saved in the X window differs from the expected text"
    exit 1
fi
echo "the series window, the dialog and the correlogram show the same pixels on both platforms;"
echo "with another series window closed the first one draws the series its list chooses;"
echo "the saved data table has empty fields for the missing values"
if [ -n "$tests" ]; then
    mkdir -p "$work/xcb-grabs"
    QT_QPA_PLATFORM=xcb KORVA_GRAB_DIR=$work/xcb-grabs on_xvfb "$tests" \
        --gtest_filter='KsvFrame.EveryMenuKey*:KsvFrame.KeysReachTheWindow*:KsvFrame.TheBoxAfter*:KsvOpen.TheSeriesWindowsCloseBox*:*.OnTheScreen*' ||
        { echo "the window tests failed on the X screen"; exit 1; }
    echo "the menu keys and accelerators work on the X screen, also right after a dialog or the print preview closes;"
    echo "long work shows its bar over the frame and its Cancel stops it; Save Data Set shows its dialog over the frame"
fi
