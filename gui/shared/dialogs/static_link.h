// A static control of a dialog turned into a hyperlink: it shows the hand cursor, and a click
// opens its target (or, without one, its own text). A text static is underlined and blue, and
// purple once its link has been opened; a picture keeps its look. A failed open beeps.
#pragma once

#include <QObject>
#include <string>

#include "gui/shared/dialogs/link_target.h"
#include "platform/ui/core/gdi_types.h"
#include "platform/ui/qt/ui_session.h"

class QLabel;

namespace korva::ui {
class ModalDialog;
}

namespace korva::gui {

inline constexpr korva::ui::ColorRef kLinkUnvisited = 0x00FF0000;  // blue
inline constexpr korva::ui::ColorRef kLinkVisited = 0x00800080;    // purple

class CStaticLink : public QObject {
    Q_OBJECT
public:
    // With deleteOnDestroy the link goes with its control.
    explicit CStaticLink(std::string target = {}, bool deleteOnDestroy = false);

    // Attaches the link to the dialog's static control id; false when there is no such static.
    bool SubclassDlgItem(int id, korva::ui::ModalDialog& dialog, korva::ui::UiSession& session);
    // The click: opens the target, or the control's text when the target is empty.
    void OnLButtonDown();

    korva::ui::ColorRef Color() const { return color_; }
    // True for a static that shows text (and so is coloured), false for a picture.
    bool IsTextStatic() const;

    CLinkTarget link;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Colour();

    QLabel* label_ = nullptr;
    korva::ui::UiSession* session_ = nullptr;
    korva::ui::ColorRef color_ = kLinkUnvisited;
    bool deleteOnDestroy_ = false;
};

}  // namespace korva::gui
