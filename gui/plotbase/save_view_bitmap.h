// The picture of a plot window saved as a .bmp file: Save As of the plot views and of the other
// windows that save what they show.
#pragma once

#include <string>

#include "gui/shared/window_bitmaps.h"
#include "platform/ui/qt/ui_session.h"

namespace korva::ui {
class View;
}

namespace korva::gui {

inline constexpr int kIdsInvalidFilename = 61696;  // "Invalid filename."
inline constexpr int kIdsFailedToSave = 61698;     // "Failed to save document."

// Asks for a .bmp name (initialDir first when not empty), asks before replacing a file, and
// writes the capture of the window's client area, whole or not at all. Another extension gives
// "Unsupported file format"; a name that cannot be created 61696; a failed write 61698.
// True when the file was written.
bool SaveViewAsBmp(korva::ui::View& window, korva::ui::UiSession& session, const std::string& initialDir);
// The same for a picture taken beforehand (nothing is saved when it is empty).
bool SavePictureAsBmp(const DibBlock& picture, korva::ui::UiSession& session, const std::string& initialDir);

}  // namespace korva::gui
