// Analysis > Spectrum: the periodogram with its white-noise deviation and the maximum-entropy
// spectrum of the chosen series, each in a graph window with its table.
#include "gui/ksv/analysis/analysis_strings.h"
#include "gui/ksv/analysis/analysis_windows.h"
#include "gui/ksv/analysis/prepared_series.h"
#include "gui/ksv/dialogs/spectrum_dialog.h"
#include "gui/ksv/engines/spectra.h"
#include "gui/ksv/ksv_app.h"
#include "gui/ksv/ksv_doc.h"
#include "gui/ksv/views/new_graph_view.h"
#include "platform/ui/core/command_ids.h"

namespace korva::ksv {
namespace {

// Computes one or both spectra of a series and opens a separate window for each. The series is
// prepared and standardised once, and both engines read that same copy. All computing is done
// before the first window opens, so a failure or a cancel in the second method also withholds the
// result of the first. Each density then goes, with its own frequency axis, into a graph series
// and a table through the two helpers.
constexpr int kMaxBase = 24;

// A result series with its own x values (the table's frequencies).
std::unique_ptr<gui::CSeries> SpectralSeries(const std::vector<double>& values, const std::vector<float>& x,
                                             const std::string& name, int computedFrom) {
    // The values and x must have the same count, since each density is drawn at the frequency of
    // the same index.
    auto s = std::make_unique<gui::CSeries>(7, static_cast<int>(values.size()));
    for (size_t i = 0; i < values.size(); ++i) s->values[i] = static_cast<float>(values[i]);
    s->xValues = x;
    s->name = name;
    s->computedFrom = computedFrom;
    s->sourceLength = computedFrom;
    return s;
}

// Frequency, period and density columns; a frequency of 0 has no period (an empty cell).
std::unique_ptr<gui::CResultTable> SpectrumTable(const std::vector<float>& frequency, const std::vector<double>& density,
                                                 const ui::StringTable& strings) {
    // The density decides the number of rows, so frequency must hold at least as many entries.
    const int rows = static_cast<int>(density.size());
    auto table = std::make_unique<gui::CResultTable>(3, rows);
    table->LoadColLabels(ids::kSpectrumColumns, strings);
    table->rowLabels.assign(static_cast<size_t>(rows), "");
    for (int i = 0; i < rows; ++i) {
        const float f = frequency[static_cast<size_t>(i)];
        table->SetAt(i, 0, f);
        table->SetAt(i, 1, f > 0 ? static_cast<float>(1.0 / f) : gui::kTableNoValue);
        table->SetAt(i, 2, static_cast<float>(density[static_cast<size_t>(i)]));
    }
    table->title = strings.load(ids::kTableOfValues);
    return table;
}

}  // namespace

// The dialog's proposals come from the full length of the current series, while the checks after
// it use the valid stretch of the series finally chosen, which may be shorter or another one.
void CKsvDoc::OnSpectrum() {
    if (!m_pSeries || m_pSeries->GetSize() == 0) return;
    const int count = m_pSeries->GetSize();
    m_nCurrentSeries = std::clamp(m_nCurrentSeries, 0, count - 1);
    const std::vector<std::string> names = SeriesNames(*m_pSeries);
    const std::vector<int> lengths = SeriesLengths(*m_pSeries);
    const int length = lengths[static_cast<size_t>(m_nCurrentSeries)];
    CSpectrumDlg dialog(Session(), names, lengths);
    dialog.m_nSeries = m_nCurrentSeries;
    dialog.m_strPoints = std::to_string(length / 2);
    // A quarter of the length, up to kMaxBase: 40 cases propose 10, and 200 cases propose 24
    // instead of 50.
    dialog.m_strBase = std::to_string(std::min(length / 4, kMaxBase));
    if (dialog.do_modal() != ui::kIdOk) return;
    if (!dialog.m_bFourier && !dialog.m_bMent) return;
    const int chosen = std::clamp(dialog.m_nSeries, 0, count - 1);
    PreparedSeries prepared = PrepareSeriesForAnalysis(*m_pSeries->GetAt(chosen));
    if (!prepared.series || prepared.series->length < kLeastSpectralValues) {
        ShowMessage(ids::kNotEnoughValues);
        return;
    }
    gui::CSeries& series = *prepared.series;
    const int n = series.length;
    const ui::StringTable& strings = Session().strings;
    KsvEngineHost host(*this);
    // Only the prepared copy is rescaled; the document's series keeps its values. A constant
    // series cannot be scaled and ends the command here.
    if (!StandardiseSeries(series)) {
        host.ShowDiagnostic(kFlatSeriesText);
        return;
    }
    // The base is held to half the stretch left after preparation: 30 usable values allow at most
    // 15.
    if (dialog.m_bMent && dialog.m_nBase > n / 2) {
        ShowMessage(ids::kMentBaseTooLarge);
        return;
    }
    FourierSpectrumResult fourier;
    std::string message;
    // The periodogram is kept in fourier and not shown yet, because the maximum-entropy step may
    // still end the command.
    if (dialog.m_bFourier && FourierSpectrum(dialog.m_bWelch, series, fourier, message) != 0) {
        host.ShowDiagnostic(message);
        return;
    }
    std::vector<double> ment;
    const int points = dialog.m_nPoints;
    if (dialog.m_bMent) {
        // Burg's recursion of a high order on a long series takes seconds: Cancel leaves the
        // document as it was, the periodogram computed before shown neither.
        ui::ProgressBar progress(Session(), "Spectrum", "Computing the maximum-entropy spectrum...");
        KsvEngineHost mentHost(*this, &progress);
        const int code = MentSpectrum(points, dialog.m_nBase, series, ment, message, &mentHost);
        // Code 2 ends the command without a message; the other nonzero codes come with a text to
        // show.
        if (code == 2) return;
        if (code != 0) {
            host.ShowDiagnostic(message);
            return;
        }
    }
    if (dialog.m_bMent) {
        std::vector<float> x(ment.size());
        // Unlike the cross-spectrum's axis, this one starts at 0: with 100 points, k = 50 lies at
        // 0.25 and the last of 100 values at 0.495. The first table row therefore has an empty
        // period.
        for (size_t k = 0; k < x.size(); ++k) x[k] = static_cast<float>(k * 0.5 / points);
        CNewGraphView* graph = OpenGraphWindow(*this, strings.load(ids::kMentTitle) + dialog.m_strMentName,
                                               strings.load(ids::kGraphicsTab),
                                               OneSeries(SpectralSeries(ment, x, dialog.m_strMentName, n)));
        if (graph) AddTableTab(*this, *graph, strings.load(ids::kTableOfValues), SpectrumTable(x, ment, strings));
    }
    if (dialog.m_bFourier) {
        // Bin j lies at j / n cycles per time unit, for even and odd n alike.
        std::vector<float> x(static_cast<size_t>(fourier.frequencyCount));
        // The divisor is the length of the stretch: with n = 10, bins 1 and 5 lie at 0.1 and 0.5.
        // Dividing as double keeps the integers from truncating to 0.
        for (size_t j = 0; j < x.size(); ++j) x[j] = static_cast<float>(static_cast<double>(j) / n);
        CNewGraphView* graph = OpenGraphWindow(*this, strings.load(ids::kFourierTitle) + dialog.m_strFourierName,
                                               strings.load(ids::kGraphicsTab),
                                               OneSeries(SpectralSeries(fourier.power, x, dialog.m_strFourierName, n)));
        // The tabs need a view to stand beside, so they are left out when the window was not made.
        if (graph) {
            AddTableTab(*this, *graph, strings.load(ids::kTableOfValues),
                        SpectrumTable(x, fourier.power, strings));
            // The deviation shares the periodogram's axis, so the two graphs can be compared bin
            // by bin.
            AddGraphTab(*this, *graph, strings.load(ids::kDeviationTab),
                        OneSeries(SpectralSeries(fourier.deviation, x, strings.load(ids::kDeviationName), n)));
        }
    }
    Globals().viewKind = view_kind::kSeriesGraphs;
}

}  // namespace korva::ksv
