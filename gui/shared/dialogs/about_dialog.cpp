// The About box: template 100, the program's icon and its two links.
#include "gui/shared/dialogs/about_dialog.h"

#include <QLabel>
#include <QPixmap>

#include "platform/ui/core/command_ids.h"
#include "platform/ui/qt/painter_dc.h"

namespace korva::gui {
namespace {

using korva::ui::ControlKind;
namespace ids = about_ids;

// Rectangles are left, top, right, bottom in the template's own units. The icon (65 to 85) and the
// OK button (50 to 101) sit about the middle of the 151 wide box, so a new width means moving
// both.
korva::ui::DialogTemplate AboutTemplate(const AboutTexts& texts) {
    return {kAboutTemplate,
            texts.caption,
            151,
            142,
            {{ids::kIcon, ControlKind::Static, "", {65, 7, 85, 27}},
             {ids::kDescription, ControlKind::Static, texts.description, {15, 28, 137, 63}},
             {ids::kCredits, ControlKind::Static, texts.credits, {15, 73, 136, 89}},
             {ids::kAddress, ControlKind::Static, texts.address, {15, 97, 136, 105}},
             {korva::ui::kIdOk, ControlKind::Button, "OK", {50, 116, 101, 130}}}};
}

}  // namespace

CAboutDlg::CAboutDlg(korva::ui::UiSession& session, Program program, QWidget* parent)
    : ModalDialog(session, AboutTemplate(Resources(program).about), parent), session_(session), program_(program) {
    // The base class has built the controls from the template by now, so control() can find them.
    // Only the description wraps.
    for (int id : {ids::kDescription, ids::kCredits, ids::kAddress, ids::kIcon})
        if (auto* label = qobject_cast<QLabel*>(control(id))) {
            label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
            label->setWordWrap(id == ids::kDescription);
        }
    // The label gets a pixmap converted from the drawing, so this local surface need not outlive
    // the constructor.
    korva::ui::RasterDc icon(kIconSize, kIconSize);
    DrawProgramIcon(icon, program_);
    if (auto* label = qobject_cast<QLabel*>(control(ids::kIcon))) label->setPixmap(QPixmap::fromImage(*icon.raster()));
}

void CAboutDlg::on_init_dialog() {
    // One dialog object may run several times. The links are attached on the first run only, which
    // also keeps the icon's target from being set again.
    if (attached_) return;
    attached_ = true;
    address_.SubclassDlgItem(ids::kAddress, *this, session_);
    icon_.SubclassDlgItem(ids::kIcon, *this, session_);
    // The address opens its own text; the icon opens the address given here.
    icon_.link.text = Resources(program_).about.address;
}

void CAboutDlg::on_control(int id) {
    if (id == ids::kAddress) address_.OnLButtonDown();
    if (id == ids::kIcon) icon_.OnLButtonDown();
}

}  // namespace korva::gui
