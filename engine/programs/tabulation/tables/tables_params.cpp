// TABPAR: the global statement and its option lines, the labelled filters (TABFLT), the table
// requests expanded into one ISR03 record per table, the variable list, the dataset open, the
// request listing that completes every record with its dictionary facts, and the matrix
// requests' conversion.
#include <algorithm>
#include <array>
#include <bit>

#include "engine/cases/input_dataset.h"
#include "engine/core/listing_markup.h"
#include "engine/core/message_lines.h"
#include "engine/core/message_numbers.h"
#include "engine/core/option_lines.h"
#include "engine/core/print_service.h"
#include "engine/data/dictionary_access.h"
#include "engine/data/keyed_work_files.h"
#include "engine/programs/common/common_keywords.h"
#include "engine/programs/common/keyword_table_builder.h"
#include "engine/programs/common/program_frame.h"
#include "engine/programs/tabulation/tables/table_request_reader.h"
#include "engine/programs/tabulation/tables/tables_matrix_requests.h"
#include "engine/programs/tabulation/tables/tables_state.h"

namespace korva::tables {

namespace {

// Global statement.
constexpr auto kGlobalTable = program::keyword_table(
    program::input_suffix_keyword(),
    program::bad_data_keyword(),
    program::word_set_keyword("PRIN", {"TIME", "CDIC", "DICT"}),
    program::case_limit_keyword(),
    program::missing_codes_keyword(
        {.both = kBoth, .md1 = kMd1Only, .md2 = kMd2Only, .none = kNone}),
    program::integer_keyword("NDEC", 1, 0));
// Sizes the slots array that read_global hands to read_parameters, so adding a keyword to the
// table resizes it without a second edit.
constexpr int32_t kGlobalEntries = kGlobalTable.entry_count();
// Indexes into the value array g of read_global, looked up by keyword at compile time. The PRIN
// words have one index each. Eight indexes are taken here and g has eight elements, so a new
// keyword value needs a larger g.
constexpr int gInfi = kGlobalTable.value("INFI"), gBadd = kGlobalTable.value("BADD"),
              gTime = kGlobalTable.value("PRIN", "TIME"),
              gCdic = kGlobalTable.value("PRIN", "CDIC"),
              gDict = kGlobalTable.value("PRIN", "DICT"), gMaxc = kGlobalTable.value("MAXC"),
              gMdva = kGlobalTable.value("MDVA"), gNdec = kGlobalTable.value("NDEC");

void print_format(int32_t number, std::initializer_list<FormatValue> items = {}) {
    PRTLIN(TextView(format_message(number, items)));
}

// Prints message numbers as one block of severity 2; messages that carry values need their own
// EBEGIN and EEND pair.
void error_block(std::initializer_list<int32_t> numbers) {
    EBEGIN(2);
    for (int32_t n : numbers) print_format(n);
    EEND();
}

// Returns 0 when the options are usable, 2 when there is nothing to go on with, and -1 when only
// NDEC is out of range. The -1 lets TABPAR read the filters and requests before it gives up.
int32_t read_global(TablesState& s) {
    print_format(msg::kTabParameters);
    SPACE(1);
    std::array<int32_t, kGlobalEntries> slots{};
    std::array<int32_t, 8> g{};
    std::array<char, 4> strings{};
    const int32_t result = program::read_parameters(kGlobalTable.words(), slots, g, strings);
    if (result == 1) return 2;
    if (result == 2) {
        error_block({msg::kTabNoParameters});
        return 2;
    }
    // Without INFI the suffix is IN; otherwise it is the four characters read into strings.
    s.suffix.ref().assign(g[gInfi] > 0 ? TextView(strings.data(), 4)
                                       : TextView(std::string_view("IN")));
    s.case_limit = g[gMaxc];
    s.missing = g[gMdva];
    s.bad_data = g[gBadd];
    s.recode_decimals = g[gNdec];
    s.time_flag = g[gTime] != 0;
    // DICT wins when both words are given: 1 for DICT, 2 for CDIC alone, 0 for neither.
    s.dictionary_print = g[gDict] != 0 ? 1 : g[gCdic] != 0 ? 2 : 0;
    // NDEC must lie in 0 to kMaxDecimals, both ends allowed. A bad value is reported at once but
    // the options are still echoed, only without the decimals line.
    const bool decimals_valid = s.recode_decimals >= 0 && s.recode_decimals <= kMaxDecimals;
    if (!decimals_valid) error_block({msg::kTabBadDecimals});
    print_message_line(msg::kTabOptions);
    OPTRUN(s.dictionary_print, 0, s.case_limit, 0, 0);
    OPTBAD(s.bad_data);
    OPTMDV(s.missing, TextView(std::string_view("3120")));
    if (decimals_valid) print_format(msg::kTabDecimals, {s.recode_decimals});
    SPACE(1);
    print_message_line(msg::kTabRequests);
    SPACE(1);
    return decimals_valid ? 0 : -1;
}

// The labelled filter named name (the last of that name), 0 when none.
int16_t filter_index(const TablesState& s, const FixedText<8>& name) {
    // The result is a one-based position, which leaves 0 free for not found. The scan does not
    // stop at a match, so a later filter of the same name replaces an earlier one.
    int16_t found = 0;
    for (std::size_t k = 0; k < s.filters.size(); ++k)
        if (s.filters[k].name.str() == name.str()) found = int16_t(k + 1);
    return found;
}

bool blank(const FixedText<8>& t) { return t.view().trimmed_size() == 0; }

}  // namespace

void find_filters(TablesState& s, TableRequest& r, Workspace& W) {
    // With neither name given, the request's filter fields are left as they came.
    if (blank(r.filter_name) && blank(r.repeat_name)) return;
    if (s.filters.empty()) {
        EBEGIN(2);
        print_format(msg::kTabNoLabelledFilters);
        EEND();
        return;
    }
    // A name that matches no filter gives 0 here, without a message from this function.
    r.filter_idx = filter_index(s, r.filter_name);
    const int16_t repeat = filter_index(s, r.repeat_name);
    r.repeat_idx = 0;
    if (repeat == 0) return;
    const unsigned char* compiled =
        W.bytes(s.filters[std::size_t(repeat - 1)].location, kFilterBytes);
    // The record carries its own copy of the compiled REPE filter, taken before
    // list_filter_variables passes the workspace bytes to VARLST.
    std::copy_n(compiled, kFilterBytes, r.repeat_filter.begin());
    FltcomRecord f;
    f.bytes = r.repeat_filter;
    // The REPE filter's variable is that of its first term. Looking it up also enters it in the
    // variable list when it is not there yet.
    r.repeat_idx = int16_t(list_index(s, f.variable(1)));
}

namespace {

// One table of the request on row and col (variable numbers, 0 none), appended to ISR03.
void make_table(TablesState& s, TableRequest r, int32_t row, int32_t col, int16_t table_no,
                Workspace& W) {
    // The request r is a by-value copy, so the changes below for one table do not reach the next
    // table made from the same statement.
    r.table_no = table_no;
    r.ndec = s.recode_decimals;
    // Only a single request can get here with equal variables, since read_requests sends equal
    // pairs of a list request to left_out_pair. The table is still made, as a one-variable table;
    // the message has severity 2 if statistics were asked for and 1 if not.
    if (row != 0 && row == col) {
        // A variable against itself is tabulated once; a statistic of the pair is not made.
        const bool statistics = r.any_statistic();
        EBEGIN(statistics ? 2 : 1);
        const std::string id = program::variable_identifier(row);
        print_format(statistics ? msg::kTabSameVariableStatistics : msg::kTabSameVariable,
                     {table_no, std::string_view(id)});
        EEND();
        if (statistics) s.results_left_out = true;
    }
    // A request with only a column variable becomes a row-only table. With row 0 and column 7, row
    // turns into 7, the next test finds both equal, and the column's missing-data flag and limits
    // move to the row before the column is cleared.
    if (row == 0) row = col;
    if (row == col) {
        // A variable against itself also takes the column's settings: row limits 1 to 5 and column
        // limits 1 to 9 leave a row table with limits 1 to 9.
        r.set(kMdRow, r.flag(kMdCol));
        r.row_low = r.col_low;
        r.row_high = r.col_high;
        col = 0;
        r.col_low = r.col_high = 0;
    }
    r.row_var = int16_t(row);
    r.col_var = int16_t(col);
    if (col == 0) r.set(kZero, false);
    // Positions in the variable list are one-based and 0 means no such variable. They are stored
    // in the record and later index s.variables, so entries already listed must keep their places.
    r.row_pos = list_index(s, row);
    r.col_pos = col != 0 ? list_index(s, col) : 0;
    r.mean_pos = r.mean_var != 0 ? list_index(s, r.mean_var) : 0;
    r.weight_pos = r.weight_var != 0 ? list_index(s, r.weight_var) : 0;
    // Must come before the record is encoded, because it fills the filter fields that go into the
    // bytes.
    find_filters(s, r, W);
    std::array<unsigned char, kRequestBytes> bytes{};
    encode_request(r, bytes);
    // Record keys run from 1 to table_count without gaps, and the later loops over the records
    // rely on it. The table number is a different count: with rows 3, 5 and columns 5, 7, the pair
    // 5 by 5 uses up number 3, so 5 by 7 is table 4 but has key 3.
    int32_t key = s.table_count + 1;
    ISRWRT(TextView(std::string_view("03")), key,
           TextView(reinterpret_cast<const char*>(bytes.data()), kRequestBytes), kRequestBytes);
    ++s.table_count;
}

// A pair of a list request on one variable keeps its table number but makes no table: said,
// and the step ends with 16.
void left_out_pair(TablesState& s, int16_t table_no, int32_t variable) {
    EBEGIN(2);
    const std::string id = program::variable_identifier(variable);
    print_format(msg::kTabListPairOfOneVariable, {table_no, std::string_view(id)});
    EEND();
    s.results_left_out = true;
}

// The tables a request makes of each of its variables (or pairs): one per repetition of its
// REPE filter, an item or a range of the filter's one term each.
int32_t repetitions(const TablesState& s, const TableRequest& r, Workspace& W) {
    // An unknown REPE name counts as one repetition, like no name at all.
    const int16_t repeat = blank(r.repeat_name) ? 0 : filter_index(s, r.repeat_name);
    if (repeat == 0) return 1;
    FltcomRecord f;
    std::copy_n(W.bytes(s.filters[std::size_t(repeat - 1)].location, kFilterBytes), kFilterBytes,
                f.bytes.begin());
    if (f.term_count() != 1) return 1;  // refused as it is built
    int32_t count = 0;
    // The count goes up once per pass, while a range consumes two items. For the items 1, the
    // range 3 to 7, and 9, there are four items but three repetitions.
    for (int i = 1; i <= f.item_count(1); ++i, ++count)
        if (f.kind(i) == '1') ++i;  // a range's low end: its high end is the next item
    // A filter without items still counts as one, so the product in too_many_tables cannot become
    // zero.
    return std::max(count, 1);
}

// A request makes one table per variable or pair and repetition, so its lists of up to 500
// variables each and 100 repetitions could fill the listing with millions of tables: beyond
// kMaxRequestTables it makes none, and the step ends with 16.
bool too_many_tables(TablesState& s, const RequestStatement& q, Workspace& W) {
    const auto rows = int32_t(q.rows.size()), columns = int32_t(q.columns.size());
    const int32_t repeated = repetitions(s, q.request, W);
    // An empty list counts as one, which covers single requests and the missing columns of
    // univariate ones. At the largest sizes, 500 x 500 x 100 gives 25,000,000, which fits in 32
    // bits. Pairs of a variable with itself are included in the count.
    const int32_t tables = std::max(rows, 1) * std::max(columns, 1) * repeated;
    // Exactly kMaxRequestTables is still accepted.
    if (tables <= kMaxRequestTables) return false;
    EBEGIN(2);
    print_format(msg::kTabRequestTooManyTables, {tables, rows, columns, repeated});
    EEND();
    s.results_left_out = true;
    return true;
}

// A variable a list names twice repeats its tables: said once per variable and list.
void warn_repeated(std::string_view list, const std::vector<int16_t>& variables) {
    for (std::size_t k = 0; k < variables.size(); ++k) {
        // Only the first occurrence reports. In the list 3, 5, 3 the first 3 finds itself and a
        // count of 2, so it is named; the last 3 finds position 0 instead of its own and is
        // skipped.
        const auto first = std::find(variables.begin(), variables.end(), variables[k]);
        if (std::size_t(first - variables.begin()) != k) continue;
        if (std::count(variables.begin(), variables.end(), variables[k]) < 2) continue;
        const std::string id = program::variable_identifier(variables[k]);
        EBEGIN(1);
        print_format(msg::kTabListVariableTwice, {list, std::string_view(id)});
        EEND();
    }
}

}  // namespace

// The argument is the ISR03 record key, 1 to table_count, not the table number printed in the
// listing.
TableRequest stored_request(int32_t number) {
    std::array<unsigned char, kRequestBytes> bytes{};
    int32_t key = number;
    ISRRD(TextView(std::string_view("03")), key,
          TextRef(reinterpret_cast<char*>(bytes.data()), kRequestBytes));
    return decode_request(bytes);
}

namespace {

// The request statements; false when a request failed (reported) or the run must stop.
enum class Requests { Read, Failed, Stop };

// Reads statements until TABREQ returns 2. An error sets failed but reading goes on, so that
// mistakes in later statements are reported in the same run. Stop comes only from a matrix request
// that could not be read.
Requests read_requests(TablesState& s, Workspace& W) {
    // Numbers tables across all requests, not per request.
    int16_t counter = 1;
    bool failed = false;
    s.table_count = 0;
    s.variable_count = 0;
    s.matrix_mode = false;
    for (;;) {
        RequestStatement q;
        const int32_t result = TABREQ(q);
        if (result == 2) break;
        if (result == 3 || result == 1) {
            EBEGIN(2);
            if (result == 3) print_format(msg::kTabWeightIsTableVariable);
            print_format(msg::kTabRequestError);
            EEND();
            SPACE(1);
            failed = true;
        }
        if (q.kind == RequestKind::Bivariate || q.kind == RequestKind::Univariate) {
            warn_repeated("ROWV", q.rows);
            if (q.kind == RequestKind::Bivariate) warn_repeated("COLV", q.columns);
        }
        // A refused request uses up no table numbers; the next request continues from the same
        // counter.
        if (q.kind != RequestKind::Matrix && too_many_tables(s, q, W)) continue;
        switch (q.kind) {
            case RequestKind::Bivariate:
                for (int16_t row : q.rows)
                    for (int16_t col : q.columns) {
                        // The counter moves on in both cases, so a left-out pair leaves a gap in
                        // the numbering.
                        if (row != col) make_table(s, q.request, row, col, counter, W);
                        else left_out_pair(s, counter, row);
                        ++counter;
                    }
                break;
            case RequestKind::Univariate:
                for (int16_t row : q.rows) make_table(s, q.request, row, 0, counter++, W);
                break;
            case RequestKind::Matrix: {
                s.matrix_mode = true;
                const MatrixRead read = read_matrix_request(s, q, W);
                if (read == MatrixRead::Failed) return Requests::Stop;
                break;
            }
            case RequestKind::Single:
                // After any failure no further single table is made, since the run ends once the
                // statements have been read.
                if (failed) break;
                if (q.request.row_var == 0 && q.request.col_var == 0) {
                    error_block({msg::kTabNoRowColumn, msg::kTabRequestError});
                    failed = true;
                    break;
                }
                make_table(s, q.request, q.request.row_var, q.request.col_var, counter++, W);
                break;
        }
    }
    if (failed) return Requests::Failed;
    // Matrix requests need no ISR03 record at this point, so an empty table count is an error only
    // when there were none of them.
    if (!s.matrix_mode && s.table_count < 1) {
        error_block({msg::kTabNoRequest});
        return Requests::Failed;
    }
    return Requests::Read;
}

// The labelled filters' variables enter the list last; beyond its capacity only the count grows.
bool list_filter_variables(TablesState& s, Workspace& W) {
    for (const LabelledFilter& f : s.filters) {
        // A copy in record form, for reading the term count and variables; the workspace bytes
        // stay untouched until VARLST below.
        FltcomRecord compiled;
        std::copy_n(W.bytes(f.location, kFilterBytes), kFilterBytes, compiled.bytes.begin());
        for (int t = 1; t <= compiled.term_count(); ++t) list_index(s, compiled.variable(t));
    }
    // Adds the variables that found no room, so the message gives the number the whole run needs
    // and not just the capacity.
    const int32_t named = s.variable_count + int32_t(s.unlisted.size());
    if (named > kMaxVariables) {
        EBEGIN(2);
        print_format(msg::kTabTooManyVariables, {int16_t(named)});
        EEND();
        return false;
    }
    // VARLST gets the filter's bytes in the workspace itself, not a copy, and runs only once the
    // list is known to fit.
    for (const LabelledFilter& f : s.filters)
        VARLST(std::span<unsigned char>(W.bytes(f.location, kFilterBytes), kFilterBytes),
               s.variables, s.variable_count);
    return true;
}

// Names each alphabetic variable of the list and the tables that use it; false when none is.
bool report_alphabetic(const TablesState& s, Workspace& W) {
    constexpr int32_t kAlphabetic = 1;
    bool any = false;
    for (int32_t k = 1; k <= s.variable_count; ++k) {
        if (VARTYP(s.dataset, W, k) != kAlphabetic) continue;
        // The message block opens at the first alphabetic variable and closes after the loop, so a
        // run without any prints nothing.
        if (!any) EBEGIN(2);
        any = true;
        FixedText<24> name;
        VARNAM(s.dataset, W, k, name.ref());
        const std::string id = program::variable_identifier(s.variables[std::size_t(k - 1)]);
        print_format(msg::kTabAlphabetic, {std::string_view(id), name.str()});
        for (int32_t t = 1; t <= s.table_count; ++t) {
            const TableRequest r = stored_request(t);
            // Compares list positions, and k starts at 1, so a 0 for an unused role cannot match.
            // Variables used only in filters are not compared: an alphabetic one is named without
            // tables, and still stops the run.
            if (r.row_pos == k || r.col_pos == k || r.weight_pos == k || r.mean_pos == k)
                print_format(msg::kTabAlphabeticTable, {r.table_no});
        }
    }
    if (any) EEND();
    return any;
}

// Returns 3 when the input cannot be opened, 1 when an alphabetic variable is in the list, and 0
// otherwise. The variable list must be complete before the call, because the open works from it.
int32_t open_dataset(TablesState& s, Workspace& W) {
    const int32_t dataset = program::open_real_input(
        s.suffix, s.dictionary_print, msg::kTabDictionarySection, s.variables, s.variable_count,
        s.bad_data, s.run_filter, s.record_length, W);
    if (dataset < 0) return 3;
    s.dataset = dataset;
    // Set before the alphabetic check, so the state shows an open dataset even when that check
    // ends the step.
    s.dataset_open = true;
    if (report_alphabetic(s, W)) return 1;
    // Each case holds one value per listed variable plus one per labelled filter.
    s.values_per_case = s.variable_count + int32_t(s.filters.size());
    return 0;
}

std::string_view logical(bool v, int width) {
    static constexpr std::string_view kTrue = "   T", kFalse = "   F";
    // Keeps the last width characters, so the letter is right-aligned: width 2 gives a blank and
    // T. The width must not exceed 4, or the start position wraps round and substr throws.
    return (v ? kTrue : kFalse).substr(std::size_t(4 - width));
}

void listing_heading(TablesState& s) {
    HBEGIN(2);
    FixedText<kOverprintWidth> line;
    // The 1 in the first column is the carriage control for a new page.
    line.set(1, '1');
    // The title fills columns 27 to 106, which is why 106 columns are printed.
    line.ref().sub(27, 80).assign(s.run_title.view());
    PRTLIN(line.view().sub(1, 106));
    print_format(msg::kTabListHeading1);
    print_format(msg::kTabListHeading2);
    print_format(msg::kTabListHeading3);
    HEND();
    // Counts request lines only; the heading lines are not included.
    s.line_count = 0;
}

void list_request(TablesState& s, const TableRequest& r) {
    // Named copies, so that the views passed to formatted_line refer to text that lives through
    // the call.
    const std::string filter(r.filter_name.str());
    const std::string repeat(r.repeat_name.str());
    // The values must follow the order of the format: the three percentages take A3 and 2A4, and
    // the twelve flags from kMdRow to ebms take 12A2. The widths given to logical match these
    // fields.
    PRTLIN(TextView(formatted_line("(1X,I4,3I6,I7,4I9,A12,A8,A3,2A4,1X,12A2,F7.2,'.001')",
                                   {r.table_no,
                                    r.row_var,
                                    r.col_var,
                                    r.mean_var,
                                    r.weight_var,
                                    r.row_low,
                                    r.row_high,
                                    r.col_low,
                                    r.col_high,
                                    std::string_view(filter),
                                    std::string_view(repeat),
                                    logical(r.flag(kRowPercent), 3),
                                    logical(r.flag(kColPercent), 4),
                                    logical(r.flag(kTotalPercent), 4),
                                    logical(r.flag(kMdRow), 2),
                                    logical(r.flag(kMdCol), 2),
                                    logical(r.flag(kChiFamily), 2),
                                    logical(r.flag(kTauFamily), 2),
                                    logical(r.flag(kGamma), 2),
                                    logical(r.flag(kLambdaFamily), 2),
                                    logical(r.flag(kTTest), 2),
                                    logical(r.flag(kFisher), 2),
                                    logical(r.flag(kWilcoxon), 2),
                                    logical(r.flag(kMannWhitney), 2),
                                    logical(r.flag(kSpearman), 2),
                                    logical(r.ebms, 2),
                                    s.table_number})));
    ++s.line_count;
}

// Does more than print: each record is read, listed, completed from the dictionary and stored
// again under its key. It therefore needs the open dataset, and leaving it out would leave the
// records without scales, missing codes and names.
void list_requests(TablesState& s, Workspace& W) {
    program::open_section(msg::kTabRequestSection);
    // Any value above 53 brings the heading before the first request. After that a page takes 54
    // request lines, counted from 0 to 53.
    s.line_count = 60;
    for (int32_t k = 1; k <= s.table_count; ++k) {
        TableRequest r = stored_request(k);
        // A repeated table is marked by .01, and the format adds the literal .001: table 7 is
        // listed as 7.01.001 with a REPE filter and as 7.00.001 without.
        s.table_number = r.table_no + (r.repeat_idx != 0 ? 0.01 : 0.0);
        if (s.line_count > 53) listing_heading(s);
        list_request(s, r);
        complete_request(s, r, W);
        std::array<unsigned char, kRequestBytes> bytes{};
        encode_request(r, bytes);
        int32_t key = k;
        ISRRD2(TextView(std::string_view("03")), key,
               TextView(reinterpret_cast<const char*>(bytes.data()), kRequestBytes));
    }
    SPACE(1);
    EBEGIN(1);
    print_format(msg::kTabListNote);
    EEND();
    SPACE(1);
}

}  // namespace

void complete_request(TablesState& s, TableRequest& r, Workspace& W) {
    auto scale_of = [&](int32_t pos) {
        // A negative number in the list marks a recoded variable, whose decimals come from NDEC;
        // the others take theirs from the dictionary. Two decimals give a scale of 100.
        const bool recoded = s.variables[std::size_t(pos - 1)] < 0;
        return power_of_ten(recoded ? s.recode_decimals : VARDEC(s.dataset, W, pos));
    };
    auto missing_codes = [&](int32_t pos, int32_t scale, int32_t& md1, int32_t& md2) {
        // The dictionary call returns the bit pattern of a float in an integer. The bits must be
        // reinterpreted, as a numeric conversion would give a different value.
        md1 = scaled_missing_code(std::bit_cast<float>(VARMD1(s.dataset, W, pos)), scale);
        md2 = scaled_missing_code(std::bit_cast<float>(VARMD2(s.dataset, W, pos)), scale);
    };
    auto name_of = [&](int32_t pos, FixedText<24>& name) { VARNAM(s.dataset, W, pos, name.ref()); };
    if (r.row_pos != 0) {
        r.row_scale = scale_of(r.row_pos);
        missing_codes(r.row_pos, r.row_scale, r.row_md1, r.row_md2);
        name_of(r.row_pos, r.row_name);
    }
    if (r.col_pos != 0) {
        r.col_scale = scale_of(r.col_pos);
        missing_codes(r.col_pos, r.col_scale, r.col_md1, r.col_md2);
        name_of(r.col_pos, r.col_name);
    }
    // An unweighted table keeps a scale of 1, so scaling by it changes nothing.
    r.weight_scale = 1;
    if (r.weight_pos != 0) {
        r.weight_scale = scale_of(r.weight_pos);
        missing_codes(r.weight_pos, r.weight_scale, r.weight_md1, r.weight_md2);
        name_of(r.weight_pos, r.weight_name);
    }
    if (r.mean_pos != 0) {
        name_of(r.mean_pos, r.mean_name);
        // Stored as a reciprocal, to be multiplied: two decimals give 0.01. Unlike the other
        // roles, no missing codes are stored for the mean variable here.
        r.mean_factor = float(1.0 / scale_of(r.mean_pos));
    }
}

// Returns 0 when the tables can be made, 1 for alphabetic variables, 2 when the global statement
// gives nothing to run, and 3 for the other failures.
int32_t TABPAR(TablesState& s, Workspace& W) {
    const int32_t global = read_global(s);
    if (global == 2) return 2;
    const bool decimals_failed = global < 0;
    // Filters must be read before the requests, which look up their filter and REPE names in
    // s.filters.
    if (TABFLT(s, W) != 0) return 3;
    const Requests requests = read_requests(s, W);
    if (requests != Requests::Read || decimals_failed) return 3;
    // Comes after the requests, so that table variables take the first places in the list, and
    // before the open, which needs the full list.
    if (!list_filter_variables(s, W)) return 3;
    if (const int32_t opened = open_dataset(s, W); opened != 0) return opened;
    if (s.table_count > 0) list_requests(s, W);
    // Waits until the dataset is open and the variable list is final; a run may have both table
    // and matrix requests.
    if (s.matrix_mode) convert_matrix_requests(s, W);
    s.page_number = 0;
    return 0;
}

}  // namespace korva::tables
