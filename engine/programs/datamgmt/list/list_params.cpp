// LIST's keyword table, the reading and checking of its parameter statement into the run state,
// and the option lines printed after it. The format and heading statements of the format form
// are read here too, right after the parameter statement (list_format_statement.cpp).
#include <array>
#include <span>

#include "engine/core/listing_markup.h"
#include "engine/core/message_numbers.h"
#include "engine/core/option_lines.h"
#include "engine/core/print_service.h"
#include "engine/programs/datamgmt/list/list_state.h"
#include "engine/programs/common/common_keywords.h"
#include "engine/programs/common/keyword_table_builder.h"

namespace korva::list {

namespace {

using program::Printing;

constexpr auto kTable = program::keyword_table(
    program::bare_keyword({{"ALLV", 0}, {"X", 1}}),
    program::integer_keyword("VARS", kMaxVariables, 0),
    program::choice_keyword("FORM", {{"COLU", kColumnForm}, {"LIST", kLineForm}, {"BUIL", 4}}),
    program::integer_keyword("IDVA", kMaxIdentifiers, 0),
    program::integer_keyword("SPAC", 1, 3),
    program::text_keyword("FILL", kMaxSpacing),
    program::word_set_keyword("PRIN", {"LONG", "SHOR", "CDIC", "DICT", "SEQN", "SING", "DOUB"}),
    program::integer_keyword("SKIP", 1, 1),
    program::input_suffix_keyword(),
    program::case_limit_keyword(),
    program::choice_keyword("HEAD", {{"VARN", kHeadNumbers}, {"NOHE", kHeadNone},
        {"SUPP", kHeadSupplied}}),
    program::bad_data_keyword());
constexpr int32_t kEntries = kTable.entry_count();
constexpr int32_t kValueWords = 1026;
constexpr int32_t kStringChars = kMaxSpacing + 4;
constexpr int vVars = kTable.value("VARS"), vForm = kTable.value("FORM"),
              vIdva = kTable.value("IDVA"), vSpac = kTable.value("SPAC"),
              vFill = kTable.value("FILL"), vPrin = kTable.value("PRIN");
constexpr int vSkip = kTable.value("SKIP"), vInfi = kTable.value("INFI"),
              vMaxc = kTable.value("MAXC"), vHead = kTable.value("HEAD"),
              vBadd = kTable.value("BADD");
// Words of PRIN after its first (LONG and SING name the defaults).
constexpr int pShort = kTable.offset("PRIN", "SHOR"), pCodeLabels = kTable.offset("PRIN", "CDIC"),
              pDictionary = kTable.offset("PRIN", "DICT"),
              pSequence = kTable.offset("PRIN", "SEQN"), pDouble = kTable.offset("PRIN", "DOUB");
constexpr int32_t kFormatForm = 4;
constexpr int32_t kShortLine = 70;
constexpr int32_t kDoublePageLines = 30;

using Values = std::array<int32_t, kValueWords>;

// Appends the non-zero values of a list keyword to the variable list; false after reporting
// a number the list cannot hold or a full list. The identification variables lead the list,
// so VARS can give at most 1000 - IDVA more; the reader already keeps VARS itself within 1000.
bool append_variables(ListState& s, std::span<const int32_t> values) {
    for (const int32_t v : values) {
        if (v == 0) continue;
        if (!fits_variable_list(v)) return false;
        if (s.variable_count == kMaxVariables) {
            program::fail(Printing::Paged, msg::kLstTooManyListed, {kMaxVariables});
            return false;
        }
        s.variables[size_t(s.variable_count++)] = int16_t(v);
    }
    return true;
}

void print_options(const ListState& s, const Values& v, int32_t dictionary_option) {
    program::show(Printing::Paged, msg::kLstOptions);
    OPTRUN(dictionary_option, 0, s.case_limit, 0, 0);
    program::show(Printing::Paged, msg::kLstInputNames, {s.suffix.str(), s.suffix.str()});
    if (s.selection == kAllVariables) program::show(Printing::Paged, msg::kLstAllVariables);
    if (s.selection == kGivenVariables) {
        program::show(Printing::Paged, msg::kLstGivenVariables);
        PRTVLS(s.variables, s.id_count + 1, s.variable_count);
    }
    if (s.identification) {
        program::show(Printing::Paged, msg::kLstIdVariables);
        PRTVLS(s.variables, 1, s.id_count);
    }
    if (s.sequence) program::show(Printing::Paged, msg::kLstSequenceNumbers);
    if (v[vSkip] > 1) program::show(Printing::Paged, msg::kLstEverySkip, {v[vSkip]});
    program::show(Printing::Paged,
                  s.double_spacing ? msg::kLstDoubleSpacing : msg::kLstSingleSpacing);
    if (s.selection == kFormatStatement) {
        program::show(Printing::Paged, msg::kLstFormatForm);
        constexpr int32_t kByHeading[] = {msg::kLstHeadNumbers, msg::kLstHeadNone,
                                          msg::kLstHeadSupplied};
        program::show(Printing::Paged, kByHeading[s.heading]);
    } else {
        program::show(Printing::Paged,
                      s.form == kLineForm ? msg::kLstLineForm : msg::kLstColumnForm);
    }
    program::show(Printing::Paged, msg::kLstSpacing, {s.spacing});
    OPTBAD(s.bad_data);
}

}  // namespace

int32_t LSTPRM(ListState& s, int32_t& dictionary_option) {
    std::array<int32_t, kEntries> slots{};
    Values v{};
    std::array<char, kStringChars> strings{};
    if (!program::read_parameter_statement(msg::kLstParameters, msg::kLstNoParameters, kTable.words(),
                                           slots, v, strings))
        return 1;
    s.id_count = 0;
    s.identification = false;
    s.variable_count = 0;
    if (v[vForm] == kFormatForm) {
        if (RDLFMT(s)) return 1;
        s.selection = kFormatStatement;
        s.heading = v[vHead];
    } else {
        const std::span<const int32_t> values(v);
        if (v[vIdva] != 0) {
            s.identification = true;
            if (!append_variables(s, values.subspan(vIdva, kMaxIdentifiers))) return 1;
            s.id_count = s.variable_count;
            for (int32_t k = 0; k < s.id_count; ++k)
                s.id_numbers[size_t(k)] = s.variables[size_t(k)];
        }
        s.selection = kAllVariables;
        if (v[vVars] != 0) {
            s.selection = kGivenVariables;
            if (!append_variables(s, values.subspan(vVars, kMaxVariables))) return 1;
        }
        s.form = v[vForm];
        s.line_width = v[vPrin + pShort] != 0 ? kShortLine : s.line_width;
    }
    s.double_spacing = v[vPrin + pDouble] != 0;
    if (s.double_spacing) {
        s.carriage = '0';
        s.page_lines = kDoublePageLines;
    }
    bool error = false;
    s.spacing = v[vSpac];
    // A negative spacing would lay columns and items over one another.
    if (s.spacing > kMaxSpacing || s.spacing < 0) {
        program::fail(Printing::Paged, msg::kLstBadSpacing, {s.spacing});
        error = true;
    }
    // A group of fewer than one case never reaches the end of the data; the format form
    // alone gives SKIP=0 a meaning (every case, without a limit).
    const int32_t least_skip = s.selection == kFormatStatement ? 0 : 1;
    if (v[vSkip] < least_skip) {
        program::fail(Printing::Paged, msg::kLstSkipTooSmall, {v[vSkip]});
        error = true;
    }
    s.fill.ref().assign(v[vFill] > 0 ? TextView(strings.data(), kMaxSpacing) : TextView());
    s.case_limit = v[vMaxc];
    s.skip = v[vSkip];
    s.sequence = v[vPrin + pSequence] != 0;
    dictionary_option = v[vPrin + pDictionary] != 0 ? 1 : v[vPrin + pCodeLabels] != 0 ? 2 : 0;
    s.suffix.ref().assign(v[vInfi] > 0 ? TextView(strings.data() + kMaxSpacing, 4)
                                       : TextView(std::string_view("IN")));
    s.bad_data = v[vBadd] == 0 ? 1 : v[vBadd];
    if (error) return 1;
    if (s.selection == kFormatStatement && s.heading == kHeadSupplied && read_heading_statement(s))
        return 1;
    print_options(s, v, dictionary_option);
    return 0;
}

}  // namespace korva::list
