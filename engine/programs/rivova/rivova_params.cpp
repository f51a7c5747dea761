// RIVOVA's keyword tables and statements (PSCPAR): the run title and filter, the main statement
// with its option lines, the local filters that define subgroups, the separator, and the
// ordering statements; then the read list: the analysis variables statement by statement, the
// filter variables, the ID variable and the TRAN variables.
#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <vector>

#include "engine/cases/input_dataset.h"
#include "engine/core/keyword_reader.h"
#include "engine/core/message_lines.h"
#include "engine/core/message_numbers.h"
#include "engine/core/option_lines.h"
#include "engine/core/print_service.h"
#include "engine/core/statement_reader.h"
#include "engine/data/filter_statements.h"
#include "engine/programs/common/common_keywords.h"
#include "engine/programs/common/keyword_table_builder.h"
#include "engine/programs/common/statement_values.h"
#include "engine/programs/rivova/rivova_filters.h"
#include "engine/programs/rivova/rivova_state.h"

namespace korva::rivova {

namespace {

// The words here tie to constants below: the entry numbers are looked up by name, but the PRIN
// words and the string offsets are matched by position.
constexpr auto kMainTable = program::keyword_table(
    program::integer_keyword("IDVA", 1, 0),
    program::bad_data_keyword(),
    program::choice_keyword("MDHA", {{"VARS", kByVariable}, {"CASE", kByCase}}),
    program::missing_codes_keyword(
        {.both = kBothCodes, .md1 = kMd1Only, .md2 = kMd2Only, .none = kNoCodes}),
    program::case_limit_keyword(),
    program::input_suffix_keyword(),
    program::output_suffix_keyword(),
    program::integer_keyword("SCAL", 1, 100),
    program::output_buffer_keyword(),
    program::integer_keyword("FSIZ", 1, 5),
    program::integer_keyword("OMD1", 1, 99999),
    program::integer_keyword("OMD2", 1, 99999),
    program::choice_keyword("AUTR", {{"YES", 1}, {"NO", 0}}),
    program::word_set_keyword("PRIN", {"DICT", "CDIC", "OUTD", "OUTC", "NOOU"}),
    program::integer_keyword("TRAN", kMaxListed, 0));
// The number of the last entry serves as the entry count that sizes the slots in read_main, so
// TRAN has to stay last or kMainEntries must change with it.
constexpr int32_t mIdva = kMainTable.entry_number("IDVA"), mBadd = kMainTable.entry_number("BADD"),
                  mMdha = kMainTable.entry_number("MDHA"), mMdva = kMainTable.entry_number("MDVA"),
                  mMaxc = kMainTable.entry_number("MAXC"), mInfi = kMainTable.entry_number("INFI"),
                  mOutf = kMainTable.entry_number("OUTF"), mScal = kMainTable.entry_number("SCAL"),
                  mMaxb = kMainTable.entry_number("MAXB"), mFsiz = kMainTable.entry_number("FSIZ"),
                  mOmd1 = kMainTable.entry_number("OMD1"), mOmd2 = kMainTable.entry_number("OMD2"),
                  mAutr = kMainTable.entry_number("AUTR"), mPrin = kMainTable.entry_number("PRIN"),
                  mTran = kMainTable.entry_number("TRAN"), kMainEntries = mTran;

// Positions within the PRIN word set, counted from 0; the order must be the same as in the
// keyword's word list.
enum PrintWord : int32_t { pDict, pCdic, pOutd, pOutc, pNoou };
constexpr int32_t kMainValues = kMainTable.value_count();
// INFI takes characters 0 to 3 of the string area and OUTF 4 to 7, which makes 8 in all.
constexpr size_t kInfiAt = 0, kOutfAt = 4, kMainStrings = 8;

constexpr auto kOrderingTable = program::keyword_table(
    program::choice_keyword("ORDE", {{"ASEA", kAsea}, {"ASCA", kAsca}, {"DEEA", kDeea},
        {"DESA", kDesa}, {"ASER", kAser}, {"ASCR", kAscr}, {"DEER", kDeer}, {"DESR", kDesr}}),
    program::text_keyword("ANAM", 24),
    program::text_keyword("DNAM", 24),
    program::integer_keyword("LEVE", kMaxLevels, 1),
    program::text_keyword("SUBS", 8),
    program::integer_keyword("VARS", kMaxListed, 0));
// As in the main table, the last entry's number is used as the count, so VARS must remain last.
constexpr int32_t oOrde = kOrderingTable.entry_number("ORDE"),
                  oAnam = kOrderingTable.entry_number("ANAM"),
                  oDnam = kOrderingTable.entry_number("DNAM"),
                  oLeve = kOrderingTable.entry_number("LEVE"),
                  oSubs = kOrderingTable.entry_number("SUBS"),
                  oVars = kOrderingTable.entry_number("VARS"), kOrderingEntries = oVars;

constexpr int32_t kOrderingValues = kOrderingTable.value_count();
// The offsets add up the text widths in table order: ANAM fills 0 to 23, DNAM 24 to 47 and SUBS 48
// to 55. A change of width or order in the table needs the same change here.
constexpr size_t kAnamAt = 0, kDnamAt = 24, kSubsAt = 48, kOrderingStrings = 56;

constexpr std::string_view kSeparator = "RIVOVA";

using Statement = program::StatementValues;

void blank_line() { program::print_layout("(' ')", {}); }

void print_list(const std::vector<int32_t>& list) {
    PRTVLL(list, 1, int32_t(list.size()));
}

// The title and run filter come first, then the main statement. Options are stored and printed
// before the identifier and the TRAN list are checked, so the listing shows the parameters even
// when one of those checks ends the step. The code after each check relies on end_step not
// returning.
void read_main(RivovaRun& s, Workspace& W) {
    int32_t status = 0;
    RDFILT(s.title.ref(), W, s.run_filter, status);
    if (status != 0) end_step();
    show(msg::kPscTitle, {s.title.str()});
    show(msg::kPscParameters);
    std::array<int32_t, kMainEntries> slots{};
    std::array<int32_t, kMainValues> v{};
    std::array<char, kMainStrings> strings{};
    // Text that no keyword fills stays blank instead of holding zero bytes.
    strings.fill(' ');
    const int32_t result = program::read_parameters(kMainTable.words(), slots, v, strings);
    // Result 1 ends the step without a message from here; result 2 means that no parameters came
    // and is reported.
    if (result == 1) end_step();
    if (result == 2) end_step(fail(msg::kPscNoParameters));
    show(msg::kPscOptions);
    const Statement st(slots, v, strings);
    s.identifier = st.value(mIdva);
    s.bad_data = st.value(mBadd);
    s.handling = st.value(mMdha);
    s.codes = st.value(mMdva);
    // Choosing no missing-data codes overrides MDHA. The codes then go to kBothCodes, so s.codes
    // stays one of the three values that kCodeLines has a line for.
    if (s.codes == kNoCodes) {
        s.handling = kNoMissing;
        s.codes = kBothCodes;
    }
    s.case_limit = st.value(mMaxc);
    s.input_suffix = program::suffix_parameter(strings, st.value(mInfi), kInfiAt, "IN  ");
    s.output_suffix = program::suffix_parameter(strings, st.value(mOutf), kOutfAt, "OUT ");
    s.scale = st.value(mScal);
    s.output_block = st.value(mMaxb);
    s.field_width = st.value(mFsiz);
    s.output_md1 = st.value(mOmd1);
    s.output_md2 = st.value(mOmd2);
    s.transfer_all = st.value(mAutr) == 1;
    // CDIC outranks DICT: 2 when CDIC is given, with or without DICT, 1 for DICT alone and 0 for
    // neither.
    s.dictionary_print = st.value(mPrin, pCdic) != 0 ? 2 : st.value(mPrin, pDict) != 0 ? 1 : 0;
    // NOOU wins over the other output words, then OUTC gives 2. With neither of them the result is
    // 1, whether or not OUTD was given.
    s.output_print = st.value(mPrin, pNoou) != 0 ? 0 : st.value(mPrin, pOutc) != 0 ? 2 : 1;

    OPTRNU(kResultsUnit, s.dictionary_print, s.input_suffix.view(), s.case_limit, 0,
           s.output_print);
    OPTBDU(kResultsUnit, s.bad_data);
    // Indexed directly by s.handling, so the lines must follow the numeric order of the handling
    // constants; the same holds for kCodeLines and s.codes.
    constexpr int32_t kHandlingLines[] = {msg::kPscMissingNone, msg::kPscMissingByVariable,
                                          msg::kPscMissingByCase};
    constexpr int32_t kCodeLines[] = {msg::kPscCodesBoth, msg::kPscCodesMd1,
                                      msg::kPscCodesMd2};
    show(kHandlingLines[s.handling]);
    if (s.handling != kNoMissing) show(kCodeLines[s.codes]);
    show(msg::kPscScale, {s.scale});
    show(msg::kPscFieldSize, {s.field_width});
    show(msg::kPscOutputMd1, {s.output_md1});
    show(msg::kPscOutputMd2, {s.output_md2});
    show(s.transfer_all ? msg::kPscTransferAll : msg::kPscTransferListed);

    // IDVA is declared with 0, so a statement that leaves it out ends here.
    if (s.identifier == 0) end_step(fail(msg::kPscNoIdentifier));
    const std::string identifier = program::variable_identifier(s.identifier);
    show(msg::kPscIdentifier, {std::string_view(identifier)});
    std::vector<int32_t> transfer;
    if (!st.list(mTran, kMaxListed, transfer)) end_step(fail(msg::kPscTransferGap));
    // The ID variable is counted along with the TRAN variables: three listed variables give 4, and
    // none gives 1.
    s.transfer_count = 1 + int32_t(transfer.size());
    if (!transfer.empty()) {
        show(msg::kPscTransferList);
        print_list(transfer);
        blank_line();
    }
    for (int32_t t : transfer) s.transfer.push_back(int16_t(t));
}

// Takes local filters until LOCFLT reports status 2, then expects the separator in the statement
// text. Each filter is compiled before check_subgroup_filter looks at its conditions, and it is
// stored only if both succeed. The orderings later refer to these filters by label.
void read_filters(RivovaRun& s) {
    for (;;) {
        FixedText<8> label;
        int32_t print_flag = -1;
        int32_t length = 0;
        int32_t status = 0;
        LOCFLT(label.ref(), print_flag, length, status);
        if (status == 3) end_step(fail(msg::kPscEndInFilters));
        if (status == 1) end_step(fail(msg::kPscFilterNoLabel));
        if (status == 2) break;
        // Tested after a further filter has been found, so exactly kMaxFilters filters are
        // accepted and the next one ends the step.
        if (int32_t(s.filters.size()) == kMaxFilters) end_step(fail(msg::kPscTooManyFilters));
        LocalFilter filter;
        filter.label = label;
        int32_t compiled = 0;
        FLTSTR(filter.compiled.bytes, length, compiled);
        if (compiled != 0) end_step();
        if (const int32_t error = check_subgroup_filter(filter.compiled)) end_step(fail(error));
        s.filters.push_back(filter);
    }
    // Only the first six characters are compared; whatever follows the word in the statement is
    // not looked at.
    if (std::string_view(STMCOM.text.data(), kSeparator.size()) != kSeparator)
        end_step(fail(msg::kPscNoSeparator));
}

// The position of variable among the read list's first count entries, 0 when absent.
int32_t listed_at(const RivovaRun& s, int32_t count, int32_t variable) {
    // Positions count from 1 while the vector counts from 0, which leaves 0 free to mean absent.
    for (int32_t p = 1; p <= count; ++p)
        if (s.read_list[size_t(p - 1)] == variable) return p;
    return 0;
}

// The name is added before the message is shown, so the size of output_names is already this
// variable's number. Its text goes out in six pieces of four characters, matching the 24
// characters of ANAM and DNAM.
void show_score_variable(RivovaRun& s, const VariableName& name) {
    s.output_names.push_back(name);
    const std::string_view text = name.str();
    show(msg::kPscScoreVariable,
         {int32_t(s.output_names.size()), text.substr(0, 4), text.substr(4, 4),
          text.substr(8, 4), text.substr(12, 4), text.substr(16, 4), text.substr(20, 4)});
}

// Builds one ordering and appends its variables to the shared read list, where s.before_id is the
// number of entries so far. The ordering itself is stored last, after its variables, levels and
// subgroup label have been accepted.
void read_ordering(RivovaRun& s, const Statement& st, int32_t number) {
    Ordering o;
    o.code = st.value(oOrde);
    show(msg::kPscOrdering, {number});
    // The codes named in neither test are the ones that order both ways; they also get two score
    // variables below.
    show(o.code == kDeea || o.code == kDesa   ? msg::kPscDescending
         : o.code == kAsea || o.code == kAsca ? msg::kPscAscending
                                              : msg::kPscBothWays);
    show(o.code == kAsca || o.code == kDesa ? msg::kPscTiesNotCounted : msg::kPscTiesCounted);
    // Works by numeric order: every code with one score has to be numbered below kAscendingRatio.
    show(o.code < kAscendingRatio ? msg::kPscOneScore : msg::kPscTwoScores);
    std::string_view text;
    if (st.text(oAnam, kAnamAt, 24, text)) o.a_name.ref().assign(TextView(text));
    if (st.text(oDnam, kDnamAt, 24, text)) o.d_name.ref().assign(TextView(text));
    if (o.code == kAsea || o.code == kAsca) {
        show_score_variable(s, o.a_name);
    } else if (o.code == kDeea || o.code == kDesa) {
        show_score_variable(s, o.d_name);
    } else {
        // The order of these two calls fixes the order in output_names: the DNAM variable first,
        // then the ANAM variable.
        show_score_variable(s, o.d_name);
        show_score_variable(s, o.a_name);
    }
    if (!st.list(oVars, kMaxListed, o.variables)) end_step(fail(msg::kPscVariableGap));
    if (o.variables.empty()) end_step(fail(msg::kPscNoVariables));
    show(msg::kPscVariables);
    print_list(o.variables);
    blank_line();
    // Checked before the loop writes, so that an overlong statement cannot run past the end of the
    // read list.
    if (s.before_id + int32_t(o.variables.size()) > kMaxReadList)
        end_step(fail(msg::kPscTooManyVariables));
    // With 3 entries already listed and 2 variables here, first is 4, the variables take positions
    // 4 and 5, and before_id ends at 5.
    o.first = s.before_id + 1;
    for (size_t k = 0; k < o.variables.size(); ++k) {
        // before_id grows with each pass, so this finds a variable repeated within the statement
        // as well as one used by an earlier ordering.
        if (listed_at(s, s.before_id, o.variables[k]) != 0) end_step(fail(msg::kPscVariableTwice));
        s.read_list[size_t(s.before_id++)] = int16_t(o.variables[k]);
        // Levels run parallel to the variables: entry k of LEVE belongs to entry k of VARS.
        o.levels.push_back(st.value(oLeve, int32_t(k)));
    }
    show(msg::kPscLevels);
    std::vector<FormatValue> levels;
    for (int32_t level : o.levels) levels.emplace_back(level);
    program::print_layout("('  ',10I6)", levels);
    if (st.text(oSubs, kSubsAt, 8, text)) {
        FixedText<8> label;
        label.ref().assign(TextView(text));
        // Filter numbers start at 1, and the loop stops as soon as one is set, so the first of two
        // equal labels is used. Without SUBS this search is skipped and no filter is chosen here.
        for (size_t f = 0; f < s.filters.size() && o.filter == 0; ++f)
            if (s.filters[f].label.str() == label.str()) o.filter = int32_t(f + 1);
        if (o.filter == 0) end_step(fail(msg::kPscUnknownFilter, {label.str()}));
        show(msg::kPscSubgroups, {label.str()});
    }
    s.orderings.push_back(std::move(o));
}

void read_orderings(RivovaRun& s) {
    show(msg::kPscOrderings);
    // The arrays are made anew on each pass, so no value carries over from one ordering statement
    // to the next.
    for (int32_t number = 1;; ++number) {
        std::array<int32_t, kOrderingEntries> slots{};
        std::array<int32_t, kOrderingValues> v{};
        std::array<char, kOrderingStrings> strings{};
        strings.fill(' ');
        PRMRST();
        const int32_t result = RDPARM(kOrderingTable.words(), slots, kOrderingEntries, 0, v, strings);
        if (result == 1) end_step();
        if (result == 2) break;
        // Comes after the test for the end of the statements: with exactly kMaxStatements
        // orderings the next read gives result 2 and leaves the loop, and only a real extra
        // statement is an error.
        if (number > kMaxStatements) {
            program::show_error(1, msg::kPscTooManyOrderings);
            end_step();
        }
        read_ordering(s, Statement(slots, v, strings), number);
    }
    if (s.orderings.empty()) end_step(fail(msg::kPscNoOrdering));
}

// The filter variables, the ID variable and the TRAN variables after the analysis variables.
void complete_read_list(RivovaRun& s) {
    // Saved before the filter variables join the list, because before_id moves on to include them
    // and the number of analysis variables could no longer be told from it.
    s.analysis_count = s.before_id;
    int16_t count = int16_t(s.before_id);
    for (LocalFilter& f : s.filters) VARLST(f.compiled.bytes, s.read_list, count);
    s.before_id = count;
    if (s.before_id >= kMaxReadList) end_step(fail(msg::kPscTooManyVariables));
    if (s.before_id + s.transfer_count > kMaxReadList) end_step(fail(msg::kPscTooManyVariables));
    // before_id counts the entries ahead of the ID variable, so as an index it is the ID's own
    // place. With before_id 5 the ID is at position 6 and the TRAN variables start at position 7.
    s.read_list[size_t(s.before_id)] = int16_t(s.identifier);
    for (size_t k = 0; k < s.transfer.size(); ++k)
        s.read_list[size_t(s.before_id + 1) + k] = s.transfer[k];
    const int32_t total = s.read_list_count();
    // Starts at the ID variable and compares it and each later entry with everything before it. A
    // TRAN variable that repeats the ID, an analysis or filter variable, or another TRAN variable
    // therefore ends the step. Repeats among the entries ahead of the ID are not tested here.
    for (int32_t p = s.before_id + 1; p <= total; ++p)
        for (int32_t q = 1; q < p; ++q)
            if (s.read_list[size_t(q - 1)] == s.read_list[size_t(p - 1)])
                end_step(fail(msg::kPscVariableTwice));
}

}  // namespace

// The order of the calls matters: read_ordering looks up SUBS labels among the filters already
// read, and complete_read_list appends behind the analysis variables that the orderings have
// listed. Both suffixes get defaults first, so they are set even if the title or run filter ends
// the step before read_main assigns them.
void PSCPAR(RivovaRun& s, Workspace& W) {
    s.input_suffix.ref().assign(TextView(std::string_view("IN  ")));
    s.output_suffix.ref().assign(TextView(std::string_view("OUT ")));
    read_main(s, W);
    read_filters(s);
    read_orderings(s);
    complete_read_list(s);
}

}  // namespace korva::rivova
