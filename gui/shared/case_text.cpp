// The cases of the open data file and their planned numeric fields; see case_text.h.
#include "gui/shared/case_text.h"

#include <cmath>

#include "platform/fileformat/dictionary_cards.h"

namespace korva::gui {

namespace ff = korva::fileformat;

bool CodesInReach(int width, int decimals, float md1, float md2) {
    if (width < 1 || width >= ff::kNarrowField || decimals < 0 || decimals > ff::kMaxDecimals) return true;
    // The integers the strict scan gives: the sign takes a column and never the last.
    const auto highest = static_cast<int32_t>(ff::kPow10[width] - 1);
    const auto lowest = static_cast<int32_t>(1 - ff::kPow10[width - 1]);
    // The values are k / 10^decimals, in the order of k: the codes are compared at both ends.
    const double low = ff::FieldNumber{true, lowest, decimals}.as_real();
    const double high = ff::FieldNumber{true, highest, decimals}.as_real();
    const bool md2Met = (md2 < 0 && static_cast<float>(low) <= md2) || (md2 >= 0 && static_cast<float>(high) >= md2);
    // MD1 meets values within |md1| x 1e-7 of it: ruled out with three times that distance
    // to spare, which no rounding of the comparison bridges.
    const double m1 = md1;
    const double spare = 3 * std::fabs(m1) * 1e-7;
    const bool md1Apart = std::isnan(m1) || (std::isfinite(m1) && (high < m1 - spare || low > m1 + spare));
    return md2Met || !md1Apart || !(std::fabs(low) < 1e36 && std::fabs(high) < 1e36);
}

FieldPlan CaseText::Plan(const DictVar& v) const {
    FieldPlan f;
    if (ff::takes_no_value(v.number)) {
        f.noValue = true;
        return f;
    }
    f.location = v.location;
    f.width = v.width;
    f.decimals = v.decimals;
    f.md1 = v.md1;
    f.md2 = v.md2;
    const int32_t caseLength = recordLength_ * records_;
    f.pastRecords = ff::place_of_field(ff::CaseLineEnds{}, caseLength, v.location, v.width) == ff::FieldPlace::kPastRecords;
    f.integerScan = v.decimals >= 0 && v.decimals <= ff::kMaxDecimals;
    f.codesOutOfReach = !CodesInReach(v.width, v.decimals, v.md1, v.md2);
    // The window of the field in a line of the record length.
    const int before = v.location - 1, after = recordLength_ - before - v.width;
    if (ff::FieldWindow w; records_ == 1 && !f.pastRecords && ff::place_window(before, v.width, after, w)) {
        f.windowAt = w.at;
        f.windowShift = w.shift;
        f.windowKeep = ff::window_keep(w.pad);
    }
    return f;
}

std::string_view CaseText::GetRecords(size_t c) {
    records_text_.clear();
    for (int r = 0; r < records_; ++r)
        records_text_.push_back(lines_.line(c * static_cast<size_t>(records_) + static_cast<size_t>(r)));
    ff::assemble_case(records_text_, recordLength_, case_);
    return text_ = case_.text;
}

FieldValue CaseText::PaddedNumber(const FieldPlan& f) const {
    if (case_.ends.ends_inside(f.location, f.width) &&
        FieldOf(text_, f.location, f.width).find_first_not_of(' ') != std::string_view::npos)
        return FieldValue{-2e36, FieldState::Cut};
    return FieldValue{-2e36, FieldState::Past};
}

bool CaseText::TextPast(const FieldPlan& f) const {
    if (f.noValue) return false;
    // Past the records (the longest line falls short of the field) or past a short line of them.
    const bool beyond = f.pastRecords || (case_.ends.padded() && case_.ends.takes_padding(f.location, f.width));
    return beyond && FieldOf(text_, f.location, f.width).find_first_not_of(' ') == std::string_view::npos;
}

}  // namespace korva::gui
