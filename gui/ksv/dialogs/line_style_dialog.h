// "Shapes and colors of lines" (template 183): the colour of a series (the colour combo) and the
// shape of its curve: a solid, dashed or dotted line, or hollow or filled symbols.
#pragma once

#include "gui/plotbase/color_combo_box.h"
#include "platform/ui/qt/modal_dialog.h"

namespace korva::ksv {

class CLineStyleDlg : public ui::ModalDialog {
    Q_OBJECT
public:
    static constexpr int kTemplate = 183;
    static constexpr int kColours = 1145;
    static constexpr int kShapes = 1362;
    static constexpr int kShapeCount = 9;

    explicit CLineStyleDlg(ui::UiSession& session, QWidget* parent = nullptr);

    void on_init_dialog() override;
    bool on_ok() override;
    void on_draw_item(const ui::DrawItem& item) override;
    int on_measure_item(int id) override { return id == kShapes ? 16 : 0; }

    // The shape code and pen width of the chosen shape index.
    int ShapeCode() const;
    int PenWidth() const;

    ui::ColorRef colour = 0xFF0000;
    int shapeIndex = 0;

private:
    void DrawShape(const ui::DrawItem& item) const;

    ui::UiSession& session_;
    gui::CColorComboBox combo_;
};

}  // namespace korva::ksv
