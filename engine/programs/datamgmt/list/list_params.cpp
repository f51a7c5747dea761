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

namespace korva::list {

namespace {

using program::Printing;

// Value words (from 0): ALLV/X 0, VARS 1-1000, FORM 1001, IDVA 1002-1011, SPAC 1012, FILL 1013,
// PRIN 1014-1020 (LONG SHOR CDIC DICT SEQN SING DOUB), SKIP 1021, INFI 1022, MAXC 1023,
// HEAD 1024, BADD 1025. Strings: FILL 1-8, INFI 9-12.
constexpr int32_t kTable[] = {
    kKwBare,
    2,
    key_word("ALLV"),
    0,
    key_word("X"),
    1,
    kKwInts,
    key_word("VARS"),
    kMaxVariables,
    0,
    kKwChoice,
    key_word("FORM"),
    3,
    key_word("COLU"),
    kColumnForm,
    key_word("LIST"),
    kLineForm,
    key_word("BUIL"),
    4,
    kKwInts,
    key_word("IDVA"),
    kMaxIdentifiers,
    0,
    kKwInts,
    key_word("SPAC"),
    1,
    3,
    kKwText,
    key_word("FILL"),
    kMaxSpacing,
    kKwSet,
    key_word("PRIN"),
    7,
    key_word("LONG"),
    key_word("SHOR"),
    key_word("CDIC"),
    key_word("DICT"),
    key_word("SEQN"),
    key_word("SING"),
    key_word("DOUB"),
    kKwInts,
    key_word("SKIP"),
    1,
    1,
    kKwText,
    key_word("INFI"),
    4,
    kKwInts,
    key_word("MAXC"),
    1,
    -999999,
    kKwChoice,
    key_word("HEAD"),
    3,
    key_word("VARN"),
    kHeadNumbers,
    key_word("NOHE"),
    kHeadNone,
    key_word("SUPP"),
    kHeadSupplied,
    kKwChoice,
    key_word("BADD"),
    4,
    key_word("STOP"),
    1,
    key_word("SKIP"),
    2,
    key_word("MD1"),
    3,
    key_word("MD2"),
    4,
};
constexpr int32_t kEntries = 12;
constexpr int32_t kValueWords = 1026;
constexpr int32_t kStringChars = kMaxSpacing + 4;
constexpr int vVars = 1, vForm = 1001, vIdva = 1002, vSpac = 1012, vFill = 1013, vPrin = 1014;
constexpr int vSkip = 1021, vInfi = 1022, vMaxc = 1023, vHead = 1024, vBadd = 1025;
// Words of PRIN after its first (LONG and SING name the defaults).
constexpr int pShort = 1, pCodeLabels = 2, pDictionary = 3, pSequence = 4, pDouble = 6;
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
    if (!program::read_parameter_statement(msg::kLstParameters, msg::kLstNoParameters, kTable,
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
