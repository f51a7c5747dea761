// A named colour element of a plot ("Box", "Background", a curve): its display name, a palette
// index (-1 when the colour is given by value) and its colour. The colours dialog reads the name
// and reads and writes the colour.
#pragma once

#include <string>

#include "platform/ui/core/gdi_types.h"

namespace korva::gui {

struct CTextItem {
    std::string text;
    int index = -1;
    korva::ui::ColorRef value = 0;
};

}  // namespace korva::gui
