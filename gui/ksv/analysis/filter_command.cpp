// Analysis > Frequency filters: the filtered series appended to the document.
#include "gui/ksv/analysis/analysis_strings.h"
#include "gui/ksv/analysis/analysis_windows.h"
#include "gui/ksv/analysis/prepared_series.h"
#include "gui/ksv/dialogs/filter_dialog.h"
#include "gui/ksv/engines/freq_filter.h"
#include "gui/ksv/ksv_doc.h"
#include "gui/ksv/ksv_strings.h"
#include "platform/ui/core/command_ids.h"

namespace korva::ksv {

// Filters a gap-free copy of one series and adds the outcome to the document as a new series of
// the source's length. The dialog fills a parameter record, the prepared stretch goes through the
// filter engine, and the output is put back at the cases it came from. The source itself is only
// read. Nothing is appended until every step has succeeded, and FinishAppending follows the
// append.
void CKsvDoc::OnFrequencyFilters() {
    if (!m_pSeries || m_pSeries->GetSize() == 0) return;
    const int count = m_pSeries->GetSize();
    const std::vector<std::string> names = SeriesNames(*m_pSeries);
    CFilterParams record;
    record.series = std::clamp(m_nCurrentSeries, 0, count - 1);  // the selected series first
    CFilterDlg dialog(Session(), names, m_dataSet.ncases);
    // Direction 0 loads the record into the dialog before it opens; direction 1 reads the choices
    // back after OK.
    dialog.Exchange(record, 0);
    if (dialog.do_modal() != ui::kIdOk) return;
    dialog.Exchange(record, 1);
    const gui::CSeries& source = *m_pSeries->GetAt(std::clamp(record.series, 0, count - 1));
    PreparedSeries prepared = PrepareSeriesForAnalysis(source);
    if (!prepared.series || prepared.series->length < kLeastSpectralValues) {
        ShowMessage(ids::kNotEnoughValues);
        return;
    }
    KsvEngineHost host(*this);
    // The Detrend box decides between the straight line and the mean.
    const std::vector<double> filtered =
        FilterSeries(record.detrend, record.filterType, *prepared.series, record.frequency, record.width, host);
    if (filtered.empty()) return;
    // The filtered stretch stands at the source's cases, missing before and after it.
    auto series = std::make_unique<gui::CSeries>(0, 0);
    try {
        series->values.assign(static_cast<size_t>(source.length), static_cast<float>(gui::kNoValue));
    } catch (const std::bad_alloc&) {
        ShowMessage(ids::kMemoryError);
        return;
    }
    const size_t offset = static_cast<size_t>(prepared.first);
    // With a stretch starting at case 3, ten filtered values land in cases 3 to 12. The second
    // condition stops the copy at the end of the source's length.
    for (size_t i = 0; i < filtered.size() && offset + i < series->values.size(); ++i)
        series->values[offset + i] = static_cast<float>(filtered[i]);
    if (!InitResultSeries(*series, source.first, source.last, record.resultName)) {
        ShowMessage(ids::kMemoryError);
        return;
    }
    series->nameWidth = static_cast<int>(record.resultName.size());
    AppendSeries(std::move(series));
    FinishAppending();
}

}  // namespace korva::ksv
