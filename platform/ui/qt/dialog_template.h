// A window's controls as a template gives them: a template id, a caption, and controls by id placed
// in dialog units (dialog_units.h: a quarter of the average letter width across, an eighth of the
// font height down). Modal dialogs, form views, dialog bars and modeless windows are laid out
// from the same record.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/core/gdi_types.h"

namespace korva::ui {

enum class ControlKind {
    Static, Button, OwnerButton, Radio, Check, Edit, Combo, List, ExtendedList, Spin, ScrollBar,
    OwnerList,   // a list box its owner draws, one fixed item height
    OwnerCombo,  // a drop-down list its owner draws, one fixed item height
    GroupBox,    // a captioned frame; the controls inside it are the window's own
};

// Styles of a control, combined.
constexpr unsigned kCtlHidden = 0x1;
constexpr unsigned kCtlDisabled = 0x2;
constexpr unsigned kCtlReadOnly = 0x4;  // edits
constexpr unsigned kCtlSorted = 0x8;    // lists and combos: items kept in the owner's order
// The first control of a group: a group runs from a control with the mark to the next one, and
// the automatic radio buttons of a group are one choice (those before the first mark are one too).
constexpr unsigned kCtlGroup = 0x10;
constexpr unsigned kCtlDefault = 0x20;  // buttons: the one Return presses (else the OK button)

struct ControlTemplate {
    int id = 0;
    ControlKind kind = ControlKind::Static;
    std::string text;
    Rect units;  // in dialog units
    unsigned style = 0;
};

struct DialogTemplate {
    int id = 0;
    std::string caption;
    int width_units = 200, height_units = 100;
    std::vector<ControlTemplate> controls;
};

}  // namespace korva::ui
