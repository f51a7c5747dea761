// The frequency filter dialog.
#include "gui/ksv/dialogs/filter_dialog.h"

#include "gui/ksv/dialogs/name_correct_dialog.h"

#include "gui/ksv/analysis/analysis_strings.h"
#include "platform/ui/core/scroll_codes.h"
#include "platform/ui/qt/dialog_data.h"

namespace korva::ksv {
namespace {

using ui::ControlKind;
namespace f = filter_ids;
// Collects the settings of a frequency filter: the series, one of four filter types, the
// frequency, the window width, detrending and the result's name. The caller loads m_params through
// Exchange with direction 0, on_init_dialog shows them in the controls, and after on_ok accepts,
// Exchange with direction 1 hands them back. on_ok checks every typed value before it writes to
// m_params, so a refusal leaves the settings as they were. The replacement-method controls stand
// apart: the template disables them and on_ok does not read them.
constexpr size_t kNameLimit = 128;

ui::DialogTemplate MakeTemplate() {
    ui::DialogTemplate d;
    d.id = f::kTemplate;
    d.caption = "Frequency filter parameters";
    d.width_units = 250;
    d.height_units = 200;
    const unsigned off = ui::kCtlDisabled;
    d.controls = {
        {0, ControlKind::Static, "Series", {7, 8, 50, 18}},
        {f::kSeries, ControlKind::Combo, "", {52, 6, 240, 80}},
        {f::kLow, ControlKind::Radio, "low frequency", {7, 26, 90, 36}},
        {f::kHigh, ControlKind::Radio, "high frequency", {7, 38, 90, 48}},
        {f::kBand, ControlKind::Radio, "band-pass", {7, 50, 90, 60}},
        {f::kBandCut, ControlKind::Radio, "band-cut", {7, 62, 90, 72}},
        {0, ControlKind::Static, "Frequency", {100, 28, 160, 38}},
        {f::kFrequency, ControlKind::Edit, "", {162, 26, 220, 38}},
        {0, ControlKind::Static, "Window width", {100, 44, 160, 54}},
        {f::kWidth, ControlKind::Edit, "", {162, 42, 220, 54}},
        {f::kDetrend, ControlKind::Check, "Detrend", {100, 60, 160, 70}},
        {0, ControlKind::Static, "Name", {7, 80, 50, 90}},
        {f::kName, ControlKind::Edit, "", {52, 78, 240, 90}},
        {f::kMethodGroup, ControlKind::GroupBox, "MD replacement method", {7, 96, 240, 160}, off},
        {f::kMethods, ControlKind::Combo, "", {14, 108, 140, 150}, off},
        {f::kBaseLabel, ControlKind::Static, "Base (k) of MD replacement", {14, 128, 120, 138}, off},
        {f::kBaseK, ControlKind::Edit, "2", {122, 126, 150, 138}, off},
        {f::kBaseSpin, ControlKind::Spin, "", {152, 126, 160, 138}, off},
    };
    CAnalysisDlg::AddButtons(d);
    return d;
}

// Gives at most six significant digits without trailing zeros, so 0.25 shows as "0.25" and not as
// "0.250000".
std::string FloatText(double v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", v);
    return buffer;
}

}  // namespace

CFilterDlg::CFilterDlg(ui::UiSession& session, std::vector<std::string> names, int caseCount, QWidget* parent)
    : CAnalysisDlg(session, MakeTemplate(), std::move(names), parent), caseCount_(caseCount) {}

// On the way in the record's resultName is ignored and the dialog's own is kept, so a proposed
// name has to be put in m_params directly. On the way back the whole record is overwritten, name
// included; filterOption returns as it came, since on_ok does not set it.
void CFilterDlg::Exchange(CFilterParams& record, int direction) {
    if (direction == 0) {
        const std::string name = m_params.resultName;
        m_params = record;
        m_params.resultName = name;
    } else {
        record = m_params;
    }
}

void CFilterDlg::on_init_dialog() {
    FillSeries(f::kSeries, m_params.series);
    set_checked(f::kDetrend, m_params.detrend != 0);
    set_text(f::kFrequency, FloatText(m_params.frequency));
    set_text(f::kWidth, FloatText(m_params.width));
    set_text(f::kName, m_params.resultName);
    // The position in this array is the filterType value, and on_ok lists the radios in the same
    // order, so the two must change together. A type outside 0 to 3 is clamped: 7 would check
    // band-cut.
    const int radios[] = {f::kLow, f::kHigh, f::kBand, f::kBandCut};
    set_checked(radios[std::clamp(m_params.filterType, 0, 3)], true);
    // The number of methods is itself a string resource. A text that is no number gives 0 and
    // leaves the combo empty; otherwise the method names need consecutive ids from
    // kReplacementMethods on.
    const int count = std::atoi(session_.strings.load(ids::kReplacementCount).c_str());
    for (int i = 0; i < count; ++i) add_item(f::kMethods, session_.strings.load(ids::kReplacementMethods + i));
}

void CFilterDlg::on_scroll(int id, int code, int position) {
    (void)position;
    if (id != f::kBaseSpin) return;
    // The arrows step m_nBase, whatever is typed in the edit. With 20 cases the up arrow stops at
    // 20 / 2 - 1 = 9; the down arrow stops at 0.
    if (code == ui::kSbLineUp && m_nBase < caseCount_ / 2 - 1) ++m_nBase;
    if (code == ui::kSbLineDown && m_nBase >= 1) --m_nBase;
    set_text(f::kBaseK, std::to_string(m_nBase));
}

bool CFilterDlg::on_ok() {
    const int radios[] = {f::kLow, f::kHigh, f::kBand, f::kBandCut};
    int type = 0;
    for (int k = 0; k < 4; ++k)
        if (checked(radios[k])) {
            type = k;
            break;
        }
    double frequency = m_params.frequency, width = m_params.width;
    if (!ui::read_float_field(*this, session_, f::kFrequency, frequency)) return false;
    if (frequency < 0.0 || frequency > 0.5) return Refuse(ids::kFrequencyOutOfRange, f::kFrequency);
    // A low-pass edge at 0 passes no frequency: only the fall-off beyond it would shape the series.
    if (type == 0 && frequency <= 0.0) return Refuse(ids::kLowPassAtZero, f::kFrequency);
    if (!ui::read_float_field(*this, session_, f::kWidth, width)) return false;
    // The filter's padding and fall-off divide by the width.
    if (!(width > 0.0 && width <= 0.5)) return Refuse(ids::kWidthOutOfRange, f::kWidth);
    std::string name = text(f::kName);
    // Cut before the duplicate test, so that the name compared is the name that will be stored.
    if (name.size() > kNameLimit) name.resize(kNameLimit);
    if (name.empty()) return Refuse(ids::kFilterNameMissing, f::kName);
    if (IsNameTaken(names_, name)) return RefuseText(TakenNameText(session_.strings, name), f::kName);
    m_params.filterType = type;
    m_params.frequency = frequency;
    m_params.width = width;
    m_params.detrend = checked(f::kDetrend);
    m_params.series = ChosenSeries(f::kSeries);
    m_params.resultName = name;
    return true;
}

}  // namespace korva::ksv
