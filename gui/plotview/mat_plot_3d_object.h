// The 2D companion of the rotating 3D plot: a 2 x 2 matrix of the plane projections of the
// turned cloud (columns OX' and OZ', rows OY' and OZ'), redrawn after every step. It draws,
// brushes and reads out as the matrix of plots does, over its own codes of the rotated
// coordinates; the mask and brushing are copied from the main matrix window through the
// document at each update, never kept as pointers into it.
#pragma once

#include <QPointer>
#include <string>
#include <vector>

#include "gui/plotview/mat_plot_object.h"

namespace korva::gui {

class C3DRotView;
class C3DCtrlView;

// Codes 0 .. 32600 of n floats over their extremes (missing marker -1e36: -32600; all equal:
// 16300); the extremes out as doubles.
void CodeColumn(int n, std::int16_t* codes, const float* values, double& minimum, double& maximum);

class CMatPlot3DObject : public CMatPlotObject {
public:
    explicit CMatPlot3DObject(PlotviewRecord& record);

    void Initialise() override;
    void OnUpdate(korva::ui::View* sender, long hint) override;
    void Draw(korva::ui::Dc& dc) override;
    void OnDestroy() override;

    // X', Y', Z' coded again from the rotation view's coordinates, with their axis windows.
    void Recode();

    int m_bClosedByRotation = 0;
    QPointer<C3DCtrlView> m_pRotPane;
    QPointer<C3DRotView> m_pRotView;
    std::vector<std::vector<std::int16_t>> m_codes;  // X', Y', Z'

private:
    void TakeFromMainMatrix();
    std::string m_colNameBuf = "OX'OY'OZ'", m_rowNameBuf = "OY'OY'OZ'";
};

}  // namespace korva::gui
