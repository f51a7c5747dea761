// The strings of the box-plot, grouped-plot and 3D windows.
#include "gui/plotview/plotview_strings.h"

namespace korva::gui {

// Puts the windows' messages and item labels into the string table of the given session, each
// under its own number, so the number is what ties a text to its use.
void InstallPlotviewViewStrings(korva::ui::UiSession& session) {
    korva::ui::StringTable& s = session.strings;
    s.set(10031, "At least 4 variables must be available for this graphic");
    s.set(10062, "Own drawn cell");
    s.set(10151, "6");
    s.set(10152, "Box");
    s.set(10153, "Background");
    s.set(10154, "Whiskers");
    s.set(10155, "Median line");
    s.set(10156, "Mean line");
    s.set(10157, "Margins");
    s.set(10332, "2");
    s.set(10333, "Background for variable nanes");
    s.set(10334, "Background for column/row titles");
}

}  // namespace korva::gui
