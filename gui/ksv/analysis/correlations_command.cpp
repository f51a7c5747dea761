// Analysis > Auto-, cross-correlations: the chosen series and the maximum lag from the chooser,
// the correlations of every ordered pair, and the matrix window.
#include <algorithm>
#include <climits>

#include "anacore/correlation.h"
#include "gui/ksv/analysis/analysis_strings.h"
#include "gui/ksv/analysis/prepared_series.h"
#include "gui/ksv/dialogs/count_limits.h"
#include "gui/ksv/ksv_app.h"
#include "gui/ksv/ksv_doc.h"
#include "gui/ksv/ksv_strings.h"
#include "gui/shared/dialogs/run_series_selection.h"
#include "platform/ui/qt/progress_bar.h"

namespace korva::ksv {
namespace {

constexpr int kMaxStartLag = 12;
constexpr float kNoBar = -2e36f;

// The length of the shortest of the chosen series; 0 when none is chosen.
int ShortestChosen(const std::vector<int>& lengths, const std::vector<int>& chosen) {
    int shortest = INT_MAX;
    for (int i : chosen)
        if (i >= 0 && i < static_cast<int>(lengths.size())) shortest = std::min(shortest, lengths[static_cast<size_t>(i)]);
    return shortest == INT_MAX ? 0 : shortest;
}

}  // namespace

void CKsvDoc::OnCorrelations() {
    if (!m_pSeries || m_pSeries->GetSize() == 0) return;
    std::string names;
    const int count = PackSeriesNames(names);
    const int startLag = std::min(m_dataSet.ncases / 2, kMaxStartLag);
    m_pSelected.assign(static_cast<size_t>(count), 0);
    m_nSelected = 0;
    gui::CSelectSeriesDlg dialog(Session(), gui::Program::Ksv);
    dialog.lags = startLag;
    dialog.lagOption = 1;
    // MyCrossCorr needs maxLag + 4 positions: the dialog refuses a lag the shortest chosen
    // series cannot give.
    const std::vector<int> lengths = SeriesLengths(*m_pSeries);
    dialog.maxLags = CorrelogramLagLimit(*std::max_element(lengths.begin(), lengths.end()), 1);
    dialog.lagLimitFor = [&lengths](const std::vector<int>& selected) {
        return CorrelogramLagLimit(ShortestChosen(lengths, selected), static_cast<int>(selected.size()));
    };
    if (!gui::RunSeriesSelection(Session(), gui::Program::Ksv, count, m_nSelected, nullptr, m_pSelected, names,
                                 m_nameWidth, &dialog, 0))
        return;
    const int c = m_nSelected;
    if (c < 1) return;  // nothing chosen, nothing to correlate
    std::vector<int> chosen(m_pSelected.begin(), m_pSelected.begin() + c);
    const int shortest = ShortestChosen(lengths, chosen);
    const int L = dialog.lags;
    // A chosen series shorter than the cases would leave the bars of a larger lag unset.
    if (L < 1 || L > shortest - kCorrelogramPositionsBeyond) {
        ShowMessage(ids::kNotEnoughValues);
        return;
    }
    auto result = std::make_unique<gui::CCrossCorrResult>(0, shortest, 1);
    result->lagCount = L + 1;
    result->seriesCount = c;
    result->seriesLength = shortest;
    result->seriesIndex = chosen;
    try {
        result->correlations.assign(static_cast<size_t>(c), std::vector<float>(static_cast<size_t>(c) * (L + 1), kNoBar));
        result->counts.assign(static_cast<size_t>(c), std::vector<float>(static_cast<size_t>(c) * (L + 1), kNoBar));
    } catch (const std::bad_alloc&) {
        ShowMessage(ids::kMemoryError);
        return;
    }
    // Many long series at the largest lag take seconds: the bar moves at each pair, and Cancel
    // leaves the document as it was.
    ui::ProgressBar progress(Session(), "Auto-, cross-correlations", "Computing the correlations...");
    const long long pairs = static_cast<long long>(c) * c;
    for (int i = 0; i < c; ++i) {
        gui::CSeries& x = *m_pSeries->GetAt(chosen[static_cast<size_t>(i)]);
        for (int j = 0; j < c; ++j) {
            if (!progress.advance(static_cast<long long>(i) * c + j, pairs)) return;
            gui::CSeries& y = *m_pSeries->GetAt(chosen[static_cast<size_t>(j)]);
            const int n = std::min(x.length, y.length);
            std::vector<float> r(static_cast<size_t>(L) + 1, kNoBar), pacf(static_cast<size_t>(std::max(L, 1)), kNoBar);
            // Only the times both series measure count: a lagged pair reaching past the common
            // span would bring in values the other series has no partner for at lag 0.
            const gui::SeriesSpan span = gui::CommonValidSpan(x, y);
            // A pair MyCrossCorr refuses keeps its blocks without bars.
            if (span.count < 2 || MyCrossCorr(x.values.data(), y.values.data(), n, L, r.data(), pacf.data(), 0, span.start,
                                              span.start + span.count - 1) != 0)
                continue;
            std::copy(r.begin(), r.end(), result->correlations[static_cast<size_t>(i)].begin() + static_cast<long>(j) * (L + 1));
            // The partial autocorrelations (of a series with itself only) go along for zooming.
            std::copy(pacf.begin(), pacf.begin() + L, result->counts[static_cast<size_t>(i)].begin() + static_cast<long>(j) * (L + 1));
        }
    }
    if (!progress.advance(pairs, pairs)) return;
    KsvGlobals& g = Globals();
    g.crossCorrResult = std::move(result);
    g.viewKind = view_kind::kCorrelations;
    App().OpenResultFrame(*this, templates::kCorrelations, Session().strings.load(ids::kCorrelationsTitle));
    g.crossCorrResult.reset();
    g.viewKind = view_kind::kSeriesGraphs;
}

}  // namespace korva::ksv
