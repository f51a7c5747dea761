// The dialog font's base units.
#include "platform/ui/qt/dialog_units.h"

#include <QFontMetrics>
#include <algorithm>

namespace korva::ui {

DialogUnits dialog_units(const QFont& font) {
    const QFontMetrics metrics(font);
    const int letters = metrics.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    // The average of the 52 advances, rounded to whole pixels.
    return {std::max(1, (letters / 26 + 1) / 2), std::max(1, metrics.height())};
}

}  // namespace korva::ui
