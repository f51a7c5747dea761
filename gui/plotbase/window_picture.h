// The picture a plot window prints, previews and copies: the window is captured once, by the
// first of those that needs it, and painted on a page stretched to the page's width less 2 in
// the picture's proportions (the window's, unless the window draws more than it shows). It is
// let go when printing or the preview ends, or when the clipboard takes it, so the next print or
// copy captures the window anew.
#pragma once

#include <functional>

#include "gui/shared/window_bitmaps.h"
#include "platform/ui/qt/view.h"

namespace korva::gui {

class WindowPicture {
public:
    // The rectangle a view draws into: its client area on the screen; on a page the page's width
    // less 2 and the client area's proportions (empty for a window of no width).
    static korva::ui::Rect OutputRect(const korva::ui::Dc& dc, int clientWidth, int clientHeight);

    using Source = std::function<korva::ui::Dib()>;

    // Captures the view (or takes the picture the source gives) unless a picture is held; false
    // when none could be taken.
    bool Capture(korva::ui::View& view);
    bool Capture(const Source& source);
    bool Held() const { return !dib_.empty(); }
    // The held picture's size (0 x 0 when none).
    korva::ui::Size PictureSize() const;
    // The whole picture stretched into dest. False when nothing is held or dest is empty.
    bool Paint(korva::ui::Dc& dc, const korva::ui::Rect& dest) const;
    void Release() { dib_.clear(); }
    // Captures when needed and hands the picture to the clipboard (nothing held afterwards).
    void CopyToClipboard(korva::ui::View& view);
    void CopyToClipboard(const Source& source);

    korva::ui::Rect screen;  // the client rectangle of the last draw on the screen

private:
    DibBlock dib_;
};

}  // namespace korva::gui
