/*
 * Fills a session's string table with the texts the program shows, keyed by number, and reports
 * memory failure with texts read back from that table. The shared resources for Plotview go in
 * first, then the program's own texts with the plot base's strings among them, and last those of
 * the box-plot, grouped-plot and 3D windows. Single messages have their own ids, while lists
 * occupy consecutive ids from a base, some with their length stored as text under another id. The
 * table belongs to the session, so each session needs its own install before its messages are
 * loaded.
 */
#include "gui/plotview/plotview_strings.h"

#include "gui/plotbase/save_view_bitmap.h"
#include "gui/plotbase/plotbase_strings.h"
#include "gui/plotview/cell_info_window.h"
#include "gui/plotview/plotview_ids.h"
#include "gui/shared/dialogs/resource_sets.h"
#include "platform/ui/core/command_ids.h"

namespace korva::gui {

namespace ids = plotview_ids;

void InstallPlotviewStrings(korva::ui::UiSession& session) {
    InstallResources(session, Program::Plotview);
    korva::ui::StringTable& s = session.strings;
    s.set(ids::kMainCaption, "Datavista - Interactive Graphical Exploration of Data");
    // Seven fields split by newlines and told apart by position, so the empty ones must keep their
    // newlines: here the first, fourth and fifth are empty.
    s.set(3, "\nMatPlot\nMatPlot Document\n\n\nMatPlot.Document\nMatPlot Document");
    s.set(4, "\n3DRotation\n3DRotation Document\n\n\n3DRotation.Document\n3DRotation Document");
    s.set(ids::kNothingToZoom, "You have nothing to zoom!");
    s.set(ids::kMaskFileMissing, "Masking file not found");
    s.set(ids::kMaskFileNotCreated, " Impossible to create mask file");
    s.set(ids::kNoColumns, "The number of columns should be\n more than 0");
    s.set(ids::kColumnsPastVariables, "The number of columns should be\n les than variables number");
    s.set(ids::kFrameNotCreated, "Warning: failed to create new frame\n");
    s.set(ids::kZoomDepthReached, "Maximum level of zooms is reached");
    InstallPlotBaseStrings(s);
    // The limit of 100 is written into this wording twice, so a changed limit means editing the
    // text; the smoothing message below takes its limit as %1 instead.
    s.set(ids::kByValuesTooMany,
          "%1: the variable has %2 values, more than the 100 groups a side can have by values. Group it by "
          "intervals (1 to 100).");
    s.set(ids::kSmoothingCap, "Smoothing takes at most %1 cases; this cell shows %2, so its smoothed lines are not drawn.");
    s.set(ids::kRotationAxisEmpty, "%1 has no valid value: a 3D plot with it as an axis would show no case.");
    s.set(ids::kSmoothingFailed, "Failure to estimate nonparametric smoothing");
    s.set(ids::kDiscardMasking,
          "Closing the data file discards the masking of %1 cases, which is not saved (File > Save masked "
          "cases). Close it anyway?");
    s.set(ids::kDataInfo,
          "Data file: %1\nVariables in the file: %2\nCases in the file: %3\nSelected variables: %4\nActive cases: %5");
    // Four labels for the horizontal variable, four for the vertical, three for the pair. Each is
    // padded to 17 characters, which keeps the colons in line in a fixed-width font.
    const char* cellLabels[] = {"Hor. variable   :", "Mean value      :", "St. deviation   :", "Num. of missval.:",
                                "Vert. variable  :", "Mean value      :", "St. deviation   :", "Num. of missval.:",
                                "Correl. coeff.  :", "Regress. coeff. :", "Constant term   :"};
    // Label i gets id kCellInfoFirstLabel + i, so "Correl. coeff." at index 8 is base + 8. The
    // bound must match the array's length.
    for (int i = 0; i < 11; ++i) s.set(kCellInfoFirstLabel + i, cellLabels[i]);
    s.set(ids::kBrushReplaced,
          "New position of the brush rectangle is out of the matrix of plots or matches a diagonal cell.\n"
          "The old brush rectangle will be used.");
    s.set(ids::kBrushClosed,
          "Position of the brush rectangle is out of the matrix of plots or matches a diagonal cell or the brush "
          "rectangle is not set.\n Brush mode is closed. Try again...");
    // The count must agree with the entries that follow at kLineKindFirst + 0 to + 3, each a name,
    // an equals sign and a number.
    s.set(ids::kLineKindCount, "4");
    s.set(ids::kLineKindFirst, "MLE linear regression=0");
    s.set(ids::kLineKindFirst + 1, "Local linear regression=15");
    s.set(ids::kLineKindFirst + 2, "Local mean=14");
    s.set(ids::kLineKindFirst + 3, "Local mediane=12");
    s.set(ids::kColorElemCount, "2");
    s.set(ids::kMatrixColorCount, "24");
    s.set(ids::kColorElemFirst, "Margins");
    s.set(ids::kColorElemFirst + 1, "Diagonal cells");
    // The colour elements of the 3D histograms, by their index in the settings.
    s.set(10150, "6");
    // Order matters: index i becomes id 10140 + i, so "Floor" at index 3 is 10143. A new element
    // also changes the count above and the loop's bound.
    const char* hist3dColors[] = {"Bar (positive values)", "Wall", "Bar (negative values)", "Floor", "Background",
                                  "Labels and scale"};
    for (int i = 0; i < 6; ++i) s.set(10140 + i, hist3dColors[i]);
    s.set(ids::kZoom, "Zoom brushed rectangle or the current cell if the brush mode is inactive");
    s.set(kIdsInvalidFilename, "Invalid filename.");
    s.set(kIdsFailedToSave, "Failed to save document.");
    s.set(ids::kCommandFailed, "Command failed.");
    InstallPlotviewViewStrings(session);
}

void ReportMemoryError(korva::ui::UiSession& session) {
    korva::ui::message_box(session, session.strings.load(korva::ui::kIdsMemoryError), session.strings.load(ids::kMainCaption),
                           korva::ui::kMbOk | korva::ui::kMbIconExclamation);
}

}  // namespace korva::gui
