// RANK's parameter statement: the run filter and title, the keyword table, the checks that
// need no dictionary, the option lines and the variable list (the weight first).
#include <array>
#include <span>

#include "engine/core/keyword_reader.h"
#include "engine/core/message_numbers.h"
#include "engine/core/option_lines.h"
#include "engine/core/print_service.h"
#include "engine/data/filter_statements.h"
#include "engine/programs/common/common_keywords.h"
#include "engine/programs/common/keyword_table_builder.h"
#include "engine/programs/common/program_frame.h"
#include "engine/programs/rank/rank_state.h"

namespace korva::rank {

namespace {

// The keywords with their defaults and codes. The value positions below are looked up by keyword
// name when the program is compiled, so an entry can be moved without renumbering them, but a
// renamed keyword must be renamed there too.
constexpr auto kTable = program::keyword_table(
    program::case_limit_keyword(-99999999),
    program::choice_keyword("DATA", {{"RAWC", kChoiceCodes}, {"RANK", kRankData}}),
    program::choice_keyword("PREF", {{"STRI", kStrict}, {"WEAK", kWeak}}),
    program::integer_keyword("NALT", 1, 5),
    program::integer_keyword("NCH", 1, 3),
    program::weight_keyword(),
    program::choice_keyword("NORM", {{"NO", 2}, {"YES", 1}}),
    program::missing_codes_keyword(
        {.both = kBoth, .md1 = kMd1Only, .md2 = kMd2Only, .none = kNone}),
    program::input_suffix_keyword(),
    program::bad_data_keyword(),
    program::word_set_keyword("PRIN", {"DICT", "CDIC"}),
    program::word_set_keyword("METH", {"CLAS", "NOCL", "NOND", "RANK"}),
    program::integer_keyword("VARS", kMaxRequested, 0));
// Sizes the slots array that read_parameters works with.
constexpr int32_t kEntries = kTable.entry_count();
// Positions of the values (from 0).
constexpr int vMaxc = kTable.value("MAXC"), vData = kTable.value("DATA"),
              vPref = kTable.value("PREF"), vNalt = kTable.value("NALT"),
              vWeig = kTable.value("WEIG"), vNorm = kTable.value("NORM"),
              vMdva = kTable.value("MDVA"), vInfi = kTable.value("INFI"),
              vBadd = kTable.value("BADD"), vDict = kTable.value("PRIN", "DICT"),
              vCdic = kTable.value("PRIN", "CDIC"), vNocl = kTable.value("METH", "NOCL"),
              vNond = kTable.value("METH", "NOND"), vRank = kTable.value("METH", "RANK"),
              vVars = kTable.value("VARS");
// Length of the value vector; the positions above index into it.
constexpr int kValues = kTable.value_count();
constexpr int32_t kNormYes = 1;

// Turns the values that were read into the run's settings. The variable list is built here too,
// and the later steps depend on its order: the weight, if there is one, then the data variables as
// listed.
void apply(RankRun& s, std::span<const int32_t> v, std::span<const char> strings) {
    s.case_limit = v[vMaxc];
    s.data_kind = v[vData];
    s.preference = v[vPref];
    s.alternatives_asked = v[vNalt];
    s.weight_variable = v[vWeig];
    // NORM is coded 1 for YES and 2 for NO, so it has to be compared; a plain test for nonzero
    // would take NO as yes.
    s.normalise = v[vNorm] == kNormYes;
    s.missing = v[vMdva];
    s.suffix = program::suffix_parameter(strings, v[vInfi], 0, "IN");
    s.bad_data = v[vBadd];
    // CDIC outranks DICT: with both words given the level is 2.
    s.dictionary_print = v[vCdic] != 0 ? 2 : v[vDict] != 0 ? 1 : 0;
    // Classification is on unless NOCL turns it off.
    s.classify = v[vNocl] == 0;
    // NOND and RANK each set a bit of their own, so one, both or neither may be on.
    s.methods = (v[vNond] != 0 ? kLayersMethod : 0) | (v[vRank] != 0 ? kPositionsMethod : 0);
    // The weight must go in first: case_weight is handed the first value of a case. Weight
    // variable 7 with VARS 3 and 4 gives the list 7, 3, 4.
    if (s.weighted()) s.variables.push_back(int16_t(s.weight_variable));
    // The first zero ends the list. The bound is tested before the value is read, so a full list
    // stops at kMaxRequested.
    for (int32_t k = 0; k < kMaxRequested && v[size_t(vVars + k)] != 0; ++k)
        s.variables.push_back(int16_t(v[size_t(vVars + k)]));
    // The weight is not a data variable: the list 7, 3, 4 with weight 7 counts 2.
    s.data_count = int32_t(s.variables.size()) - (s.weighted() ? 1 : 0);
}

// Echoes the settings as apply left them, so it must run after apply.
void option_lines(const RankRun& s) {
    program::show(program::Printing::Direct, msg::kRnkOptions);
    OPTRNU(kResultsUnit, s.dictionary_print, s.suffix.view(), s.case_limit, 0, 0);
    OPTMDU(kResultsUnit, s.missing, TextView(std::string_view("3124")));
    OPTBDU(kResultsUnit, s.bad_data);
    if (s.data_kind == kChoiceCodes) {
        program::show(program::Printing::Direct, msg::kRnkChoiceCodes, {s.alternatives_asked});
    } else {
        program::show(program::Printing::Direct, msg::kRnkRankData);
    }
    if (s.weighted())
        program::show(program::Printing::Direct, msg::kRnkWeighted, {s.weight_variable});
    program::show(program::Printing::Direct,
                  s.data_kind == kChoiceCodes ? msg::kRnkChoiceMeaning : msg::kRnkRankMeaning);
    program::show(program::Printing::Direct,
                  s.preference == kWeak ? msg::kRnkWeak : msg::kRnkStrict);
    program::show(program::Printing::Direct, msg::kRnkMethods);
    if (s.classify) program::show(program::Printing::Direct, msg::kRnkMethodClasses);
    if (s.methods & kLayersMethod) program::show(program::Printing::Direct, msg::kRnkMethodLayers);
    if (s.methods & kPositionsMethod)
        program::show(program::Printing::Direct, msg::kRnkMethodPositions);
    // Only print_positions normalises, so the line goes with that method. The comparison stands
    // for a test of the bit only while kPositionsMethod is the highest method bit.
    if (s.methods >= kPositionsMethod)
        program::show(program::Printing::Direct,
                      s.normalise ? msg::kRnkNormalised : msg::kRnkNotNormalised);
}

}  // namespace

// Fills the run's settings from the statements. The filter and title are read first, then the
// parameters, and the checks follow in an order that lets the listing show as much as possible
// before a failure.
void RNKPAR(RankRun& s, Workspace& W) {
    int32_t status = 0;
    RDFILT(s.title.ref(), W, s.filter, status);
    if (status != 0) end_step();
    program::show(program::Printing::Direct, msg::kRnkTitle, {s.title.str()});
    program::show(program::Printing::Direct, msg::kRnkParameters);
    std::array<int32_t, kEntries> slots{};
    std::vector<int32_t> v(kValues, 0);
    std::array<char, 4> strings{};
    const int32_t result = program::read_parameters(kTable.words(), slots, v, strings);
    // Result 1 ends the step with no further message from here; result 2 has its own message.
    if (result == 1) end_step();
    if (result == 2) program::fail_step(program::Printing::Direct, msg::kRnkNoParameters);
    apply(s, v, strings);
    // Happens when NOCL is given with neither NOND nor RANK.
    if (!s.classify && s.methods == 0)
        program::fail_step(program::Printing::Direct, msg::kRnkNothingToDo);
    option_lines(s);
    // Checked after the option lines, so a run without variables still lists its options.
    if (s.data_count == 0) program::fail_step(program::Printing::Direct, msg::kRnkNoVariables);
    // Counts the weight as well, since it is the position of the last entry in the list.
    const int32_t listed = int32_t(s.variables.size());
    program::show(program::Printing::Direct, msg::kRnkVariables, {listed});
    PRTVLS(s.variables, s.first_data(), listed);
    // Positions count from 1 here. The search starts at the first data variable because the
    // weight's own entry at the front would match itself.
    if (s.weighted())
        for (int32_t k = s.first_data(); k <= listed; ++k)
            if (s.variables[size_t(k - 1)] == s.weight_variable)
                program::fail_step(program::Printing::Direct, msg::kRnkWeightIsData);
}

}  // namespace korva::rank
