// Analysis > Cross-spectrums: power, phase and coherency of two series, three graph tabs and
// their table.
#include "gui/ksv/analysis/analysis_strings.h"
#include "gui/ksv/analysis/analysis_windows.h"
#include "gui/ksv/analysis/prepared_series.h"
#include "gui/ksv/dialogs/cross_spectrum_dialog.h"
#include "gui/ksv/engines/cross_spectrum.h"
#include "gui/ksv/ksv_app.h"
#include "gui/ksv/ksv_doc.h"
#include "gui/ksv/views/new_graph_view.h"
#include "platform/ui/core/command_ids.h"

namespace korva::ksv {

// Estimates how two series of the document move together by frequency and shows the result in one
// window. The engine returns one flat vector holding three blocks of equal size, and each block
// becomes a graph tab while all three fill the last columns of the table. The frequencies are
// computed once and shared by the graphs and the table. The first graph creates the window, so it
// must succeed before the other tabs can be placed beside it. A cancelled or failed computation
// returns before that point.
void CKsvDoc::OnCrossSpectrum() {
    if (!m_pSeries || m_pSeries->GetSize() == 0) return;
    const int count = m_pSeries->GetSize();
    if (count == 1) {
        ShowMessage(ids::kTwoSeriesNeeded);
        return;
    }
    m_nCurrentSeries = std::clamp(m_nCurrentSeries, 0, count - 1);
    const std::vector<std::string> names = SeriesNames(*m_pSeries);
    CCrossSpectrumDlg dialog(Session(), names, SeriesLengths(*m_pSeries));
    dialog.m_nX = m_nCurrentSeries;
    // The second series defaults to the next one, or to the previous one when the current is last:
    // with three series, current 0 offers 1 and current 2 offers 1. At least two series exist
    // here, so the index stays in range.
    dialog.m_nY = m_nCurrentSeries + 1 < count ? m_nCurrentSeries + 1 : m_nCurrentSeries - 1;
    if (dialog.do_modal() != ui::kIdOk) return;
    const gui::CSeries& x = *m_pSeries->GetAt(std::clamp(dialog.m_nX, 0, count - 1));
    const gui::CSeries& y = *m_pSeries->GetAt(std::clamp(dialog.m_nY, 0, count - 1));
    // As the spectrum, the pair needs its values over the cases both series measure.
    if (CommonValidSpan(x, y).count < kLeastSpectralValues) {
        ShowMessage(ids::kNotEnoughValues);
        return;
    }
    const int points = dialog.m_nPoints;
    // The transforms of long series at many lags take seconds: Cancel leaves the document as it was.
    ui::ProgressBar progress(Session(), "Cross-spectrum", "Computing the cross-spectrum...");
    KsvEngineHost host(*this, &progress);
    const std::vector<double> blocks = CrossSpectrum(x, y, points, dialog.m_nLags, host);
    if (progress.cancelled()) return;
    // A result of another size cannot be cut into three blocks. The message is held back after a
    // memory failure, which the host has already recorded.
    if (blocks.size() != 3 * static_cast<size_t>(points)) {
        if (!host.memoryFailed) ShowMessage(ids::kNotEnoughValues);
        return;
    }
    const ui::StringTable& strings = Session().strings;
    std::vector<float> frequency(static_cast<size_t>(points));
    // Counting from k + 1 leaves out frequency 0 and ends at 0.5: four points give 0.125, 0.25,
    // 0.375 and 0.5. The period column relies on this when it divides by the frequency.
    for (int k = 0; k < points; ++k) frequency[static_cast<size_t>(k)] = static_cast<float>((k + 1) * 0.5 / points);
    auto part = [&](int which) {
        auto s = std::make_unique<gui::CSeries>(7, points);
        for (int k = 0; k < points; ++k)
            s->values[static_cast<size_t>(k)] = static_cast<float>(blocks[static_cast<size_t>(which * points + k)]);
        // The frequencies are copied, not moved, because the lambda runs three times and the table
        // reads them afterwards.
        s->xValues = frequency;
        s->name = strings.load(ids::kCrossPower + which);
        s->sourceLength = x.length;
        return OneSeries(std::move(s));
    };
    CNewGraphView* graph = OpenGraphWindow(*this, "Cross-spectrum", strings.load(ids::kCrossPower), part(0));
    if (!graph) return;
    AddGraphTab(*this, *graph, strings.load(ids::kCrossPhase), part(1));
    AddGraphTab(*this, *graph, strings.load(ids::kCrossCoherency), part(2));
    auto table = std::make_unique<gui::CResultTable>(5, points);
    table->LoadColLabels(ids::kCrossFrequency, strings);
    table->rowLabels.assign(static_cast<size_t>(points), "");
    for (int k = 0; k < points; ++k) {
        const float f = frequency[static_cast<size_t>(k)];
        table->SetAt(k, 0, f);
        table->SetAt(k, 1, static_cast<float>(1.0 / f));  // every row has a frequency above 0
        for (int which = 0; which < 3; ++which)
            table->SetAt(k, 2 + which, static_cast<float>(blocks[static_cast<size_t>(which * points + k)]));
    }
    AddTableTab(*this, *graph, strings.load(ids::kTableOfValues), std::move(table));
    Globals().viewKind = view_kind::kSeriesGraphs;
}

}  // namespace korva::ksv
