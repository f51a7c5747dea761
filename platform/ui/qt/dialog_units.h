// Dialog units of a font as desktop hosts define them: across, a quarter of the average advance
// of the 52 letters A-Z and a-z; down, an eighth of the font's height. Every window laid out from
// a template (dialogs, form views, dialog bars, modeless windows) converts through these.
#pragma once

#include "platform/ui/core/gdi_types.h"

class QFont;

namespace korva::ui {

struct DialogUnits {
    int base_x = 1;  // pixels of four units across
    int base_y = 1;  // pixels of eight units down

    int x(int units) const { return (units * base_x + 2) / 4; }
    int y(int units) const { return (units * base_y + 4) / 8; }
    // Each edge converted on its own, so rectangles that touch in units touch in pixels.
    Rect rect(const Rect& units) const { return {x(units.left), y(units.top), x(units.right), y(units.bottom)}; }
};

DialogUnits dialog_units(const QFont& font);

}  // namespace korva::ui
