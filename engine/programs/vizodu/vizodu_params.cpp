// SRCPAR: VIZODU's keyword tables, the reading and checking of the parameter, predictor and
// split statements into the run (SVARS, SPRED, SCODES, the split file on unit 7), the
// parameter listing, and the open of the input dataset with its variable checks.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "engine/cases/input_dataset.h"
#include "engine/core/keyword_reader.h"
#include "engine/core/listing_markup.h"
#include "engine/core/message_lines.h"
#include "engine/core/message_numbers.h"
#include "engine/core/option_lines.h"
#include "engine/core/print_fields.h"
#include "engine/core/print_service.h"
#include "engine/core/text_edit.h"
#include "engine/data/dictionary_access.h"
#include "engine/data/filter_statements.h"
#include "engine/data/record_sort.h"
#include "engine/files/little_endian.h"
#include "engine/programs/common/common_keywords.h"
#include "engine/programs/common/keyword_table_builder.h"
#include "engine/programs/common/program_frame.h"
#include "engine/programs/common/statement_values.h"
#include "engine/programs/vizodu/vizodu_split_file.h"
#include "engine/programs/vizodu/vizodu_state.h"

namespace korva::vizodu {

namespace {

// RDPARM fills one slot per entry in this order. CODE has to stay last, because the number of
// entries is taken from its entry number, and a keyword added after it would fall outside the
// slots handed to RDPARM.
constexpr auto kTable = program::keyword_table(
    program::weight_keyword(),
    program::word_set_keyword("PRIN", {"DICT", "CDIC", "TRAC", "FULL", "FIRS", "FINA", "TABL",
        "TREE", "OUTL"}),
    program::bad_data_keyword(),
    program::integer_keyword("DEPV", kMaxDependents, 0),
    program::integer_keyword("COVA", 1, 0),
    program::case_limit_keyword(-9999999),
    program::real_keyword("SYMM", 1, 0.0f),
    program::input_suffix_keyword(),
    program::output_suffix_keyword(),
    program::integer_keyword("IDVA", 1, 0),
    program::integer_keyword("MAXP", 1, 25),
    program::real_keyword("OUTD", 1, 5.0f),
    program::choice_keyword("ANAL", {{"MEAN", 1}, {"REGR", 2}, {"", 3}, {"", 4}, {"CHI", 5}}),
    program::real_keyword("EXPL", 1, 0.8f),
    program::integer_keyword("MINC", 1, 25),
    program::choice_keyword("WRIT", {{"", 0}, {"RESI", 1}, {"CALC", 2}, {"BOTH", 3}}),
    program::integer_keyword("CODE", kListCodes, kEndOfCodes));
// The numbers are looked up by keyword, so entries may be reordered as long as CODE keeps the last
// place; its number, 17, also sizes slot17.
constexpr int32_t eWeig = kTable.entry_number("WEIG"), ePrin = kTable.entry_number("PRIN"),
                  eBadd = kTable.entry_number("BADD"), eDepv = kTable.entry_number("DEPV"),
                  eCova = kTable.entry_number("COVA"), eMaxc = kTable.entry_number("MAXC"),
                  eSymm = kTable.entry_number("SYMM"), eInfi = kTable.entry_number("INFI"),
                  eOutf = kTable.entry_number("OUTF"), eIdva = kTable.entry_number("IDVA"),
                  eMaxp = kTable.entry_number("MAXP"), eOutd = kTable.entry_number("OUTD"),
                  eAnal = kTable.entry_number("ANAL"), eExpl = kTable.entry_number("EXPL"),
                  eMinc = kTable.entry_number("MINC"), eWrit = kTable.entry_number("WRIT"),
                  eCode = kTable.entry_number("CODE"), kEntries = eCode;

// Index of each word inside the PRIN set. The order must match the word list in kTable, since
// read_main uses these values as subscripts of its print flags.
enum PrintWord : int32_t { pDict, pCdic, pTrac, pFull, pFirs, pFina, pTabl, pTree, pOutl };

// The predictor statement; its first three entries alone are the split statement.
constexpr auto kPredictorTable = program::keyword_table(
    program::integer_keyword("GNUM", 1, 0),
    program::integer_keyword("VAR", 1, 0),
    program::integer_keyword("CODE", kListCodes, kEndOfCodes),
    program::choice_keyword("TYPE", {{"M", kMonotonic}, {"F", kFree}, {"S", kSelect}}),
    program::integer_keyword("RANK", 1, 1),
    program::integer_keyword("VARS", kMaxVarsList, 0));
// VARS has to remain the last entry because its number gives the table size, 6.
constexpr int32_t qGnum = kPredictorTable.entry_number("GNUM"),
                  qVar = kPredictorTable.entry_number("VAR"),
                  qCode = kPredictorTable.entry_number("CODE"),
                  qType = kPredictorTable.entry_number("TYPE"),
                  qRank = kPredictorTable.entry_number("RANK"),
                  qVars = kPredictorTable.entry_number("VARS"), kPredictorEntries = qVars;

// Moving GNUM, VAR or CODE out of the first three places of kPredictorTable would break split
// statements, which are read with this shortened count.
constexpr int32_t kSplitEntries = 3;
constexpr int32_t kValueWords = 256;
// Room for two four-character suffixes: INFI at character 0 and OUTF at character 4, the offsets
// read_main uses.
constexpr int32_t kStringChars = 8;

// Columns of the dependent, covariate, weight and identifier lines.
constexpr size_t kLabelChars = 50;
constexpr int32_t kIdentifierColumns = 6;
// The category codes are printed 78 at a time while more than 80 remain.
constexpr size_t kCategoryLine = 80;
constexpr size_t kCategoryPiece = 78;

// Prefixes of the errors printed with a code.
constexpr std::string_view kPrefixCovariate = "0***E* SRC105 --- ";
constexpr std::string_view kPrefixOneDependent = "0***E* SRC107 --- ";
constexpr std::string_view kPrefixSplitVar = "0***E* SRC122 --- ";
constexpr std::string_view kPrefixSplitCode = "0***E* SRC123 --- ";
constexpr std::string_view kPrefixAlphabetic = "0***E* SRC126 --- ";
constexpr std::string_view kPrefixNoParameters = "0***E* SRC117 --- ";
constexpr std::string_view kPrefixSingleCode = "0***E* SRC118 --- ";

// Codes given by CODE must fit a signed 16-bit half-word; both the category list and the predictor
// lists are held to this range.
constexpr int32_t kShortLow = -32768, kShortHigh = 32767;

// The areas RDPARM fills for one statement of the main or the predictor table.
struct StatementArea {
    // One slot per entry: slot6 serves the predictor and split statements, slot17 the main
    // statement. read_statement chooses between them by the number of entries.
    std::array<int32_t, kPredictorEntries> slot6{};
    std::array<int32_t, kEntries> slot17{};
    std::array<int32_t, kValueWords> values{};
    std::array<char, kStringChars> strings{};
};

// A statement's areas, read through the values reader every program shares; read_statement
// points the reader at the slots of the table it read. Not copied: the reader refers to the
// areas.
struct Statement : StatementArea, program::StatementValues {
    // The reader starts on empty spans and can deliver values once read_statement has pointed it
    // at the areas of this object.
    Statement() : program::StatementValues({}, {}) {}
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
};

// Passes on RDPARM's result: callers take 1 as failure, 2 as no further statement, and anything
// else as a statement ready to be read through st.
int32_t read_statement(Statement& st, KeywordTable table, int32_t entries) {
    PARUNT(1, kResultsUnit);
    PRMRST();
    // A count equal to kEntries selects the main slots. Otherwise slot6 is cut to the count, so a
    // split statement gets three slots and TYPE, RANK and VARS are left out of its view.
    std::span<int32_t> slots = entries == kEntries ? std::span<int32_t>(st.slot17)
                                                   : std::span<int32_t>(st.slot6).first(size_t(entries));
    // The cast assigns the reader base alone. Statement itself cannot be assigned, and the areas
    // stay where they are, so the new spans refer to this object's own storage.
    static_cast<program::StatementValues&>(st) =
        program::StatementValues(slots, st.values, st.strings);
    return RDPARM(table, slots, entries, 0, st.values, st.strings);
}

bool contains(std::span<const int32_t> list, int32_t v) {
    return std::find(list.begin(), list.end(), v) != list.end();
}

bool short_codes(std::span<const int32_t> codes) {
    return std::all_of(codes.begin(), codes.end(),
                       [](int32_t c) { return c >= kShortLow && c <= kShortHigh; });
}

// Prints the error with the keyword and the refused value and returns fail_phase's result, which
// read_main passes on; code_list drops it and answers false instead.
int32_t out_of_range(std::string_view keyword, int32_t value) {
    return program::fail_phase(program::Printing::Paged, msg::kVizValueOutOfRange,
                               {keyword, value});
}

// The codes of a CODE list: none given 0..9; a single value c the codes 0..c-1; else the values
// listed. A count outside 1..32 or a code outside 16 bits is refused (result false).
bool code_list(const Statement& st, int32_t entry, std::vector<int32_t>& codes) {
    const std::vector<int32_t> given = st.leading(entry, kListCodes, kEndOfCodes);
    codes.clear();
    // A lone number is a count and not a code: CODE=3 gives 0, 1, 2. It follows that a predictor
    // cannot be given one literal code this way.
    if (given.size() == 1) {
        const int32_t c = given[0];
        if (c < 1 || c > kListCodes) {
            out_of_range("CODE", c);
            return false;
        }
        for (int32_t k = 0; k < c; ++k) codes.push_back(k);
        return true;
    }
    if (given.empty()) {
        for (int32_t k = 0; k < kDefaultCodes; ++k) codes.push_back(k);
        return true;
    }
    // Two or more values are taken literally and in the order given. All are checked before codes
    // is filled, so a refused list leaves it empty.
    for (const int32_t c : given) {
        if (c < kShortLow || c > kShortHigh) {
            out_of_range("CODE", c);
            return false;
        }
    }
    codes = given;
    return true;
}

// Fills the run from the main statement. Variables go into s.vars in the order dependents, weight,
// covariate, identifier; add_predictors appends the predictors later. The positions kept in iweig,
// icova and iidva count from 1, and this order must not change once they are set. A nonzero result
// ends SRCPAR.
int32_t read_main(Run& s, const Statement& st) {
    s.input_suffix.ref().assign(TextView(st.text_or(eInfi, 0, 4, "IN  ")));
    s.output_suffix.ref().assign(TextView(st.text_or(eOutf, 4, 4, "OUT ")));
    const bool print[9] = {st.value(ePrin, 0) != 0, st.value(ePrin, 1) != 0, st.value(ePrin, 2) != 0,
                           st.value(ePrin, 3) != 0, st.value(ePrin, 4) != 0, st.value(ePrin, 5) != 0,
                           st.value(ePrin, 6) != 0, st.value(ePrin, 7) != 0, st.value(ePrin, 8) != 0};
    // CDIC outranks DICT when both words are given.
    s.dictionary_listing = print[pCdic] ? 2 : print[pDict] ? 1 : 0;
    s.max_cases = st.value(eMaxc);
    s.bad_data = st.value(eBadd);
    s.outd = st.real(eOutd);
    s.symm_percent = st.real(eSymm);
    s.expl_percent = st.real(eExpl);

    // Dependent variables.
    const std::vector<int32_t> deps = st.leading(eDepv, kMaxDependents, 0);
    if (deps.empty()) return program::fail_phase(program::Printing::Paged, msg::kVizNoDependent);
    s.vars = deps;
    s.ndep = int32_t(deps.size());
    // Cell 0 is a filler so that codes are addressed from 1. From here on codes.size() is ncode +
    // 1, and each place that adds codes must raise ncode by the same amount.
    s.codes.assign(1, 0);
    s.ncat = 0;
    // With one dependent, CODE lists its categories. They occupy cells 1..ncat, and OUTD is
    // cleared, so OUTL gives no outlier distance for a categorical dependent.
    if (s.ndep == 1) {
        const std::vector<int32_t> cats = st.leading(eCode, kListCodes, kEndOfCodes);
        if (cats.size() == 1) return fail_prefixed(kPrefixSingleCode, msg::kVizSingleCategory);
        if (cats.size() >= 2) {
            if (!short_codes(cats)) {
                for (const int32_t c : cats)
                    if (c < kShortLow || c > kShortHigh) return out_of_range("CODE", c);
            }
            s.codes.insert(s.codes.end(), cats.begin(), cats.end());
            s.ncat = int32_t(cats.size());
            s.outd = 0;
        }
    } else {
        // Each dependent is compared with those before it, which is enough to find any repeat.
        for (size_t i = 1; i < deps.size(); ++i)
            if (contains(std::span(deps).first(i), deps[i]))
                return program::fail_phase(program::Printing::Paged, msg::kVizVariableTwice, {deps[i]});
        // With several dependents the variable numbers themselves fill the category cells, one
        // category per dependent. CODE is not consulted here.
        s.ncat = s.ndep;
        s.codes.insert(s.codes.end(), deps.begin(), deps.end());
    }
    // Predictor codes are appended after the categories, so ncode starts at ncat.
    s.ncode = s.ncat;

    // Weight, covariate, identifier.
    const int32_t weight = st.value(eWeig);
    if (weight != 0) {
        if (contains(std::span(s.vars).first(size_t(s.ndep)), weight))
            return program::fail_phase(program::Printing::Paged, msg::kVizVariableTwice, {weight});
        s.vars.push_back(weight);
        // nvar() is read after the push, so it is the 1-based position of the weight; the
        // covariate and identifier positions are taken the same way.
        s.iweig = s.nvar();
    }
    const int32_t covariate = st.value(eCova);
    if (covariate != 0) {
        // Searches the whole list so far, so the covariate may equal neither a dependent nor the
        // weight.
        if (contains(s.vars, covariate))
            return program::fail_phase(program::Printing::Paged, msg::kVizVariableTwice, {covariate});
        s.vars.push_back(covariate);
        s.icova = s.nvar();
    }
    const int32_t id = st.value(eIdva);
    if (id != 0) {
        // No repeat test is made here, so the identifier may also be a variable already listed.
        // Predictors, which come later, are tested against it.
        s.vars.push_back(id);
        s.iidva = s.nvar();
    }

    s.trace = print[pFull] ? 2 : print[pTrac] ? 1 : 0;
    // FIRS counts 1 and FINA counts 2, so both give 3; TABL gives 4 whatever else is set.
    // print_parameters takes the sum apart again.
    s.tables = print[pTabl] ? 4 : (print[pFirs] ? 1 : 0) + (print[pFina] ? 2 : 0);
    s.tree = print[pTree] ? 1 : 0;
    // Without OUTL the distance is zero, which later code reads as no outlier listing.
    s.outlier_distance = print[pOutl] ? s.outd : 0.0;
    if (print[pOutl] && id == 0)
        return program::fail_phase(program::Printing::Paged, msg::kVizNeedsIdentifier);

    const int32_t anal = st.value(eAnal);
    // The number 5 from the ANAL table is turned into kChi; other choices are stored as they
    // stand.
    s.analysis = anal == 5 ? kChi : anal;
    if (s.analysis != kRegr && covariate != 0) {
        // This one line is printed without an error block.
        print_prefixed(kPrefixCovariate, msg::kVizCovariateNotUsed);
        return 1;
    }
    if (s.analysis == kRegr && covariate == 0)
        return program::fail_phase(program::Printing::Paged, msg::kVizRegrNoCovariate);
    // ncat is still zero here only for one dependent without CODE. It then gets categories 0 to
    // kDefaultCodes - 1, and the outlier distance is cleared because the earlier clearing was tied
    // to a given CODE list.
    if (s.analysis == kChi && s.ncat == 0) {
        s.ncat = s.ncode = kDefaultCodes;
        for (int32_t k = 0; k < kDefaultCodes; ++k) s.codes.push_back(k);
        s.outlier_distance = 0;
    }
    // A nonzero ncat means several dependents or a CODE list, and both are refused unless the
    // analysis is CHI.
    if (s.analysis != kChi && s.ncat > 0) return fail_prefixed(kPrefixOneDependent, msg::kVizOneDependentOnly);

    s.min_cases = st.value(eMinc);
    // The division is done in single precision and then widened, whereas symmetry below is divided
    // in double. Changing the type here would shift the threshold slightly. The default EXPL of
    // 0.8 percent becomes about 0.008.
    s.explained = double(float(s.expl_percent / 100.0f));
    if (s.min_cases < 2)
        return program::fail_phase(program::Printing::Paged, msg::kVizMincTooSmall);
    s.write = st.value(eWrit);
    // Widened before doubling so that a large MINC cannot overflow; the default 25 gives 50.
    s.min_cases2 = 2 * int64_t(s.min_cases);
    s.symmetry = double(s.symm_percent) / 100.0;
    s.max_splits = st.value(eMaxp);
    // The split table and the groups are sized by MAXP, and the first split is always made.
    if (s.max_splits < 1) return out_of_range("MAXP", s.max_splits);

    // Number of output values per case: one per category for CHI with a single dependent,
    // otherwise one per dependent. CHI on one dependent with codes 1, 2, 3 gives 3. It stays 0
    // when WRIT asks for nothing.
    s.nout = 0;
    if (s.write != 0) {
        if (id == 0) return program::fail_phase(program::Printing::Paged, msg::kVizNeedsIdentifier);
        s.nout = (s.analysis == kChi && s.ndep == 1) ? s.ncat : s.ndep;
    }
    return 0;
}

// One predictor statement's predictors and codes.
int32_t add_predictors(Run& s, const Statement& st) {
    const std::vector<int32_t> vars = st.leading(qVars, kMaxVarsList, 0);
    if (vars.empty()) return program::fail_phase(program::Printing::Paged, msg::kVizNoVars);
    // The limit applies to the predictors of all statements together, so it is tested before any
    // variable of this one is added.
    if (s.npred() + int32_t(vars.size()) > kMaxPredictors)
        return program::fail_phase(program::Printing::Paged, msg::kVizTooManyPredictors);
    // VAR belongs to split statements; here the variables come from VARS.
    if (st.value(qVar) != 0)
        return program::fail_phase(program::Printing::Paged, msg::kVizVarInPredictor);
    std::vector<int32_t> codes;
    if (!code_list(st, qCode, codes)) return 1;
    const int32_t n = int32_t(codes.size());
    // Ranks outside 0..9 are pulled to the nearer end without a message. The small range also
    // keeps a rank in one byte, which the character key in sort_predictors relies on.
    const int32_t rank = std::clamp(st.value(qRank), 0, 9);
    for (const int32_t v : vars) {
        // Each accepted variable is already in s.vars when the next is tested, so a repeat inside
        // the same VARS list is caught as well.
        if (contains(s.vars, v))
            return program::fail_phase(program::Printing::Paged, msg::kVizVariableTwice, {v});
        // Checked before the codes are copied: the table holds 400 cells.
        if (s.ncode + n >= kCodeCapacity)
            return program::fail_phase(program::Printing::Paged, msg::kVizTooManyCodes);
        s.vars.push_back(v);
        Predictor p;
        p.rank = rank;
        p.position = s.nvar();
        // The codes of this predictor will lie in cells offset + 1 to offset + count. With no
        // categories and CODE=3, the first predictor has offset 0 and cells 1..3, the second
        // offset 3 and cells 4..6.
        p.offset = s.ncode;
        p.count = n;
        p.type = st.value(qType);
        s.predictors.push_back(p);
        // Each predictor gets its own copy of the list, even when one statement names several
        // variables, so the total grows by n for each of them.
        s.ncode += n;
        s.codes.insert(s.codes.end(), codes.begin(), codes.end());
    }
    return 0;
}

// SPRED into ascending order of rank, then of position, by the 4-byte character key of the
// records' first two half-words.
void sort_predictors(Run& s) {
    // Six half-words per record; store and load below must use the same field order, with rank and
    // position first because they form the key.
    constexpr int kRecord = 12;
    const int n = s.npred();
    std::vector<std::byte> records(size_t(n) * kRecord);
    for (int i = 0; i < n; ++i) {
        const Predictor& p = s.predictors[size_t(i)];
        std::byte* r = records.data() + size_t(i) * kRecord;
        const int16_t fields[6] = {int16_t(p.rank), int16_t(p.position), int16_t(p.offset),
                                   int16_t(p.count), int16_t(p.type), int16_t(p.half)};
        for (int f = 0; f < 6; ++f) store_i16(r + 2 * f, fields[f]);
    }
    // The key is 4 bytes long and starts at byte 1 of each 12-byte record.
    IDSORT(records, n, 4, 1, kRecord, kSortKeyText, {}, 0);
    // Only the predictor entries change places. Position and offset travel with each record, so
    // s.vars and s.codes need no reordering.
    for (int i = 0; i < n; ++i) {
        const std::byte* r = records.data() + size_t(i) * kRecord;
        Predictor& p = s.predictors[size_t(i)];
        p.rank = load_i16(r);
        p.position = load_i16(r + 2);
        p.offset = load_i16(r + 4);
        p.count = load_i16(r + 6);
        p.type = load_i16(r + 8);
        p.half = load_i16(r + 10);
    }
}

// Split statements from the one that ended the predictor statements.
int32_t read_splits(Run& s, Statement& st) {
    // Groups not yet split. Group 1 is the whole sample, and ngpre is the highest group number
    // given out so far.
    std::vector<int32_t> open = {1};
    s.ngpre = 1;
    for (;;) {
        const int32_t g = st.value(qGnum);
        if (g < 1) return program::fail_phase(program::Printing::Paged, msg::kVizGroupBelowOne);
        const auto at = std::find(open.begin(), open.end(), g);
        if (g > s.ngpre || at == open.end())
            return program::fail_phase(program::Printing::Paged, msg::kVizGroupNotOpen);
        // The split group leaves the list and its two parts enter it. Splitting 1 opens 2 and 3;
        // splitting 2 next opens 4 and 5 and leaves 3 open. Naming 1 again is then refused.
        open.erase(at);
        open.push_back(s.ngpre + 1);
        open.push_back(s.ngpre + 2);
        SplitRecord r;
        r.group = g;
        r.first = s.ngpre + 1;
        r.second = s.ngpre + 2;
        s.ngpre += 2;

        const int32_t var = st.value(qVar);
        if (var == 0) return fail_prefixed(kPrefixSplitVar, msg::kVizSplitNoVar);
        // k is the 1-based place of the variable among the sorted predictors, and 0 means not
        // found. It goes into the split record, so the order of s.predictors must not change
        // afterwards.
        int32_t k = 0;
        for (int32_t i = 1; i <= s.npred() && k == 0; ++i)
            if (s.vars[size_t(s.predictors[size_t(i - 1)].position - 1)] == var) k = i;
        if (k == 0)
            return program::fail_phase(program::Printing::Paged, msg::kVizSplitVarNotPredictor);
        const Predictor& p = s.predictors[size_t(k - 1)];
        // Unlike in a predictor statement, a single value here is the code itself: CODE=2 sends
        // code 2 alone to the first new group.
        const std::vector<int32_t> listed = st.leading(qCode, kListCodes, kEndOfCodes);
        if (listed.empty()) return fail_prefixed(kPrefixSplitCode, msg::kVizSplitNoCode);
        std::vector<int32_t> first;
        for (const int32_t c : listed) {
            // Cells of s.codes are recorded instead of code values. The search stays within this
            // predictor's own cells, since other predictors may use the same values.
            int32_t index = 0;
            for (int32_t j = 1; j <= p.count && index == 0; ++j)
                if (s.codes[size_t(p.offset + j)] == c) index = p.offset + j;
            if (index == 0)
                return program::fail_phase(program::Printing::Paged, msg::kVizSplitCodeUnknown);
            // A code listed twice goes to the first new group once.
            if (!contains(first, index)) first.push_back(index);
        }
        r.predictor = k;
        // The first m entries of r.codes go to the first new group and the rest, up to n, to the
        // second. With offset 3 and codes 0, 1, 2, listing 2 and 0 gives m = 2, n = 3 and cells 6,
        // 4, 5.
        r.m = int32_t(first.size());
        r.n = p.count;
        int32_t at_code = 0;
        for (const int32_t index : first) r.codes[size_t(at_code++)] = index;
        for (int32_t j = 1; j <= p.count; ++j)
            if (!contains(first, p.offset + j)) r.codes[size_t(at_code++)] = p.offset + j;
        write_split_statement(r);

        // Reading ends here once the group limit is reached, without asking for another statement.
        if (s.ngpre >= kMaxGroupsDefined) return 0;
        // The caller's statement object is reused, so g, var and the codes must be taken from it
        // before this call, as they are above.
        const int32_t result = read_statement(st, kPredictorTable.words(), kSplitEntries);
        if (result == 1) return 1;
        if (result == 2) return 0;
    }
}

std::string variable_line(int32_t label, int32_t variable) {
    std::string text = message_text(label);
    // Cuts a long label but does not pad a short one, so the variable number follows directly
    // after the text.
    text.resize(std::min(text.size(), kLabelChars));
    FixedText<kIdentifierColumns> id;
    VARID(variable, id.ref(), kIdentifierColumns, 2, 1);
    return "0" + text + std::string(id.str());
}

// Called for a single dependent with categories; cells 1..ncat are read, skipping the filler in
// cell 0.
void print_categories(const Run& s) {
    program::show(program::Printing::Layout, msg::kVizCategories);
    std::string codes;
    for (int32_t k = 1; k <= s.ncat; ++k) {
        char field[16];
        std::snprintf(field, sizeof field, " %9d", s.codes[size_t(k)]);
        codes += field;
    }
    // Each code was set in a wide field; SQZRUN squeezes the runs of blanks and returns the new
    // length, which the string must then be cut to.
    const int n = SQZRUN(TextRef(codes), int(codes.size()), ' ');
    codes.resize(size_t(n));
    size_t from = 0;
    // The last line may hold up to 80 characters. A text of 170 is printed as 78, 78 and 14.
    while (codes.size() - from > kCategoryLine) {
        PRTLIN(" " + codes.substr(from, kCategoryPiece));
        from += kCategoryPiece;
    }
    PRTLIN(" " + codes.substr(from));
}

// Lists the settings as read_main resolved them, not as typed, so defaults and cleared values show
// up here.
void print_parameters(const Run& s) {
    print_message_line(msg::kVizParameters);
    OPTRUN(s.dictionary_listing, 0, s.max_cases, 0, 0);
    OPTBAD(s.bad_data);
    const int32_t kind = s.analysis == kMean ? msg::kVizAnalysisMean
                         : s.analysis == kChi ? msg::kVizAnalysisChi
                                              : msg::kVizAnalysisRegr;
    PRTLIN(message_text(msg::kVizAnalysisLabel) + " " + message_text(kind));
    if (s.ndep == 1) {
        PRTLIN(variable_line(msg::kVizDependentLabel, s.vars[0]));
        if (s.analysis == kChi && s.ncat > 0) print_categories(s);
    } else {
        print_message_line(msg::kVizDependentsLabel);
        const std::vector<int16_t> list(s.vars.begin(), s.vars.begin() + s.ndep);
        PRTVLS(list, 1, s.ndep);
    }
    // A position of 0 means the variable was not given; otherwise 1 is subtracted to index s.vars.
    if (s.icova != 0) PRTLIN(variable_line(msg::kVizCovariateLabel, s.vars[size_t(s.icova - 1)]));
    if (s.iweig != 0) PRTLIN(variable_line(msg::kVizWeightLabel, s.vars[size_t(s.iweig - 1)]));
    if (s.iidva != 0) PRTLIN(variable_line(msg::kVizIdentifierLabel, s.vars[size_t(s.iidva - 1)]));
    // ngpre is set by read_splits, so a nonzero value shows that split statements were read.
    if (s.ngpre != 0) print_message_line(msg::kVizSplitStatements);
    program::show(program::Printing::Layout, msg::kVizMinCases, {s.min_cases});
    program::show(program::Printing::Layout, msg::kVizMaxSplits, {s.max_splits});
    program::show(program::Printing::Layout, msg::kVizSymmetry,
                  {int32_t(std::lround(s.symm_percent))});
    program::show(program::Printing::Layout, msg::kVizExplained, {s.expl_percent});
    const int32_t outd = int32_t(std::lround(s.outlier_distance));
    if (s.outlier_distance != 0)
        program::show(program::Printing::Layout, msg::kVizOutlierDistance, {outd});
    if (outd + 2 * s.trace + s.tables + s.tree + s.write != 0) {
        print_message_line(msg::kVizPrintOptions);
        if (s.trace == 1) print_message_line(msg::kVizPrintTrace);
        if (s.trace == 2) print_message_line(msg::kVizPrintFullTrace);
        if (s.tables == 4) {
            print_message_line(msg::kVizPrintAllTables);
        } else {
            // An odd value includes the first table and 2 or more the final ones, so 3 prints both
            // lines.
            if (s.tables % 2 == 1) print_message_line(msg::kVizPrintFirstTable);
            if (s.tables >= 2) print_message_line(msg::kVizPrintFinalTables);
        }
        if (s.tree != 0) print_message_line(msg::kVizPrintTree);
        if (s.outlier_distance != 0) print_message_line(msg::kVizPrintOutliers);
        // The order follows the WRIT values 1, 2 and 3.
        constexpr int32_t kWrite[] = {msg::kVizWriteResiduals, msg::kVizWriteCalculated,
                                      msg::kVizWriteBoth};
        if (s.write >= 1 && s.write <= 3) print_message_line(kWrite[s.write - 1]);
    }
    SPACE(1);
}

// Needs the final analysis, ncat, predictor count and npcode, so it runs after all statements are
// read. A MEAN run with 10 predictors and an identifier has a record length of 20 + 16 + 4 = 40.
void set_record_sizes(Run& s) {
    const int32_t half_words = 2 * s.npred();
    s.reclen = s.analysis == kMean   ? half_words + 16
               : s.analysis == kRegr ? half_words + 28
                                     : half_words + 4 * s.ndep + 4;
    if (s.iidva != 0) s.reclen += 4;
    s.nstat1 = s.analysis == kMean ? 5 : s.analysis == kRegr ? 11 : s.ncat + 2;
    s.nstat2 = s.analysis == kMean ? 6 : s.analysis == kRegr ? 11 : s.ncat + 4;
    // The product is formed in 64 bits. For MEAN with 30 predictor codes it is 31 * 5 = 155, and
    // idxblk is 620.
    s.statsz = int64_t(s.npcode + 1) * s.nstat1;
    s.idxblk = 4 * s.statsz;
}

// Opens the input dataset for SVARS and checks its variables: 0, 1 failed, 2 MAXC=0.
int32_t open_dataset(Run& s, Workspace& W) {
    if (s.dictionary_listing != 0) program::open_section(msg::kVizDictionarySection);
    // The order of s.vars is kept, so position k in the dictionary calls below is s.vars[k - 1].
    std::vector<int16_t> list(s.vars.begin(), s.vars.end());
    int32_t dataset = dataset_suffix(s.input_suffix);
    int32_t length = s.nvar() * 8;
    int32_t nv = s.nvar();
    int32_t bad = s.bad_data;
    int32_t recode = 0;
    OPNDIC(dataset, TextView(std::string_view("111011")), s.dictionary_listing, length, nv, list, 'F', bad, 0, s.filter, recode, W);
    if (dataset <= 0) return 1;
    s.dataset = dataset;
    // Must be cleared again wherever the dataset is closed, as both early returns below do.
    s.dataset_open = true;
    for (int32_t k = 1; k <= s.nvar(); ++k) {
        // The identifier may be alphabetic, so its type and width are noted; any other variable of
        // type 1 ends the run.
        if (k == s.iidva) {
            s.id_type = VARTYP(dataset, W, k);
            s.id_width = VARWID(dataset, W, k);
        } else if (VARTYP(dataset, W, k) == 1) {
            int32_t reclen = 0;
            SETDIC(dataset, reclen, W);
            fail_prefixed(kPrefixAlphabetic, msg::kVizAlphabetic);
            CLSDS(dataset, 1, W);
            s.dataset_open = false;
            return 1;
        }
    }
    // Names are stored in the order of s.vars, so a variable at position k has its name at index k
    // - 1.
    s.names.clear();
    for (int32_t k = 1; k <= s.nvar(); ++k) {
        FixedText<24> name;
        VARNAM(dataset, W, k, name.ref());
        s.names.emplace_back(name.str());
    }
    // With MAXC=0 the dictionary is still opened and checked, but no record sizes are set and the
    // caller gets 2 with the dataset closed.
    if (s.max_cases == 0) {
        int32_t reclen = 0;
        SETDIC(dataset, reclen, W);
        print_message_line(msg::kVizNoCases);
        CLSDS(dataset, 1, W);
        s.dataset_open = false;
        return 2;
    }
    SPACE(3);
    set_record_sizes(s);
    return 0;
}

}  // namespace

// Order matters: the filter and title come first, then one main statement, then predictor
// statements until a split statement or the end. Predictors are sorted before splits are read, and
// the parameters are listed before the dataset is opened, so the listing appears even if the open
// fails. Returns 0 to go on, 1 on failure, 2 for MAXC=0.
int32_t SRCPAR(Run& s, Workspace& W) {
    int32_t status = 0;
    RDFILT(s.title.ref(), W, s.filter, status);
    if (status != 0) return 1;
    PRTLIN(message_text(msg::kVizTitleLabel) + "  " + std::string(s.title.str()));
    program::show(program::Printing::Layout, msg::kVizTitleRule);
    SPACE(1);

    Statement st;
    const int32_t main = read_statement(st, kTable.words(), kEntries);
    if (main == 1) return 1;
    if (main == 2) return fail_prefixed(kPrefixNoParameters, msg::kVizNoParameters);
    if (read_main(s, st) != 0) return 1;

    bool splits = false;
    for (;;) {
        // A fresh object each time round gives zeroed areas, so nothing carries over from the
        // previous predictor statement.
        Statement p;
        const int32_t result = read_statement(p, kPredictorTable.words(), kPredictorEntries);
        if (result == 1) return 1;
        if (result == 2) break;
        // A nonzero GNUM marks the first split statement. It was read with the full table, but its
        // first three entries sit in the same slots, so read_splits can use it without reading
        // again.
        if (p.value(qGnum) != 0) {
            if (s.predictors.empty())
                return program::fail_phase(program::Printing::Paged, msg::kVizNoPredictor);
            // Codes of the predictors alone: with 3 categories and two predictors of 10 codes,
            // ncode is 23 and npcode 20.
            s.npcode = s.ncode - s.ncat;
            sort_predictors(s);
            if (read_splits(s, p) != 0) return 1;
            splits = true;
            break;
        }
        if (add_predictors(s, p) != 0) return 1;
    }
    // Reached without splits when the statements ran out; the count and the sort, done above in
    // the split case, are still due.
    if (!splits) {
        if (s.predictors.empty())
            return program::fail_phase(program::Printing::Paged, msg::kVizNoPredictor);
        s.npcode = s.ncode - s.ncat;
        sort_predictors(s);
    }
    print_parameters(s);
    return open_dataset(s, W);
}

}  // namespace korva::vizodu
