// TABMTB and TABMTU: a table written to the matrix file on unit 2, one matrix per kind of cell
// content: the descriptor, the format card, the row and column label cards and the value cards
// (seven values a card, with the kind's code and the table number in columns 73-80).
#include <string>
#include <vector>

#include "engine/core/message_numbers.h"
#include "engine/core/print_service.h"
#include "engine/data/dictionary_access.h"
#include "engine/programs/common/matrix_card_writer.h"
#include "engine/programs/tabulation/tables/tables_state.h"

namespace korva::tables {

namespace {

struct CellKind {
    const char* code;
    const char* label;
    int32_t decimals;
};

// Indexed with kind - 1. The decimals go into the F10 format of the value cards; the label of MEAN
// is empty because kind_label takes the request's mean_name instead.
constexpr CellKind kKinds[6] = {{"FREQ", "Weighted frequencies", 0},
                                {"UNWF", "Unweighted freqs.", 0},
                                {"MEAN", "", 2},
                                {"ROWP", "Row percentages", 2},
                                {"COLP", "Column percentages", 2},
                                {"TOTP", "Total percentages", 2}};

// A cell key of a two-way table packs the row code into the low 16 bits and the column code into
// the high 16, so 0x00030005 is row 5, column 3. The cast to int16_t brings negative codes back:
// 0xffff becomes -1.
int16_t key_row(int32_t key) { return int16_t(uint32_t(key) & 0xffffu); }
int16_t key_col(int32_t key) { return int16_t(uint32_t(key) >> 16); }

matrix::MatrixCardWriter card_writer() {
    return matrix::MatrixCardWriter(
        [](const std::string& card) { write_unit_record(kMatrixUnit, card); },
        matrix::CardPadding::ToCardWidth);
}

// The label of a code: its code-label text from column 22, or "Code=" and the code.
std::string code_name(TablesState& s, Workspace& W, int32_t k, int32_t code) {
    FixedText<80> record;
    // The lookup takes a 16-bit code, so the value is clamped first; the "Code=" text below still
    // shows the code as it was passed in.
    CODLB2(s.dataset, W, k, int16_t(std::clamp(code, -32768, 32767)), record.ref());
    if (record.view().trimmed_size() == 0) return "Code=" + std::to_string(code);
    return std::string(record.view().sub(22, 51).str());
}

std::string kind_label(const TableRequest& r, int32_t kind, bool univariate) {
    if (kind == 3) return std::string(r.mean_name.str());
    // In a one-way table kind 4 is labelled "Column percentages", while its cards keep the code
    // ROWP from kKinds[3].
    if (kind == 4 && univariate) return kKinds[4].label;
    return kKinds[kind - 1].label;
}

// A zero base yields 0 instead of a division by zero; ratio(25, 200, 100) is 12.5.
double ratio(double value, double base, double factor) { return base != 0 ? factor * value / base : 0; }

}  // namespace

// Two passes run over the cells: the first finds the row codes and their totals, the second fills
// one row of values at a time. Both rely on the cells of a row lying next to each other in t.key.
void TABMTB(TablesState& s, Workspace& W, int32_t kind) {
    const CurrentTable& t = s.table;
    const TableRequest& r = s.request;
    if (t.key_count == 0 || t.col_code_count == 0) return;
    std::vector<int16_t> rows;
    std::vector<double> row_totals;
    for (int32_t i = 0; i < t.key_count; ++i) {
        const int16_t code = key_row(t.key[std::size_t(i)]);
        // Keys for rows 3, 3, 7 give rows {3, 7}; a row code that came back later would start a
        // second row.
        if (rows.empty() || rows.back() != code) {
            rows.push_back(code);
            row_totals.push_back(0);
        }
        row_totals.back() += double(t.weighted[std::size_t(i)]);
    }
    double grand = 0;
    for (int32_t j = 0; j < t.col_code_count; ++j) grand += double(t.col_margin_w[std::size_t(j)]);
    const CellKind& k = kKinds[kind - 1];
    const std::string label = kind_label(r, kind, false);
    matrix::MatrixCardWriter cards = card_writer();
    cards.rectangular_descriptor(int32_t(rows.size()), t.col_code_count, 1, 2,
                                 {r.row_name.str(), r.col_name.str(), label});
    // Seven fields of ten columns fill 70 columns and stay clear of the identification in columns
    // 73-80.
    const std::string format = "(7F10." + std::to_string(k.decimals) + ")";
    cards.format_card(format, 4);
    for (int16_t code : rows) cards.label_card("#R", code, code_name(s, W, r.row_pos, code));
    for (int32_t j = 0; j < t.col_code_count; ++j) {
        const int16_t code = t.col_code[std::size_t(j)];
        cards.label_card("#C", code, code_name(s, W, r.col_pos, code));
    }
    matrix::CardTail tail{k.code, r.table_no, false};
    // The index is not reset between rows: the inner loop takes the cells of rows[i] and stops at
    // the first cell of the next row.
    int32_t cell = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        std::vector<float> values(std::size_t(t.col_code_count), 0.0f);
        for (; cell < t.key_count && key_row(t.key[std::size_t(cell)]) == rows[i]; ++cell) {
            const std::size_t c = std::size_t(cell);
            // The binary search needs t.col_code in ascending order. A column code that is not
            // found gives no value, and the continue below still advances cell.
            const auto at = std::lower_bound(t.col_code.begin(), t.col_code.begin() + t.col_code_count,
                                             key_col(t.key[c]));
            if (at == t.col_code.begin() + t.col_code_count || *at != key_col(t.key[c])) continue;
            const std::size_t j = std::size_t(at - t.col_code.begin());
            const double f = double(t.weighted[c]);
            double v = 0;
            switch (kind) {
                case 1: v = f; break;
                case 2: v = t.count[c]; break;
                case 3: v = ratio(double(t.mean_sum[c]), f, r.mean_factor); break;
                case 4: v = ratio(f, row_totals[i], 100); break;
                case 5: v = ratio(f, double(t.col_margin_w[j]), 100); break;
                default: v = ratio(f, grand, 100); break;
            }
            values[j] = float(v);
        }
        cards.value_cards(format, values, &tail);
    }
}

// The one-way table becomes a matrix of one row whose columns are the categories. The keys here
// are plain codes, not packed pairs.
void TABMTU(TablesState& s, Workspace& W, int32_t kind) {
    const CurrentTable& t = s.table;
    const TableRequest& r = s.request;
    const bool md1 = s.missing == kMd1Only || s.missing == kBoth;
    const bool md2 = s.missing == kMd2Only || s.missing == kBoth;
    int32_t low = r.row_low, high = r.row_high;
    // The second missing-data code cuts off a whole side of the range: a code of 9 leaves 8 as the
    // highest possible value, a code of -1 leaves 0 as the lowest.
    if (md2 && r.row_md2 != kAbsentMd2) {
        if (r.row_md2 < 0) low = std::max(low, r.row_md2 + 1);
        else high = std::min(high, r.row_md2 - 1);
    }
    std::vector<int32_t> written;
    double total = 0;
    for (int32_t i = 0; i < t.key_count; ++i) {
        const int32_t code = t.key[std::size_t(i)];
        if (code < low || code > high) continue;
        if (md1 && code == r.row_md1) continue;
        // Positions in t.key are kept, not codes, so the loop below can reach the weight, count
        // and sum of the same cell. The total covers the kept cells alone, which makes the
        // percentages of kind 4 add up to 100.
        written.push_back(i);
        total += double(t.weighted[std::size_t(i)]);
    }
    if (written.empty()) return;
    const CellKind& k = kKinds[kind - 1];
    const std::string label = kind_label(r, kind, true);
    matrix::MatrixCardWriter cards = card_writer();
    cards.rectangular_descriptor(1, int32_t(written.size()), 1, 1, {"", r.row_name.str(), label});
    const std::string format = "(7F10." + std::to_string(k.decimals) + ")";
    cards.format_card(format, 4);
    std::vector<float> values;
    for (int32_t i : written) {
        const std::size_t c = std::size_t(i);
        cards.label_card("#C", t.key[c], code_name(s, W, r.row_pos, t.key[c]));
        const double f = double(t.weighted[c]);
        double v = f;
        if (kind == 2) v = t.count[c];
        if (kind == 3) v = ratio(double(t.mean_sum[c]), f, r.mean_factor);
        if (kind == 4) v = ratio(f, total, 100);
        values.push_back(float(v));
    }
    matrix::CardTail tail{k.code, r.table_no, false};
    cards.value_cards(format, values, &tail);
}

}  // namespace korva::tables
