/*
 * Saves a picture as a .bmp file, reporting each failure in a message box. A window is first
 * captured and then takes the same path as a ready picture: ask for a name, check the extension,
 * confirm a replacement, check that the name can be used, write. Each step can end the save with
 * false, and nothing is written before the last.
 */
#include "gui/plotbase/save_view_bitmap.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "gui/shared/window_bitmaps.h"
#include "platform/ui/core/command_ids.h"
#include "platform/ui/qt/file_dialogs.h"
#include "platform/ui/qt/view.h"

namespace korva::gui {

namespace {

namespace fs = std::filesystem;
namespace ui = korva::ui;

std::string FrameworkText(ui::UiSession& session, int id, const char* fallback) {
    const std::string& text = session.strings.load(id);
    return text.empty() ? fallback : text;
}

// String 2 of the session serves as the title of the boxes.
int Box(ui::UiSession& session, const std::string& text, int flags) {
    return ui::message_box(session, text, session.strings.load(2), flags);
}

bool HasBmpExtension(const std::string& path) {
    std::string ext = fs::path(path).extension().string();
    // The cast to unsigned char is needed because tolower is undefined for negative values other
    // than EOF.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext == ".bmp";
}

// A name a file can be made under: not a directory or device, in an existing folder.
bool CanCreate(const std::string& path) {
    std::error_code ec;
    const fs::path p(path);
    // A path that ends in a separator has no file name.
    if (p.filename().empty()) return false;
    if (fs::exists(p, ec) && !fs::is_regular_file(p, ec)) return false;
    // A bare name such as "plot.bmp" has no parent path and is checked against the current folder.
    const fs::path folder = p.has_parent_path() ? p.parent_path() : fs::path(".");
    return fs::is_directory(folder, ec);
}

}  // namespace

bool SaveViewAsBmp(ui::View& window, ui::UiSession& session, const std::string& initialDir) {
    // The capture is an argument, so it is taken before the file dialog opens.
    return SavePictureAsBmp(DibToBlock(window.capture()), session, initialDir);
}

bool SavePictureAsBmp(const DibBlock& picture, ui::UiSession& session, const std::string& initialDir) {
    if (picture.empty()) return false;
    const auto path = ui::file_save(session, {"Save As", "DIB files (*.bmp)|*.bmp||", initialDir, "", "bmp"});
    if (!path || path->empty()) return false;
    if (!HasBmpExtension(*path)) {
        Box(session, "Unsupported file format", ui::kMbOk | ui::kMbIconExclamation);
        return false;
    }
    std::error_code ec;
    // Only an existing regular file leads to the question; a directory of that name goes on to
    // CanCreate and is refused there.
    if (fs::is_regular_file(*path, ec) &&
        Box(session, *path + " already exists.\nDo you want to replace it?", ui::kMbYesNo | ui::kMbIconExclamation) != ui::kIdYes)
        return false;
    if (!CanCreate(*path)) {
        Box(session, FrameworkText(session, kIdsInvalidFilename, "Invalid filename."), ui::kMbOk | ui::kMbIconExclamation);
        return false;
    }
    if (WriteDIBFile(picture, *path) != 1) {
        Box(session, FrameworkText(session, kIdsFailedToSave, "Failed to save document."), ui::kMbOk | ui::kMbIconExclamation);
        return false;
    }
    return true;
}

}  // namespace korva::gui
