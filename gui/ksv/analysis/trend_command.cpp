// Analysis > Trend (parametric): the fitted trend with its forecasts appended to the document,
// and the report window with the coefficients.
#include <climits>
#include <cstdio>

#include "gui/ksv/analysis/analysis_strings.h"
#include "gui/ksv/analysis/analysis_windows.h"
#include "gui/ksv/analysis/prepared_series.h"
#include "gui/ksv/dialogs/trend_dialog.h"
#include "gui/ksv/ksv_app.h"
#include "gui/ksv/ksv_doc.h"
#include "gui/ksv/ksv_main_frame.h"
#include "gui/ksv/ksv_strings.h"
#include "gui/ksv/views/result_info.h"
#include "platform/ui/core/command_ids.h"

namespace korva::ksv {
namespace {

// Runs the parametric trend command from dialog to result window. OnTrend takes the choices into a
// CTrendParams record, cuts the source to its prepared stretch, rebases the record's bounds onto
// that stretch and hands it to the estimator. The fitted values and forecasts then go into a new
// series aligned with the source, which is appended to the document. The report and coefficient
// table are built last, because they read what the estimation left in the same record. Each
// failure on the way returns before anything is appended.
std::string TrendReport(const CTrendParams& record) {
    std::string text = "Problem: Parametric trend estimation\r\nTrend model :" + std::string(TrendModelText(record.model)) +
                       "\r\nInput time series :" + record.inputName + "\r\nOutput series name:" + record.resultName;
    if (record.constantAdded) {
        char line[64];
        std::snprintf(line, sizeof line, "constant was added\t%g", record.addedConstant);
        text += "\r\n\r\n Due to non-positive values in the series\r\n" + std::string(line);
    }
    return text;
}

// One row per coefficient, plus a last one when a constant was added: two coefficients and a
// constant give the rows A, B and Const. There are three labels, so count must not exceed 3.
std::unique_ptr<gui::CResultTable> CoefficientTable(const CTrendParams& record, int count) {
    const int rows = count + (record.constantAdded ? 1 : 0);
    auto table = std::make_unique<gui::CResultTable>(1, rows);
    table->SetColLabel(0, "Coefficient");
    const char* const labels[] = {" A ", " B ", " C "};
    for (int k = 0; k < count; ++k) {
        table->SetRowLabel(k, labels[k]);
        table->SetAt(k, 0, static_cast<float>(record.coefficients[k]));
    }
    if (record.constantAdded) {
        table->SetRowLabel(count, "Const");
        table->SetAt(count, 0, static_cast<float>(record.addedConstant));
    }
    table->title = "Coefficients";
    return table;
}

}  // namespace

void CKsvDoc::OnTrend() {
    if (!m_pSeries || m_pSeries->GetSize() == 0) return;
    const int count = m_pSeries->GetSize();
    // The current index may be out of date against the list, so it is brought into range before
    // the dialog offers it.
    m_nCurrentSeries = std::clamp(m_nCurrentSeries, 0, count - 1);
    const std::vector<std::string> names = SeriesNames(*m_pSeries);
    const std::vector<int> lengths = SeriesLengths(*m_pSeries);
    CTrendParams record;
    record.series = m_nCurrentSeries;
    CTrendDlg dialog(Session(), names, lengths);
    // Direction 0 comes before the modal loop and 1 only after OK, so a cancelled dialog ends the
    // command with nothing read back.
    dialog.Exchange(record, 0);
    if (dialog.do_modal() != ui::kIdOk) return;
    dialog.Exchange(record, 1);
    const gui::CSeries& source = *m_pSeries->GetAt(std::clamp(record.series, 0, count - 1));
    PreparedSeries prepared = PrepareSeriesForAnalysis(source);
    if (!prepared.series) {
        ShowMessage(ids::kNotEnoughValues);
        return;
    }
    // The result holds the source and the forecasts: both must fit an int and memory.
    const long long total = static_cast<long long>(source.length) + record.forecastSteps;
    // The sum is formed in long long, so that a large forecast count cannot overflow before this
    // comparison.
    if (total > INT_MAX / 2) {
        ShowMessage(ids::kMemoryError);
        return;
    }
    const int j = prepared.first, k = prepared.last;
    // start is the zero-based source position where the fit begins; the record's bounds become
    // one-based positions within the prepared stretch. With j = 3, k = 40, initial = 10 and final
    // = 50, start is 9, initial becomes 7, final becomes 38 and fitStart is 10. start must be
    // taken first, since the next line overwrites initial.
    const int start = std::max(record.initial - 1, j);
    record.initial = j < record.initial - 1 ? record.initial - j : 1;
    record.final = std::min(record.final - 1, k) - j + 1;
    record.fitStart = start + 1;
    // A borrowed pointer: prepared keeps ownership and has to outlive the estimator's run.
    record.preparedSeries = prepared.series.get();
    // The refinement on a long stretch takes seconds: Cancel there leaves the document as it was.
    ui::ProgressBar progress(Session(), "Trend", "Fitting the trend...");
    KsvEngineHost host(*this, &progress);
    CTrendEstimator estimator(record, host);
    const int code = estimator.EstimateTrend();
    // Cancellation is tested ahead of the code, so a fit the user stopped brings up no failure
    // message.
    if (progress.cancelled()) return;
    if (code != 0) {
        // A memory failure in the host and code 5 both end the command without a message from
        // here.
        if (host.memoryFailed) return;
        if (code == 3) ShowMessage(ids::kTooManyMissing);
        else if (code == 4) ShowMessage(ids::kSeriesConstant);
        else if (code == CTrendEstimator::kNotConverged) ShowMessage(ids::kNoConvergence);
        else if (code != 5) ShowMessage(ids::kTrendImpossible);
        return;
    }
    auto series = std::make_unique<gui::CSeries>(0, 0);
    try {
        series->values.assign(static_cast<size_t>(total), static_cast<float>(gui::kNoValue));
    } catch (const std::bad_alloc&) {
        ShowMessage(ids::kMemoryError);
        return;
    }
    if (!InitResultSeries(*series, source.first, source.last + record.forecastSteps, record.resultName)) {
        ShowMessage(ids::kMemoryError);
        return;
    }
    series->nameWidth = static_cast<int>(record.resultName.size());
    // Positions that neither loop below writes stay without a value: those before start and any
    // between the end of the fit and the end of the source.
    std::fill(series->values.begin(), series->values.end(), static_cast<float>(gui::kNoValue));
    const int fitted = std::min(estimator.stretchLength, static_cast<int>(estimator.fitted.size()));
    for (int i = 0; i < fitted && start + i < static_cast<int>(series->values.size()); ++i)
        series->values[static_cast<size_t>(start + i)] = estimator.fitted[static_cast<size_t>(i)];
    // Forecasts begin right after the source's last position: on a source of 100 values the first
    // goes to index 100, wherever the fitted stretch ended.
    for (int i = 0; i < record.forecastSteps && i < static_cast<int>(estimator.forecast.size()); ++i)
        series->values[static_cast<size_t>(source.length + i)] = estimator.forecast[static_cast<size_t>(i)];
    AppendSeries(std::move(series));
    FinishAppending();

    ui::View* first = App().OpenResultFrame(*this, templates::kResultText, "Trend result" + record.resultName);
    // The text and the table tab are added only if the window opened with the expected view; the
    // series has been appended by then either way.
    if (auto* info = dynamic_cast<CResultInfo*>(first)) {
        App().Frame().set_tab_name(*info, "Info");
        info->set_text(TrendReport(record));
        AddTableTab(*this, *info, "Coefficients", CoefficientTable(record, CTrendEstimator::GetParamCount(record.model)));
    }
}

}  // namespace korva::ksv
