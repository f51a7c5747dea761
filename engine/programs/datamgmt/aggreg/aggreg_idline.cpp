// AGGREG's ID text line of the group listings: "V1=001,V3=25*", the ID variables' values of
// the current group key behind their identifiers, laid out once per run within 120 columns.
#include "engine/core/print_fields.h"
#include "engine/programs/datamgmt/aggreg/aggreg_state.h"

namespace korva::aggreg {

namespace {

// Columns an identifier takes: "V" and the digits of the number, at most 5.
int32_t identifier_width(int32_t number) {
    if (number < 10) return 2;
    if (number < 100) return 3;
    if (number < 1000) return 4;
    return 5;
}

// No further variable is placed once the next column passes this one.
constexpr int32_t kLastPlacingColumn = 110;
constexpr int kRightJustifiedV = 2;

void lay_out(AggregState& s) {
    s.id_line.ref().fill(kBlank);
    int32_t c = 1;
    int32_t last_comma = 0;
    s.id_line_placed = 0;
    for (int32_t k = 0; k < s.id_count && c <= kLastPlacingColumn; ++k) {
        const int32_t number = s.ids[size_t(k)];
        const int32_t w = identifier_width(number);
        VARID(number, s.id_line.ref(), w, kRightJustifiedV, c);
        s.id_line.ref().set(c + w, '=');
        s.id_value_column[size_t(k)] = c + w + 1;
        last_comma = c + w + 1 + s.id_width[size_t(k)];
        s.id_line.ref().set(last_comma, ',');
        c = last_comma + 1;
        ++s.id_line_placed;
    }
    if (last_comma > 0) s.id_line.ref().set(last_comma, '*');
    s.id_line_built = true;
}

}  // namespace

void AGGIDT(AggregState& s) {
    if (!s.id_line_built) lay_out(s);
    int32_t at = 1;
    for (int32_t k = 0; k < s.id_line_placed; ++k) {
        const int32_t column = s.id_value_column[size_t(k)];
        const int32_t width = s.id_width[size_t(k)];
        if (column + width - 1 >= kIdLineWidth) break;
        s.id_line.ref().sub(column, width).assign(TextView(s.key).sub(at, width));
        at += width;
    }
}

}  // namespace korva::aggreg
