// Analysis > Autoregression: the autoregression model of the chosen series with its chained
// forecasts; the report, coefficient, analysis-of-variance, forecast and residual tabs.
#include <climits>
#include <cstdio>

#include "anacore/random.h"
#include "gui/ksv/analysis/analysis_strings.h"
#include "gui/ksv/analysis/analysis_windows.h"
#include "gui/ksv/analysis/prepared_series.h"
#include "gui/ksv/dialogs/count_limits.h"
#include "gui/ksv/dialogs/predict_model_dialog.h"
#include "gui/ksv/engines/predict_model.h"
#include "gui/ksv/ksv_app.h"
#include "gui/ksv/ksv_doc.h"
#include "gui/ksv/ksv_main_frame.h"
#include "gui/ksv/ksv_strings.h"
#include "gui/ksv/views/result_info.h"
#include "platform/ui/core/command_ids.h"

namespace korva::ksv {
namespace {

// Turns the dialog's choices into a fitted autoregression and a result window. The chosen series
// is cut to its valid stretch, transformed and differenced in place, then handed to the model both
// as the output and as its own lagged input. Estimation must come before the result series and the
// coefficient table are asked for, and the window is opened only once both exist, so an earlier
// refusal or a cancel adds no tabs. The report goes into the first tab, and the other tabs are
// attached beside that view.
constexpr int kAnovaRows = 8;

// Label and value are parted by tabs and lines end in CR LF. The function line appears only for a
// positive code, and a code other than kLog prints as Sqrt(X). R**2 is rounded to four decimals,
// so 0.87654 prints as 0.8765.
std::string Report(const ui::StringTable& strings, const std::string& name, int order, int code, double r2) {
    char line[64];
    std::string text = strings.load(ids::kAutoregressionReport) + "\r\n" + strings.load(ids::kVariableLabel) + "\t\t" +
                       name + "\r\n\r\n";
    std::snprintf(line, sizeof line, "%s %d ", (strings.load(ids::kDifferenceOrderLabel) + "\t\t").c_str(), order);
    text += std::string(line) + "\r\n\r\n";
    if (code > 0)
        text += strings.load(ids::kFunctionLabel) + "\t\t" + (code == gui::CSeries::kLog ? "Log(X)" : "Sqrt(X)") + "\r\n\r\n";
    std::snprintf(line, sizeof line, "R**2 = %.4f", r2);
    return text + line;
}

}  // namespace

void CKsvDoc::OnAutoregression() {
    if (!m_pSeries || m_pSeries->GetSize() == 0) return;
    const int count = m_pSeries->GetSize();
    const std::vector<std::string> names = SeriesNames(*m_pSeries);
    std::vector<int> stretches;
    // INT_MAX sets no limit of its own, since ValidStretchLength cuts it down to the series'
    // length.
    for (int i = 0; i < count; ++i) stretches.push_back(ValidStretchLength(*m_pSeries->GetAt(i), INT_MAX));
    CPredictModelDlg dialog(Session(), names, SeriesLengths(*m_pSeries), stretches);
    dialog.m_nSeries = std::clamp(m_nCurrentSeries, 0, count - 1);  // the selected series first
    if (dialog.do_modal() != ui::kIdOk) return;
    // An order left in the dialog counts only while differencing is switched on.
    const int order = dialog.m_bDifference ? dialog.m_nOrder : 0;
    const int minLag = dialog.m_nMinLag, maxLag = dialog.m_nMaxLag, steps = dialog.m_nSteps;
    // The square root is the transformation that refuses negative values.
    const int code = dialog.m_nFunction == 1 ? gui::CSeries::kLog : dialog.m_nFunction == 2 ? gui::CSeries::kSqrt : 0;
    PreparedSeries prepared = PrepareSeriesForAnalysis(*m_pSeries->GetAt(std::clamp(dialog.m_nSeries, 0, count - 1)));
    // The stretch must cover the largest lag and the differencing with four values to spare, and
    // never be under 6. Lag 3 with order 1 needs 8 values; lag 1 without differencing would need
    // 5, so the floor of 6 applies.
    if (!prepared.series || prepared.series->length < std::max(maxLag + order + 4, 6)) {
        ShowMessage(ids::kNotEnoughValues);
        return;
    }
    const double params[3] = {1.0, 0.0, 0.5};
    // This works on the prepared copy, so the document's series keeps its values. The lag limit,
    // the variation test and the length below all read the series after this step.
    if (prepared.series->PrepareModel(code, params, order, 0, 0) != 1) {
        ShowMessage(ids::kNonPositiveValues);
        return;
    }
    // The dialog bounded the lags by the whole series; its valid stretch may be shorter.
    const int largest = AutoregressionLagLimit(prepared.series->length, minLag);
    if (maxLag > largest) {
        KsvEngineHost(*this).ShowDiagnostic(Session().strings.format(ids::kTooManyLags, std::to_string(std::max(largest, 0))));
        return;
    }
    // Nothing to explain: every fit would be perfect and every ratio 0 / 0.
    if (!HasVariation(*prepared.series)) {
        ShowMessage(ids::kNoVariationForModel);
        return;
    }
    // Name, title and length are taken now because the series is moved into the input collection
    // below, which leaves prepared.series null.
    const std::string name = prepared.series->name;
    const std::string title = prepared.series->ShownName() + " - " + Session().strings.load(ids::kAutoregressionTitle);
    const int length = prepared.series->length;
    gui::CSeriesArray input;
    input.Add(std::move(prepared.series));
    CModelVarSpec output, lagged;
    // Both specifications point at index 0, the only series in the collection: it is explained by
    // its own values from minLag to maxLag steps back.
    output.which = lagged.which = 0;
    output.isOutput = 1;
    output.isPred = 1;
    output.name = lagged.name = name;
    lagged.minLag = minLag;
    lagged.maxLag = maxLag;
    const int N = length;
    // The optimiser's passes over a long series take seconds: Cancel leaves the document as it was.
    ui::ProgressBar progress(Session(), "Autoregression", "Fitting the model...");
    // The host keeps a bare pointer to the bar, so the bar is declared first and outlives it.
    KsvEngineHost host(*this, &progress);
    CPredictModel model(input, {output, lagged}, 1, N, "Test_Prognose", host);
    model.settings = PredictSettings{0, 1e-6, 30};
    model.penalty = 0;
    // Forecasts the buffers cannot be held for make nothing.
    if (host.memoryFailed || model.SetHorizon(steps) < 0) {
        if (!host.memoryFailed) ShowMessage(ids::kMemoryError);
        return;
    }
    model.Estimate();
    // Cancellation is tested before any result is built, as an interrupted estimate is not to be
    // shown.
    if (progress.cancelled()) return;
    auto results = model.MakeResultSeries(prepared.first);
    auto coefficients = model.CoefficientTable();
    // At least two result series are needed: the first becomes the forecast tab, and the rest
    // share the residuals tab.
    if (host.memoryFailed || results.size() < 2 || !coefficients) return;
    // The share of the variance explained, held at 0 when the model does worse than the mean or
    // the variance is 0. An mse of 0.25 against a varY of 1 gives 0.75.
    const double r2 = model.varY > 0 ? std::max(0.0, 1.0 - model.mse / model.varY) : 0.0;

    const ui::StringTable& strings = Session().strings;
    ui::View* first = App().OpenResultFrame(*this, templates::kResultText, title);
    auto* info = dynamic_cast<CResultInfo*>(first);
    if (!info) return;
    m_strReport = Report(strings, name, order, code, r2);
    App().Frame().set_tab_name(*info, "Info");
    info->set_text(m_strReport);
    AddTableTab(*this, *info, strings.load(ids::kCoefficientsTab), std::move(coefficients));

    auto anova = std::make_unique<gui::CResultTable>(1, kAnovaRows);
    anova->LoadRowLabels(ids::kAnovaRows, strings);
    anova->SetColLabel(0, "");
    std::vector<float> values(kAnovaRows, 0.0f);
    const int k = static_cast<int>(model.outputs.size()) * model.W();
    const double sd = model.outputs.empty() ? 0.0 : model.outputs[0].sd;
    // The share explained is passed as one minus the scaled error per case: an error of 20 over
    // 100 cases gives 0.8. The squared deviation of the output supplies the variance.
    FillAnova(N, k, 1.0 - model.ScaledSquaredError() / N, sd * sd, values.data(), kAnovaRows);
    for (int r = 0; r < kAnovaRows; ++r) anova->SetAt(r, 0, values[static_cast<size_t>(r)]);
    anova->title = "Anova";
    AddTableTab(*this, *info, "Anova", std::move(anova));

    // Moving the forecast out leaves a null pointer at index 0, which is why the loop below starts
    // at 1.
    std::unique_ptr<gui::CSeries> forecast = std::move(results[0]);
    forecast->colour = 0xFF0000;
    AddGraphTab(*this, *info, strings.load(ids::kForecastingTab), OneSeries(std::move(forecast)));
    auto rest = std::make_unique<gui::CSeriesArray>();
    for (size_t i = 1; i < results.size(); ++i) rest->Add(std::move(results[i]));
    AddGraphTab(*this, *info, strings.load(ids::kResidualsTab), std::move(rest));
    Globals().viewKind = view_kind::kSeriesGraphs;
    // The notice waits until the tabs are in place, so the results already stand behind the
    // message.
    if (model.exactFit) ShowMessage(ids::kExactFit, ui::kMbIconExclamation);
}

}  // namespace korva::ksv
