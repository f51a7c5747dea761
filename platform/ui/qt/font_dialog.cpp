/*
 * Turns a font choice into a logical font: choose_font takes the responder's answer when one is
 * set, and otherwise runs Qt's modal dialog and has log_font_of write the result over a copy of
 * the initial font.
 */
#include "platform/ui/qt/font_dialog.h"

#include <QFontDialog>
#include <QFontInfo>
#include <cmath>

#include "platform/ui/qt/font_map.h"
#include "platform/ui/qt/focus_return.h"

namespace korva::ui {

LogFont log_font_of(const QFont& font, const LogFont& base) {
    LogFont out = base;
    out.set_face(font.family().toStdString().c_str());
    // pixelSize() is -1 for a font sized in points, which is then converted at 96 dots per inch: 9
    // points give 12 pixels.
    const int pixels = font.pixelSize() > 0 ? font.pixelSize() : static_cast<int>(std::lround(font.pointSizeF() * 96.0 / 72.0));
    out.lfHeight = -pixels;  // a character height, as the programs give theirs
    out.lfWeight = font.weight() >= QFont::Bold ? 700 : 400;
    out.lfItalic = font.italic() ? 1 : 0;
    out.lfUnderline = font.underline() ? 1 : 0;
    out.lfStrikeOut = font.strikeOut() ? 1 : 0;
    return out;
}

std::optional<LogFont> choose_font(UiSession& session, const LogFont& initial) {
    if (session.responder) {
        std::optional<LogFont> answer;
        if (!session.responder->next_font(answer)) return std::nullopt;
        return answer;
    }
    bool ok = false;
    QFont chosen;
    {
        const FocusReturn focus_back;
        chosen = QFontDialog::getFont(&ok, qt_font(initial));
    }
    if (!ok) return std::nullopt;
    return log_font_of(chosen, initial);
}

}  // namespace korva::ui
