// TABMAT: the matrix-of-tables mode. For each matrix request on work unit 4 (and each
// repetition of its REPE filter) the table of every pair of a row and a column variable is
// built, printed when cell contents are wanted, and its statistics collected on work unit 5;
// the matrices of statistics follow after the last pair.
#include <string>
#include <vector>

#include "engine/data/dictionary_access.h"
#include "engine/files/little_endian.h"
#include "engine/files/scratch_units.h"
#include "engine/programs/tabulation/tables/tables_state.h"

namespace korva::tables {

namespace {

constexpr std::size_t kPairRecordBytes = kPairValues * 8 + 8;

// One converted variable list of a matrix request.
struct MatrixList {
    // Parallel vectors: entry k of each describes the same variable. A negative variable number
    // marks a recoded variable.
    std::vector<int16_t> variables, indexes, positions;
    std::vector<int32_t> md1, md2;
};

// After the 4-byte count come 14 bytes per variable, in blocks. For n = 3 the variables start at
// byte 4, the indexes at 10, the first missing-data codes at 16, the second at 28 and the
// positions at 40, and the record ends at 46. convert_matrix_requests writes this layout, so the
// two must change together.
MatrixList decode_list(const std::string& record) {
    MatrixList l;
    const auto* p = reinterpret_cast<const unsigned char*>(record.data());
    const std::size_t n = std::size_t(load_i32(p));
    // A record shorter than its count demands gives an empty list, and run_pairs then has no pairs
    // to build.
    if (record.size() < 4 + n * 14) return l;
    for (std::size_t k = 0; k < n; ++k) {
        l.variables.push_back(load_i16(p + 4 + 2 * k));
        l.indexes.push_back(load_i16(p + 4 + 2 * (n + k)));
        l.md1.push_back(load_i32(p + 4 + 4 * n + 4 * k));
        l.md2.push_back(load_i32(p + 4 + 8 * n + 4 * k));
        l.positions.push_back(load_i16(p + 4 + 12 * n + 2 * k));
    }
    return l;
}

void write_pair(const PairStatistics& pair) {
    std::vector<uint8_t> out(kPairRecordBytes);
    for (std::size_t k = 0; k < std::size_t(kPairValues); ++k) store_f64(out.data() + 8 * k, pair.value[k]);
    store_i32(out.data() + 8 * kPairValues, pair.weighted_total);
    store_i32(out.data() + 8 * kPairValues + 4, pair.unweighted_total);
    unit_write(kMatrixRequestUnit, out);
}

// The side (row or column) of the request set to entry k of list.
void set_side(TablesState& s, Workspace& W, const MatrixList& l, std::size_t k, bool row) {
    TableRequest& r = s.request;
    const int32_t index = l.indexes[k];
    const bool recoded = l.variables[k] < 0;
    // The number of decimals comes from the request for a recoded variable and from the dictionary
    // otherwise; two decimals give a scale of 100.
    const int32_t scale = power_of_ten(recoded ? r.ndec : VARDEC(s.dataset, W, index));
    FixedText<24>& name = row ? r.row_name : r.col_name;
    VARNAM(s.dataset, W, index, name.ref());
    (row ? r.row_scale : r.col_scale) = scale;
    (row ? r.row_pos : r.col_pos) = l.positions[k];
    (row ? r.row_md1 : r.col_md1) = l.md1[k];
    (row ? r.row_md2 : r.col_md2) = l.md2[k];
    (row ? r.row_var : r.col_var) = l.variables[k];
}

MatrixVariables matrix_variables(TablesState& s, Workspace& W, const MatrixList& l) {
    MatrixVariables v;
    v.numbers = l.variables;
    for (int16_t index : l.indexes) {
        FixedText<24> name;
        VARNAM(s.dataset, W, index, name.ref());
        v.names.emplace_back(name.str());
    }
    return v;
}

struct SavedRanges {
    int32_t row_low, row_high, col_low, col_high;
};

void run_pairs(TablesState& s, Workspace& W, const RequestHeader& header, const MatrixList& rows,
               const MatrixList& cols, const SavedRanges& ranges) {
    TableRequest& r = s.request;
    const bool square = header[0] == 1;
    // Unit 5 is written afresh from its start with one record per pair; the requests themselves
    // are read from unit 4 by then.
    unit_rewind(kMatrixRequestUnit);
    for (std::size_t i = 0; i < rows.variables.size(); ++i) {
        set_side(s, W, rows, i, true);
        // Four variables in a square request make 6 pairs, (0, 1) to (2, 3); a rectangular request
        // pairs every row variable with every column variable.
        for (std::size_t j = square ? i + 1 : 0; j < cols.variables.size(); ++j) {
            set_side(s, W, cols, j, false);
            // Cleared before the build, so that a pair whose table cannot be built does not carry
            // the statistics of the pair before it.
            s.pair.clear();
            r.row_low = ranges.row_low;
            r.row_high = ranges.row_high;
            r.col_low = ranges.col_low;
            r.col_high = ranges.col_high;
            // Table numbers in this mode count down. With the counter at 0 the table is given -1,
            // and the counter follows only when TABBLD returns 0, so a failed pair uses up no
            // number.
            r.table_no = int16_t(s.matrix_table_no - 1);
            if (TABBLD(s, W) == 0) {
                --s.matrix_table_no;
                if (!r.flag(kNoFrequencies) || r.any_percent()) TABPRT(s, W);
                TABBST(s, W);
            }
            // Written for failed pairs too: TABMTX matches records to cells by their order alone,
            // and a missing one would shift those that follow.
            write_pair(s.pair);
        }
    }
    unit_end_file(kMatrixRequestUnit);
    unit_rewind(kMatrixRequestUnit);
    TABMTX(s, header, matrix_variables(s, W, rows), matrix_variables(s, W, cols));
}

}  // namespace

PairStatistics decode_pair(const std::string& record) {
    PairStatistics p;
    p.clear();
    if (record.size() < kPairRecordBytes) return p;
    const auto* b = reinterpret_cast<const unsigned char*>(record.data());
    for (std::size_t k = 0; k < std::size_t(kPairValues); ++k) p.value[k] = load_f64(b + 8 * k);
    p.weighted_total = load_i32(b + 8 * kPairValues);
    p.unweighted_total = load_i32(b + 8 * kPairValues + 4);
    return p;
}

// Three records make up a request on unit 4: header with request, row list, column list. A short
// first record or a missing list ends the loop, and the closing lines still run.
void TABMAT(TablesState& s, Workspace& W) {
    unit_rewind(kMatrixWorkUnit);
    std::string record, row_record, col_record;
    while (unit_read(kMatrixWorkUnit, record)) {
        if (record.size() < std::size_t(kRequestHeaderBytes + kRequestBytes)) break;
        const auto* bytes = reinterpret_cast<const unsigned char*>(record.data());
        const RequestHeader header =
            decode_header(std::span<const unsigned char, kRequestHeaderBytes>(bytes, kRequestHeaderBytes));
        s.request = decode_request(std::span<const unsigned char, kRequestBytes>(
            bytes + kRequestHeaderBytes, kRequestBytes));
        TableRequest& r = s.request;
        if (!unit_read(kMatrixWorkUnit, row_record) || !unit_read(kMatrixWorkUnit, col_record)) break;
        const MatrixList rows = decode_list(row_record), cols = decode_list(col_record);
        const SavedRanges ranges{r.row_low, r.row_high, r.col_low, r.col_high};
        r.repeat_number = 0;
        if (r.repeat_idx == 0) {
            run_pairs(s, W, header, rows, cols, ranges);
            continue;
        }
        // next_repetition works on this state, so it is set before the loop; each repetition runs
        // the whole set of pairs and gets its own matrices.
        r.repeat_number = 1;
        r.repeat_active = true;
        r.repeat_item = 1;
        s.repeat_items = FltcomRecord{r.repeat_filter}.item_count(1);
        while (next_repetition(s)) run_pairs(s, W, header, rows, cols, ranges);
    }
    // While matrix_mode is set, TABORD and TABRNK store their coefficients and return before
    // printing them; clearing it lets later tables print theirs.
    s.matrix_mode = false;
    unit_rewind(kMatrixWorkUnit);
}

}  // namespace korva::tables
