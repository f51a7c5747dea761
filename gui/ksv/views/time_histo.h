// The histogram of the document's current series with its statistics legend; it follows the
// series chosen in the list. It prints drawn on the page; its picture copies and saves as a .bmp.
#pragma once

#include <vector>

#include "platform/ui/qt/view.h"

namespace korva::ksv {

class CKsvDoc;

class CTimeHisto : public ui::View {
    Q_OBJECT
public:
    explicit CTimeHisto(CKsvDoc& document, QWidget* parent = nullptr);

    void on_initial_update() override;
    void on_update(ui::View* sender, long hint) override;
    void on_draw(ui::Dc& dc) override;
    // The page is drawn anew at the printer's resolution, filling it: the legend's text as
    // large on paper as on the screen.
    void on_print(ui::Dc& dc, int page) override;
    // Copy and Save As take the window's picture, as the graph tabs beside it do.
    bool on_command(int id) override;
    bool on_update_command(int id, ui::CommandState& state) override;

    // The valid values of the series, ascending, with the 1-based position of each in it.
    void LoadSeries(int index);
    int SeriesIndex() const { return m_nSeries; }

    std::vector<float> m_pValues;
    std::vector<int> m_pRanks;
    int m_nBins = 7;
    float m_fResult = 1.0f;
    int m_nMarginX = 4;

private:
    CKsvDoc& doc_;
    int m_nSeries = -1;
};

}  // namespace korva::ksv
