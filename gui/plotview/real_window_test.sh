#!/bin/bash
# plotview in a real X window (Xvfb, the xcb platform): the open-and-brush window tests, File
# Open over a rotation window (and over each other kind of window, and refused matrix files over
# each of them, which leave them open), the open of a damaged file
# with its message (and of a picture and of a lone dictionary, each saying why), the zoom
# window's scales, and the menus of each state run again there, a dialog with combo boxes and the
# rotation window (sized by its pane) and the box plot and 3D histogram windows as they open show on the X screen what they show offscreen, the
# box plot's vertical bar scrolls it to its last row (its handle dragged through the X server too), the rotation prints its plot after a click in its pane, the menus'
# Alt keys (Alt+F among them) and the shown accelerators (Ctrl+O among them) work in every kind
# of window, the wheel and the paging keys, sent through the X server, scroll the matrix and the 3D
# histogram, the matrix's bar handles dragged there move it where they are let go, the keys reach the matrix right after message boxes one after another and after Print
# Preview, which holds them while it is open, File Open and Exit ask before masking not saved is
# dropped, a larger scale font keeps the 3D scale's signs on the screen, the 3D histogram's scroll bars
# reach its texts in large fonts past the window, and the states the OnTheScreen tests bring
# (the brush with its handles and its cases recoloured while dragged through the X server, Cell
# info closed from its menu chosen with the mouse, the grouped plot of masked data, the box that
# refuses a file changed while its variables are chosen) show what was drawn (each grab left in
# xcb/), and the built program starts and shows its frame. Skipped (77) only when Xvfb cannot start here.
# Usage: real_window_test.sh <plotview> <korva_plotview_tests> <work folder>
set -u
program=$1
tests=$2
work=$3
source "$(dirname "$0")/../../platform/ui/qt/testing/xvfb_session.sh"
xvfb_session "$work"
require_tool xwininfo x11-utils
rm -rf "$work/offscreen" "$work/xcb"
mkdir -p "$work/offscreen" "$work/xcb"
KORVA_GRAB_DIR=$work/offscreen QT_QPA_PLATFORM=offscreen "$tests" --gtest_filter='OnScreen.*' ||
    { echo "the offscreen grabs failed"; exit 1; }
export QT_QPA_PLATFORM=xcb KORVA_GRAB_DIR=$work/xcb
on_xvfb "$tests" --gtest_filter='SurveyMatrix.*:PlotviewRun.OpenOfTheSurvey*:PlotviewRun.OpenOfADamaged*:PlotviewRun.OpenOfAPicture*:SurveyZoom.Scales*:PlotviewRun.ExitCloses*:Kinds/OpenOverWindows.*:FrameStates.*:OnScreen.*:PlotviewKeys.*:PlotviewScrolling.*:SurveyBoxes.TheVerticalBar*:SurveyRotation.AfterAClickInThePane*:SurveyMasking.FileOpenAndExitAsk*:Hist3dRun.ALargerScaleFont*:Hist3dRun.TheScrollBarsReach*:*.OnTheScreen*' ||
    { echo "the window tests failed on the X screen"; exit 1; }
for grab in scatter-dialog rotation-window box-plot hist3d-window; do
    if ! cmp -s "$work/offscreen/$grab.bmp" "$work/xcb/$grab.bmp"; then
        echo "the $grab on the X screen differs from the offscreen one"
        exit 1
    fi
done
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
