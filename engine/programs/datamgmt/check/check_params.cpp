// CHECK's keyword table, the reading and checking of its parameter statement into the run
// state, and the option lines printed after it.
#include <array>
#include <span>

#include "engine/core/keyword_reader.h"
#include "engine/programs/common/common_keywords.h"
#include "engine/programs/common/keyword_table_builder.h"
#include "engine/core/message_numbers.h"
#include "engine/core/option_lines.h"
#include "engine/core/print_service.h"
#include "engine/data/filter_statements.h"
#include "engine/programs/datamgmt/check/check_state.h"

namespace korva::check {

namespace {

using program::Printing;

// Value words (from 0): MAXE 0, STAR 1, PRIN 2, INFI 3, MAXC 4, IDVA 5-24, VARS 25-1024.
// Strings: INFI 1-4. PRIN's first word is blank, so no statement can name it: it only gives
// the choice its default, no listing.
constexpr int32_t kAllCases = -99999999;
// The lists default to 0, which marks their end when they are read back. MAXC defaults to a number
// that stands for no limit and is replaced in CHKPRM.
constexpr auto kTable = program::keyword_table(
    program::integer_keyword("MAXE", 1, 100),
    program::integer_keyword("STAR", 1, 1),
    program::choice_keyword("PRIN", {{"", 0}, {"DICT", 1}, {"CDIC", 2}}),
    program::input_suffix_keyword(),
    program::case_limit_keyword(kAllCases),
    program::integer_keyword("IDVA", kMaxIdentifiers, 0),
    program::integer_keyword("VARS", kMaxVariables, 0));
constexpr int32_t kEntries = kTable.entry_count();
constexpr int vMaxe = kTable.value("MAXE"), vStar = kTable.value("STAR"),
              vPrin = kTable.value("PRIN"), vInfi = kTable.value("INFI"),
              vMaxc = kTable.value("MAXC"), vIdva = kTable.value("IDVA");
constexpr int vVars = kTable.value("VARS");
// Holds only while VARS is the last keyword of the table: its first word plus its length is then
// the total, 25 + 1000 = 1025.
constexpr int32_t kValueWords = vVars + kMaxVariables;

// The values of a list keyword up to its first 0; count OUT.
template <size_t N>
void take_list(std::span<const int32_t> values, std::array<int32_t, N>& list, int32_t& count) {
    // The words 3, 7, 0, 9 give a list of 3 and 7 and a count of 2. Entries past the count are not
    // cleared, so readers must go by the count. The span must not be longer than the list, as N is
    // not tested here.
    count = 0;
    for (const int32_t v : values) {
        if (v == 0) break;
        list[size_t(count++)] = v;
    }
}

// Called after the statement has passed its checks, so a refused one prints no options. The case
// limit shown here is already -1 when all cases are wanted.
void print_options(const CheckState& s) {
    program::show(Printing::Paged, msg::kChkOptions);
    OPTRUN(s.print_dictionary, 0, s.case_limit, 0, 0);
    if (s.mode == kWithLabels) {
        program::show(Printing::Paged, msg::kChkLabelVariables);
        PRTVLL(s.label_variables, 1, s.label_count);
    } else {
        program::show(Printing::Paged, msg::kChkNoLabelVariables);
    }
    program::show(Printing::Paged, msg::kChkLimits, {s.max_errors, s.start});
    PRTVLL(s.ids, 1, s.id_count);
}

}  // namespace

// Returns 0 when the run state is complete and 1 when the step cannot go on; s may then be partly
// filled.
int32_t CHKPRM(CheckState& s, Workspace& W) {
    program::open_program(Printing::Paged, msg::kChkHeading, msg::kChkBanner);
    int32_t status = 0;
    // The title and the filter are read before the parameter statement.
    RDFILT(s.title, W, s.filter, status);
    if (status != 0) return 1;
    program::show(Printing::Paged, msg::kChkTitle, {s.title.str()});
    program::show(Printing::Paged, msg::kChkParameters);

    std::array<int32_t, kEntries> slots{};
    std::array<int32_t, kValueWords> v{};
    std::array<char, 4> strings{};
    const int32_t result = program::read_parameters(kTable.words(), slots, v, strings);
    if (result == 1) return 1;
    if (result == 2) {
        program::fail(Printing::Paged, msg::kChkNoParameters);
        return 1;
    }
    const std::span<const int32_t> values(v);
    take_list(values.subspan(vVars, kMaxVariables), s.label_variables, s.label_count);
    // Naming variables in VARS is what turns on the codes from the labels; CHKOPN calls CHKLAB
    // only in this mode.
    s.mode = s.label_count > 0 ? kWithLabels : kStatementsOnly;
    // Zero is allowed: the pass stops once the bad cases exceed MAXE, so with 0 it stops at the
    // first.
    if (v[vMaxe] < 0) {
        program::fail(Printing::Paged, msg::kChkBadMaxe);
        return 1;
    }
    s.max_errors = v[vMaxe];
    s.start = v[vStar];
    s.print_dictionary = v[vPrin];
    // Without INFI the suffix is set blank first, and the next line then gives it IN; an INFI that
    // is itself blank ends the same way.
    s.suffix.ref().assign(v[vInfi] > 0 ? TextView(strings.data(), 4) : TextView());
    if (s.suffix.view().trimmed_size() == 0) s.suffix.ref().assign(std::string_view("IN"));
    s.case_limit = v[vMaxc];
    // CHKCAS compares its count of cases read with this limit for equality. The count starts at 0
    // and rises, so -1 is not met and the data is read to its end. The default must be tested
    // before the sign, or it would be refused as negative.
    if (s.case_limit == kAllCases) {
        s.case_limit = -1;
    } else if (s.case_limit < 0) {
        program::fail(Printing::Paged, msg::kChkBadMaxc);
        return 1;
    }
    take_list(values.subspan(vIdva, kMaxIdentifiers), s.ids, s.id_count);
    // At least one identifier is required because the report of a bad case is built from them, and
    // its last comma is replaced by an asterisk.
    if (s.id_count == 0) {
        program::fail(Printing::Paged, msg::kChkNoIdentification);
        return 1;
    }
    print_options(s);
    return 0;
}

}  // namespace korva::check
