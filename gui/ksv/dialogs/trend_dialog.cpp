// The trend dialog.
#include "gui/ksv/dialogs/trend_dialog.h"

#include <climits>

#include "gui/ksv/analysis/analysis_strings.h"
#include "gui/ksv/dialogs/count_limits.h"
#include "gui/ksv/dialogs/name_correct_dialog.h"
#include "gui/plotbase/whole_number_field.h"
#include "platform/ui/core/scroll_codes.h"
#include "platform/ui/qt/dialog_data.h"

namespace korva::ksv {
namespace {

using ui::ControlKind;
namespace t = trend_ids;
// Lets the user choose a series, the stretch to fit, one of six models, the forecast steps and a
// name for the trend. Exchange with direction 0 loads a record into the members before the dialog
// opens, and with another direction stores them after on_ok has succeeded. In between, the members
// are the working copy: ToControls writes them to the edits, and the spin and on_ok read the edits
// back. The length is not typed but follows the chosen series, and it bounds both the stretch and
// the forecast.
constexpr size_t kNameLimit = 128;
// These labels stand in the template and also name the fields in the refusals, so a message
// matches what the user sees.
constexpr const char* kInitialLabel = "Initial";
constexpr const char* kFinalLabel = "Final";
constexpr const char* kStepsLabel = "Number of forecast steps";

ui::DialogTemplate MakeTemplate() {
    ui::DialogTemplate d;
    d.id = t::kTemplate;
    d.caption = "Parameters of trend estimation";
    d.width_units = 250;
    d.height_units = 210;
    d.controls = {
        {0, ControlKind::Static, "Trend for series ", {7, 8, 70, 18}},
        {t::kSeries, ControlKind::Combo, "", {72, 6, 240, 80}},
        {0, ControlKind::Static, "Length of series", {7, 26, 70, 36}},
        {t::kLength, ControlKind::Edit, "", {72, 24, 110, 36}, ui::kCtlReadOnly},
        {0, ControlKind::Static, kInitialLabel, {120, 26, 150, 36}},
        {t::kInitial, ControlKind::Edit, "1", {152, 24, 190, 36}},
        {0, ControlKind::Static, kFinalLabel, {120, 42, 150, 52}},
        {t::kFinal, ControlKind::Edit, "1", {152, 40, 190, 52}},
        {t::kFirstModel + 0, ControlKind::Radio, "A*t + B", {7, 60, 120, 70}},
        {t::kFirstModel + 1, ControlKind::Radio, "exp(A*t +B)", {7, 72, 120, 82}},
        {t::kFirstModel + 2, ControlKind::Radio, "A*t^2 + B*t + C", {7, 84, 120, 94}},
        {t::kFirstModel + 3, ControlKind::Radio, "A*Ln(t + B) + C", {7, 96, 120, 106}},
        {t::kFirstModel + 4, ControlKind::Radio, "A/(1 + exp(B - C*t))", {7, 108, 120, 118}},
        {t::kFirstModel + 5, ControlKind::Radio, "A*(t+B)^C", {7, 120, 120, 130}},
        {0, ControlKind::Static, kStepsLabel, {130, 62, 220, 72}},
        {t::kSteps, ControlKind::Edit, "0", {130, 74, 180, 86}},
        {t::kSpin, ControlKind::Spin, "", {182, 74, 190, 86}},
        {0, ControlKind::Static, "Name of result trend", {7, 140, 90, 150}},
        {t::kName, ControlKind::Edit, "", {92, 138, 240, 150}},
    };
    CAnalysisDlg::AddButtons(d);
    return d;
}

}  // namespace

CTrendDlg::CTrendDlg(ui::UiSession& session, std::vector<std::string> names, std::vector<int> lengths, QWidget* parent)
    : CAnalysisDlg(session, MakeTemplate(), std::move(names), parent), lengths_(std::move(lengths)) {}

// Loading leaves out the length, the forecast steps and the input name. The length comes from the
// chosen series, the steps from their edit, and m_strSeriesName is filled only by on_ok, so
// storing earlier would give a stale inputName.
void CTrendDlg::Exchange(CTrendParams& record, int direction) {
    if (direction == 0) {
        m_nFinal = record.final;
        m_nInitial = record.initial;
        m_nModel = record.model;
        m_nSeries = record.series;
        m_strName = record.resultName;
        return;
    }
    record.model = static_cast<int16_t>(m_nModel);
    record.series = m_nSeries;
    record.resultName = m_strName;
    record.inputName = m_strSeriesName;
    record.final = m_nFinal;
    record.initial = m_nInitial;
    record.length = m_nLength;
    record.forecastSteps = m_nSteps;
}

// Replaces whatever the edits hold, so the members must be up to date before the call.
void CTrendDlg::ToControls() {
    set_text(t::kInitial, std::to_string(m_nInitial));
    set_text(t::kFinal, std::to_string(m_nFinal));
    set_text(t::kLength, std::to_string(m_nLength));
    set_text(t::kSteps, std::to_string(m_nSteps));
    set_text(t::kName, m_strName);
}

void CTrendDlg::on_init_dialog() {
    FillSeries(t::kSeries, m_nSeries);
    m_nSeries = ChosenSeries(t::kSeries);
    // The fit starts out as the whole series: a length of 120 gives Initial 1 and Final 120, in
    // place of a stretch loaded by Exchange.
    if (m_nSeries < static_cast<int>(lengths_.size())) m_nLength = m_nFinal = lengths_[static_cast<size_t>(m_nSeries)];
    m_nInitial = 1;
    ToControls();
    // The clamp keeps the id within the six radios: a model of 9 ticks the sixth.
    set_checked(t::kFirstModel + std::clamp(m_nModel, 0, 5), true);
}

void CTrendDlg::on_control(int id) {
    if (id == t::kSeries) {
        m_nSeries = ChosenSeries(t::kSeries);
        m_nLength = m_nSeries < static_cast<int>(lengths_.size()) ? lengths_[static_cast<size_t>(m_nSeries)] : 0;
        // Final is only ever lowered here: going from 120 values to 80 makes it 80, and a later
        // change to 200 values leaves it at 80. Initial stays as it is, and on_ok checks it
        // against Final.
        if (m_nFinal > m_nLength) m_nFinal = m_nLength;
        ToControls();
        return;
    }
    CAnalysisDlg::on_control(id);
}

void CTrendDlg::on_scroll(int id, int code, int position) {
    (void)position;
    if (id != t::kSpin) return;
    int steps = m_nSteps;
    const int limit = ForecastLimit(m_nLength);
    // The edit is read first, so the spin goes on from a typed number: 7 and an upward click give
    // 8. If the text is refused, the step starts from the last accepted count, which then replaces
    // the text.
    if (gui::ReadWholeNumber(*this, session_, t::kSteps, kStepsLabel, 0, limit, steps)) m_nSteps = steps;
    // At either end the count stays put, so it never leaves 0 .. limit by a click.
    if (code == ui::kSbLineUp && m_nSteps < limit) ++m_nSteps;
    if (code == ui::kSbLineDown && m_nSteps >= 1) --m_nSteps;
    set_text(t::kSteps, std::to_string(m_nSteps));
}

bool CTrendDlg::on_ok() {
    m_nSeries = ChosenSeries(t::kSeries);
    m_strSeriesName = m_nSeries < static_cast<int>(names_.size()) ? names_[static_cast<size_t>(m_nSeries)] : "";
    for (int k = 0; k < 6; ++k)
        if (checked(t::kFirstModel + k)) {
            m_nModel = k;
            break;
        }
    // The fields are read into locals, so a refused one leaves the three members as they were,
    // although the series and model are already taken over.
    int initial = m_nInitial, final = m_nFinal, steps = m_nSteps;
    // Each field names the one range the trend takes, in every refusal: Initial 1 .. length - 1
    // (a line needs a Final after it), Final from after Initial to the length. A stretch past
    // the length is refused below with its own message.
    const int last = std::max(m_nLength, 2);
    // The || reads the fields in order, so Final's message can use the Initial just typed: with
    // length 100 and Initial 40 it names 41 to 100. The std::min keeps that range from turning
    // round when Initial is 100 or more.
    if (!ui::read_whole_field(*this, session_, t::kInitial, 1, INT_MAX,
                              gui::WholeNumberRefusal(session_.strings, kInitialLabel, 1, last - 1), initial) ||
        !ui::read_whole_field(*this, session_, t::kFinal, 1, INT_MAX,
                              gui::WholeNumberRefusal(session_.strings, kFinalLabel, std::min(initial + 1, last), last), final) ||
        !gui::ReadWholeNumber(*this, session_, t::kSteps, kStepsLabel, 0, ForecastLimit(m_nLength), steps))
        return false;
    std::string name = text(t::kName);
    // Cut before the check for taken names, so the name compared is the one stored. The limit
    // counts bytes.
    if (name.size() > kNameLimit) name.resize(kNameLimit);
    // Stored before the name and stretch are checked, so these values remain in the members even
    // if OK is refused below.
    m_nInitial = initial;
    m_nFinal = final;
    m_nSteps = steps;
    m_strName = name;
    if (name.empty()) return Refuse(ids::kTrendNameMissing, t::kName);
    if (IsNameTaken(names_, name)) return RefuseText(TakenNameText(session_.strings, name), t::kName);
    // Final's range starts after Initial; an Initial at the last case leaves Final none, so
    // Initial's own range is named.
    const auto refuseStretch = [&](int stringId, int focus) {
        // With length 100, Initial 40 and Final 30, the message gives Final 41 to 100. With
        // Initial 100 no Final is left, so it gives Initial 1 to 99.
        return initial >= last ? RefuseWithRange(stringId, kInitialLabel, 1, last - 1, focus)
                               : RefuseWithRange(stringId, kFinalLabel, initial + 1, last, focus);
    };
    // Equal ends are refused too, so the stretch has at least two points. Together with the next
    // test this also keeps Initial within the length.
    if (initial >= final) return refuseStretch(ids::kFinalNotAfterStart, t::kInitial);
    if (m_nLength < final) return refuseStretch(ids::kFinalBeyondLength, t::kFinal);
    return true;
}

}  // namespace korva::ksv
