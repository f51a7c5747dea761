// The cross-spectrum dialog.
#include "gui/ksv/dialogs/cross_spectrum_dialog.h"

#include <algorithm>

#include "gui/ksv/dialogs/count_limits.h"
#include "gui/plotbase/whole_number_field.h"

namespace korva::ksv {
namespace {

using ui::ControlKind;
namespace c = cross_ids;
// Asks for two series, a lag count and a number of frequency points, and holds both counts to what
// the shorter series allows. The limits come from PairLength, which reads the lists as they stand;
// it is used once to set the opening values and again on OK. The accepted choices are left in the
// public members for the caller.
constexpr int kLeastLags = 4, kLeastPoints = 2;
// Each label serves both as the static text and as the field name passed to ReadWholeNumber, so a
// refusal names the field as the dialog shows it.
constexpr const char* kLagsLabel = "Lags for cross-covarinces";
constexpr const char* kPointsLabel = "Number of frequency points";

// The ranges of the two counts on series of this length.
int LargestLag(int length) { return std::max(LagLimit(length), kLeastLags); }
// The floor keeps the upper bound from falling below the lower one, which std::clamp requires: an
// empty pair still gives the range 2 to 2.
int LargestPoints(int length) { return std::max(FrequencyPointLimit(length), kLeastPoints); }

ui::DialogTemplate MakeTemplate() {
    ui::DialogTemplate d;
    d.id = c::kTemplate;
    d.caption = "Series for cross-specral analysis";
    d.width_units = 240;
    d.height_units = 110;
    d.controls = {
        {0, ControlKind::Static, "X", {7, 8, 20, 18}},
        {c::kX, ControlKind::Combo, "", {22, 6, 230, 80}},
        {0, ControlKind::Static, "Y", {7, 26, 20, 36}},
        {c::kY, ControlKind::Combo, "", {22, 24, 230, 100}},
        {0, ControlKind::Static, kLagsLabel, {7, 46, 120, 56}},
        {c::kLags, ControlKind::Edit, "32", {122, 44, 170, 56}},
        {0, ControlKind::Static, kPointsLabel, {7, 64, 120, 74}},
        {c::kPoints, ControlKind::Edit, "64", {122, 62, 170, 74}},
    };
    // Comes after the size and the control list are set: the buttons are placed from the size, and
    // assigning the list later would drop them.
    CAnalysisDlg::AddButtons(d);
    return d;
}

}  // namespace

CCrossSpectrumDlg::CCrossSpectrumDlg(ui::UiSession& session, std::vector<std::string> names, std::vector<int> lengths,
                                     QWidget* parent)
    : CAnalysisDlg(session, MakeTemplate(), std::move(names), parent), lengths_(std::move(lengths)) {}

int CCrossSpectrumDlg::PairLength() const {
    const auto length = [&](int id) {
        const int k = ChosenSeries(id);
        // An index without a stored length counts as length 0, which leaves just the smallest
        // counts open.
        return k >= 0 && k < static_cast<int>(lengths_.size()) ? lengths_[static_cast<size_t>(k)] : 0;
    };
    return std::min(length(c::kX), length(c::kY));
}

void CCrossSpectrumDlg::on_init_dialog() {
    FillSeries(c::kX, m_nX);
    FillSeries(c::kY, m_nY);
    // The counts offered lie within what the chosen pair takes (32 and 64 on a long series).
    const int length = PairLength();
    // For a pair of length 20 the limits are 19 lags and 20 points, so the defaults 32 and 64 open
    // as 19 and 20.
    set_text(c::kLags, std::to_string(std::clamp(m_nLags, kLeastLags, LargestLag(length))));
    set_text(c::kPoints, std::to_string(std::clamp(m_nPoints, kLeastPoints, LargestPoints(length))));
}

bool CCrossSpectrumDlg::on_ok() {
    int lags = m_nLags, points = m_nPoints;
    // The lists may have changed since the dialog opened, so the limits are worked out afresh.
    const int length = PairLength();
    if (!gui::ReadWholeNumber(*this, session_, c::kLags, kLagsLabel, kLeastLags, LargestLag(length), lags)) return false;
    if (!gui::ReadWholeNumber(*this, session_, c::kPoints, kPointsLabel, kLeastPoints, LargestPoints(length), points))
        return false;
    // Members change only after both counts have passed; a refusal leaves all four as they were.
    m_nX = ChosenSeries(c::kX);
    m_nY = ChosenSeries(c::kY);
    m_nLags = lags;
    m_nPoints = points;
    return true;
}

}  // namespace korva::ksv
