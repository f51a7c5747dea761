// The predicting model dialog.
#include "gui/ksv/dialogs/predict_model_dialog.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "gui/ksv/analysis/analysis_strings.h"
#include "gui/ksv/dialogs/count_limits.h"
#include "gui/plotbase/whole_number_field.h"
#include "platform/ui/core/scroll_codes.h"
#include "platform/ui/qt/dialog_data.h"

namespace korva::ksv {
namespace {

using ui::ControlKind;
namespace p = predict_ids;
// Gathers the design of an autoregressive forecast: the series, the lag range, an optional
// difference order, a transformation, the number of steps and a model name. The limits depend on
// each other, so on_ok reads in a fixed order: the difference order decides how many values are
// left, those bound the lags, and Min bounds Max. ReadCount turns each text into a number or a
// refusal, and the limits are then tested on the combined values. The spin arrows edit the same
// members more loosely and leave the real limits to on_ok.
constexpr int kNotANumber = -32000;
// Bounds the arrows only. A larger number can still be typed, and the up arrow then leaves it as
// it is.
constexpr int kSpinTop = 31999;
// An autoregression needs six values after the differences (lag 1 and the fit's four more).
constexpr int kLeastModelValues = 6;
constexpr size_t kNameLimit = 256;
constexpr const char* kMinLabel = "Min";
constexpr const char* kMaxLabel = "Max";
constexpr const char* kStepsLabel = "Number of forecast steps";

ui::DialogTemplate MakeTemplate() {
    ui::DialogTemplate d;
    d.id = p::kTemplate;
    d.caption = "Design of predicting model";
    d.width_units = 250;
    d.height_units = 200;
    const unsigned hidden = ui::kCtlHidden;
    d.controls = {
        {0, ControlKind::Static, "Series to be predicted", {7, 8, 90, 18}},
        {p::kSeries, ControlKind::Combo, "", {92, 6, 240, 80}},
        {0, ControlKind::Static, kMinLabel, {7, 28, 30, 38}},
        {p::kMin, ControlKind::Edit, "1", {32, 26, 70, 38}},
        {p::kMinSpin, ControlKind::Spin, "", {72, 26, 80, 38}},
        {0, ControlKind::Static, kMaxLabel, {90, 28, 110, 38}},
        {p::kMax, ControlKind::Edit, "1", {112, 26, 150, 38}},
        {p::kMaxSpin, ControlKind::Spin, "", {152, 26, 160, 38}},
        {p::kUseDifference, ControlKind::Check, "(1)", {7, 46, 40, 56}},
        {p::kOrder, ControlKind::Edit, "0", {42, 44, 80, 56}},
        {p::kOrderSpin, ControlKind::Spin, "", {82, 44, 90, 56}},
        {p::kUseSecond, ControlKind::Check, "(2)", {100, 46, 130, 56}, hidden},
        {p::kSecond, ControlKind::Edit, "1", {132, 44, 160, 56}, hidden},
        {p::kSecondSpin, ControlKind::Spin, "", {162, 44, 170, 56}, hidden},
        {p::kNone, ControlKind::Radio, "None", {7, 64, 60, 74}},
        {p::kLog, ControlKind::Radio, "Log", {62, 64, 110, 74}},
        {p::kSqrt, ControlKind::Radio, "Sqrt", {112, 64, 160, 74}},
        {0, ControlKind::Static, kStepsLabel, {7, 84, 100, 94}},
        {p::kSteps, ControlKind::Edit, "0", {102, 82, 150, 94}},
        {p::kStepsSpin, ControlKind::Spin, "", {152, 82, 160, 94}},
        {0, ControlKind::Static, "Name of predictor model", {7, 102, 100, 112}},
        {p::kModelName, ControlKind::Edit, "", {102, 100, 240, 112}},
    };
    CAnalysisDlg::AddButtons(d);
    return d;
}

}  // namespace

CPredictModelDlg::CPredictModelDlg(ui::UiSession& session, std::vector<std::string> names, std::vector<int> lengths,
                                   std::vector<int> stretches, QWidget* parent)
    : CAnalysisDlg(session, MakeTemplate(), std::move(names), parent), lengths_(std::move(lengths)),
      stretches_(std::move(stretches)) {}

// Gives 0 when no series is chosen or the index has no length, which the limits in on_ok then
// treat as a series without values.
int CPredictModelDlg::ChosenLength() const {
    const int k = ChosenSeries(p::kSeries);
    return k >= 0 && k < static_cast<int>(lengths_.size()) ? lengths_[static_cast<size_t>(k)] : 0;
}

// The stretch is the number of values the model is fitted on. A series without an entry in
// stretches_ counts with its full length.
int CPredictModelDlg::ChosenStretch() const {
    const int k = ChosenSeries(p::kSeries);
    return k >= 0 && k < static_cast<int>(stretches_.size()) ? stretches_[static_cast<size_t>(k)] : ChosenLength();
}

void CPredictModelDlg::on_init_dialog() {
    FillSeries(p::kSeries, m_nSeries);
    set_checked(p::kNone, true);
}

// Text that is no whole number comes back as kNotANumber. The marker is negative, below the least
// value that on_ok accepts for a field, so it cannot hide a valid entry.
int CPredictModelDlg::ReadNumber(int id) const {
    const std::optional<int> value = ui::parse_whole_number(text(id));
    return value ? *value : kNotANumber;
}

// Only least is enforced; lo and hi serve the wording of the refusal, so the caller must test the
// upper limit itself. value is written on success alone. With least 1, "0" is a number but too
// small and gets the request for a positive integer.
bool CPredictModelDlg::ReadCount(int id, const std::string& field, int least, int lo, int hi, int& value) {
    const int read = ReadNumber(id);
    if (read != kNotANumber && read >= least) {
        value = read;
        return true;
    }
    // A text that begins with a number but is none whole ("2.5", "1e5") gets the field's range;
    // anything else ("x", "-0") the request for a positive integer with that range.
    int leading = 0;
    if (std::sscanf(text(id).c_str(), "%d", &leading) == 1 && read == kNotANumber)
        return RefuseText(gui::WholeNumberRefusal(session_.strings, field, lo, std::max(hi, lo)), id);
    return RefuseWithRange(ids::kEnterPositiveInteger, field, lo, hi, id);
}

void CPredictModelDlg::on_control(int id) {
    if (id == p::kUseDifference) {
        m_bDifference = checked(p::kUseDifference);
        return;
    }
    CAnalysisDlg::on_control(id);
}

void CPredictModelDlg::on_scroll(int id, int code, int position) {
    (void)position;
    int* field = nullptr;
    int edit = 0, bottom = 1;
    switch (id) {
        case p::kOrderSpin: field = &m_nOrder, edit = p::kOrder; break;
        case p::kMinSpin: field = &m_nMinLag, edit = p::kMin; break;
        case p::kMaxSpin: field = &m_nMaxLag, edit = p::kMax; break;
        case p::kSecondSpin: field = &m_nSecond, edit = p::kSecond; break;
        case p::kStepsSpin: field = &m_nSteps, edit = p::kSteps, bottom = 0; break;
        default: return;
    }
    // The arrows go on from what is typed: with "12" in the edit, up gives 13. Unreadable text is
    // replaced by the member's value, stepped. The second order is stepped from its member alone.
    if (id != p::kSecondSpin) {
        const int read = ReadNumber(edit);
        if (read != kNotANumber) *field = read;
    }
    if (code == ui::kSbLineUp && *field < kSpinTop) ++*field;
    // The down arrow stops at 1 for the lags and orders, and at 0 for the forecast steps.
    if (code == ui::kSbLineDown && *field > bottom) --*field;
    m_nSeries = ChosenSeries(p::kSeries);
    set_text(edit, std::to_string(*field));
}

bool CPredictModelDlg::on_ok() {
    // The difference order first: the lags the series allows follow from what it leaves of
    // the values the model is fitted on.
    const int length = ChosenStretch();
    m_bDifference = checked(p::kUseDifference);
    // Stays 0 when the box is not checked, whatever the edit holds.
    int order = 0;
    if (m_bDifference && !ReadCount(p::kOrder, text(p::kUseDifference), 0, 0, length - kLeastModelValues, order))
        return false;
    // Held at 1 or more for the limit functions. With 20 values and order 2, 18 are left, and Min
    // is announced as at most 13, or less if the work limit is lower.
    const int left = std::max(length - order, 1);
    int minLag = 0, maxLag = 0;
    // A Max below Min is a number, refused below with both.
    if (!ReadCount(p::kMin, kMinLabel, 1, 1, std::min(left - 5, AutoregressionWorkLimit(left)), minLag) ||
        !ReadCount(p::kMax, kMaxLabel, 1, minLag, AutoregressionLagLimit(left, minLag), maxLag))
        return false;
    if (maxLag < minLag)
        return RefuseTextWithRange(
            session_.strings.format(ids::kMinAboveMax, "MIN =" + std::to_string(minLag) + " MAX =" + std::to_string(maxLag)),
            kMaxLabel, minLag, AutoregressionLagLimit(left, minLag), p::kMax);
    // Forecasts reaching further than the series reaches back show nothing but the model's mean
    // and squeeze the series into the graph's first pixels.
    int stepsRead = 0;
    // The forecast is bounded by the whole series, not by the fitted stretch used for the lags.
    if (!gui::ReadWholeNumber(*this, session_, p::kSteps, kStepsLabel, 0, ForecastLimit(ChosenLength()), stepsRead)) return false;
    // The true count, which may be negative, unlike left: 10 values with order 12 give -2. An
    // order too large for the series shows up here, through the lag limit.
    const long long values = static_cast<long long>(length) - order;
    const int largest = AutoregressionLagLimit(static_cast<int>(std::max(values, -1LL)), minLag);
    // Tells two causes apart: too few values for even the smallest lag, or a Min beyond the work
    // limit. The second falls through to the next test, which catches it because Max is at least
    // Min. Past both tests, Min <= Max <= largest holds.
    if (largest < minLag && minLag <= AutoregressionWorkLimit(static_cast<int>(std::max(values, 1LL))))
        return RefuseText(session_.strings.format(ids::kTooFewForLags, std::to_string(std::max(values, 0LL)), std::to_string(minLag)),
                          p::kMax);
    if (maxLag > largest)
        return RefuseText(session_.strings.format(ids::kTooManyLags, std::to_string(std::max(largest, 0))), p::kMax);
    // Stored together once nothing can be refused any more, so a failed OK leaves the earlier
    // numbers in place.
    m_nMinLag = minLag;
    m_nMaxLag = maxLag;
    m_nOrder = order;
    m_nSteps = stepsRead;
    // 0 stands for no transformation, 1 for the logarithm and 2 for the square root.
    m_nFunction = checked(p::kLog) ? 1 : checked(p::kSqrt) ? 2 : 0;
    m_nSeries = ChosenSeries(p::kSeries);
    m_strModelName = text(p::kModelName).substr(0, kNameLimit);
    return true;
}

}  // namespace korva::ksv
