// The spectral analysis dialog.
#include "gui/ksv/dialogs/spectrum_dialog.h"

#include <cstdio>

#include "gui/ksv/analysis/analysis_strings.h"
#include "gui/ksv/dialogs/count_limits.h"
#include "gui/plotbase/whole_number_field.h"
#include "platform/ui/qt/dialog_data.h"

namespace korva::ksv {
namespace {

using ui::ControlKind;
namespace s = spectrum_ids;

// Gathers and checks the settings of a spectral analysis in which the Fourier and the MENT
// spectrum are switched on separately. The members fill the controls in on_init_dialog, and on_ok
// carries them back, checking only the parts whose box is ticked. MENT numbers pass two stages:
// ReadMentNumber settles that the text is a whole number, then on_ok tests its range against
// limits derived from the chosen series' length. The first refusal ends on_ok, and members already
// assigned by then keep their new values.
ui::DialogTemplate MakeTemplate() {
    ui::DialogTemplate d;
    d.id = s::kTemplate;
    d.caption = "Spectral analysis parameters";
    d.width_units = 260;
    d.height_units = 200;
    d.controls = {
        {0, ControlKind::Static, "Series", {7, 8, 60, 18}},
        {s::kSeries, ControlKind::Combo, "", {62, 6, 250, 80}},
        {s::kFourier, ControlKind::Check, "Fourier  (DFT)", {7, 26, 120, 36}},
        {s::kFourierLabel, ControlKind::Static, "Name of Fourier spectrum", {7, 40, 110, 50}},
        {s::kFourierName, ControlKind::Edit, "", {112, 38, 250, 50}},
        {s::kWindowGroup, ControlKind::GroupBox, "Data window (for DFT)", {7, 54, 250, 78}},
        {s::kNoWindow, ControlKind::Radio, "No", {14, 64, 60, 74}},
        {s::kWelch, ControlKind::Radio, "Welsh", {70, 64, 130, 74}},
        {s::kMent, ControlKind::Check, "Maximal entropy (MENT)", {7, 84, 140, 94}},
        {s::kMentLabel, ControlKind::Static, "Name of MENT spectrum", {7, 98, 110, 108}},
        {s::kMentName, ControlKind::Edit, "", {112, 96, 250, 108}},
        {s::kMentGroup, ControlKind::GroupBox, "MENT", {7, 112, 250, 144}},
        {s::kBaseLabel, ControlKind::Static, "Base length", {14, 122, 70, 132}},
        {s::kBase, ControlKind::Edit, "", {72, 120, 110, 132}},
        {s::kPointsLabel, ControlKind::Static, "Number of points", {120, 122, 190, 132}},
        {s::kPoints, ControlKind::Edit, "", {192, 120, 240, 132}},
        {s::kMethods, ControlKind::Combo, "", {7, 150, 140, 190}, ui::kCtlDisabled},
        {s::kBaseK, ControlKind::Edit, "2", {146, 150, 170, 162}, ui::kCtlDisabled},
        {s::kBaseSpin, ControlKind::Spin, "", {172, 150, 180, 162}, ui::kCtlDisabled},
    };
    d.height_units = 190;
    CAnalysisDlg::AddButtons(d);
    return d;
}

}  // namespace

// A text of blanks alone gives an empty string, which on_ok then treats as a missing name. Blanks
// at the end stay: "  a b " becomes "a b ".
std::string TrimLeading(const std::string& text) {
    const size_t at = text.find_first_not_of(" \t\r\n");
    return at == std::string::npos ? std::string() : text.substr(at);
}

CSpectrumDlg::CSpectrumDlg(ui::UiSession& session, std::vector<std::string> names, std::vector<int> lengths,
                           QWidget* parent)
    : CAnalysisDlg(session, MakeTemplate(), std::move(names), parent), lengths_(std::move(lengths)) {}

void CSpectrumDlg::on_init_dialog() {
    FillSeries(s::kSeries, m_nSeries);
    // The number of methods is itself a catalogue text; one that is no number gives 0 and leaves
    // the combo empty.
    const int count = std::atoi(session_.strings.load(ids::kReplacementCount).c_str());
    for (int i = 0; i < count; ++i) add_item(s::kMethods, session_.strings.load(ids::kReplacementMethods + i));
    set_checked(s::kWelch, m_bWelch != 0);
    set_checked(s::kNoWindow, m_bWelch == 0);
    set_checked(s::kFourier, m_bFourier != 0);
    set_checked(s::kMent, m_bMent != 0);
    set_text(s::kFourierName, m_strFourierName);
    set_text(s::kMentName, m_strMentName);
    set_text(s::kBase, m_strBase);
    set_text(s::kPoints, m_strPoints);
    // Must come after the boxes are set, because it reads their state from the controls and not
    // from the members.
    EnableControls();
}

// Goes by the boxes as they stand on screen, so it also serves a click, when m_bFourier and
// m_bMent still hold the values from before.
void CSpectrumDlg::EnableControls() {
    const bool fourier = checked(s::kFourier), ment = checked(s::kMent);
    for (int id : {s::kWindowGroup, s::kFourierLabel, s::kFourierName, s::kNoWindow, s::kWelch}) enable(id, fourier);
    for (int id : {s::kBaseLabel, s::kPointsLabel, s::kMentGroup, s::kMentLabel, s::kMentName, s::kBase, s::kPoints})
        enable(id, ment);
}

void CSpectrumDlg::on_control(int id) {
    if (id == s::kFourier || id == s::kMent) {
        EnableControls();
        return;
    }
    CAnalysisDlg::on_control(id);
}

// lo and hi are only quoted in the messages; a whole number outside them passes, and the caller
// must test the range. value may be written even when the field is refused: "2.5" stores 2 before
// the second test turns it down.
bool CSpectrumDlg::ReadMentNumber(int id, int label, int wrongText, int lo, int hi, int& value) {
    const std::string field = text(id);
    char rest = 0;
    const int scanned = std::sscanf(field.c_str(), "%d%c", &value, &rest);
    // scanned is 0 for "x" and -1 for an empty field. Either way two boxes follow: the reason with
    // the range, then the text itself with the scan count and its length.
    if (scanned < 1) {
        RefuseTextWithRange(session_.strings.load(wrongText), text(label), lo, hi, 0);
        return RefuseText(session_.strings.format(ids::kFieldReport, field, std::to_string(scanned)) + " L = " +
                              std::to_string(field.size()),
                          id);
    }
    // "2.5" or "1e5" begins with a number but is no whole number.
    if (!ui::parse_whole_number(field))
        return RefuseText(gui::WholeNumberRefusal(session_.strings, text(label), lo, hi), id);
    return true;
}

bool CSpectrumDlg::on_ok() {
    m_bFourier = checked(s::kFourier);
    m_bMent = checked(s::kMent);
    m_nSeries = ChosenSeries(s::kSeries);
    if (m_bFourier) {
        m_strFourierName = TrimLeading(text(s::kFourierName));
        // The trimmed name goes back to the edit, so the user sees the name that is stored.
        set_text(s::kFourierName, m_strFourierName);
        if (m_strFourierName.empty()) return Refuse(ids::kDftNameMissing, s::kFourierName);
    }
    // With the box off, the MENT name, base and points keep their earlier values and are not
    // checked.
    if (m_bMent) {
        m_strMentName = TrimLeading(text(s::kMentName));
        set_text(s::kMentName, m_strMentName);
        if (m_strMentName.empty()) return Refuse(ids::kMentNameMissing, s::kMentName);
        m_strBase = text(s::kBase);
        m_strPoints = text(s::kPoints);
        // An index past the lengths counts as length 0; then every base from 2 up exceeds length /
        // 2 and is refused.
        const int length = m_nSeries < static_cast<int>(lengths_.size()) ? lengths_[static_cast<size_t>(m_nSeries)] : 0;
        const int pointLimit = FrequencyPointLimit(length);
        if (!ReadMentNumber(s::kBase, s::kBaseLabel, ids::kWrongMentBase, 2, MentBaseLimit(length), m_nBase)) return false;
        const std::string base = text(s::kBaseLabel);
        // The tests run from the most specific to the general, as each has its own message: -3 is
        // reported as negative, though it is also below 2.
        if (m_nBase < 0) return RefuseWithRange(ids::kMentBaseNegative, base, 2, MentBaseLimit(length), s::kBase);
        if (m_nBase < 2) return RefuseWithRange(ids::kMentBaseTooSmall, base, 2, MentBaseLimit(length), s::kBase);
        // The division rounds down: a series of 101 values allows at most 50 here, so 51 is
        // refused.
        if (m_nBase > length / 2) return RefuseWithRange(ids::kMentBaseTooLarge, base, 2, MentBaseLimit(length), s::kBase);
        // Takes effect only where MentBaseLimit lies below half the length; a larger base has
        // already been refused above.
        if (m_nBase > MentBaseLimit(length))
            return RefuseText(session_.strings.format(ids::kMentBaseAtMost, std::to_string(MentBaseLimit(length))), s::kBase);
        // The points are read only once the base has passed, so the user corrects one field at a
        // time.
        if (!ReadMentNumber(s::kPoints, s::kPointsLabel, ids::kWrongMentPoints, 1, pointLimit, m_nPoints)) return false;
        // No spectrum has fewer than one point.
        if (m_nPoints <= 0) return RefuseWithRange(ids::kMentPointsNegative, text(s::kPointsLabel), 1, pointLimit, s::kPoints);
        if (m_nPoints > pointLimit)
            return RefuseText(session_.strings.format(ids::kMentPointsTooMany, std::to_string(pointLimit)), s::kPoints);
    }
    // Without the Fourier spectrum the window radios are disabled, and m_bWelch keeps its earlier
    // value.
    if (m_bFourier) m_bWelch = checked(s::kWelch);
    return true;
}

}  // namespace korva::ksv
