// The font dialog: the chosen font as a logical font (face, pixel height, weight, italic,
// underline, strike-out; the other fields kept from the initial font), or nothing when
// cancelled. With a responder its queued font answers.
#pragma once

#include <QFont>
#include <optional>

#include "platform/ui/core/gdi_types.h"
#include "platform/ui/qt/ui_session.h"

namespace korva::ui {

std::optional<LogFont> choose_font(UiSession& session, const LogFont& initial);

// A Qt font as a logical font over the fields of base.
LogFont log_font_of(const QFont& font, const LogFont& base);

}  // namespace korva::ui
