// RANK's parameter statement: the run filter and title, the keyword table, the checks that
// need no dictionary, the option lines and the variable list (the weight first).
#include <array>
#include <span>

#include "engine/core/keyword_reader.h"
#include "engine/core/message_numbers.h"
#include "engine/core/option_lines.h"
#include "engine/core/print_service.h"
#include "engine/data/filter_statements.h"
#include "engine/programs/common/program_frame.h"
#include "engine/programs/rank/rank_state.h"

namespace korva::rank {

namespace {

constexpr int32_t kTable[] = {
    kKwInts,   key_word("MAXC"), 1, -99999999,
    kKwChoice, key_word("DATA"), 2, key_word("RAWC"), kChoiceCodes, key_word("RANK"), kRankData,
    kKwChoice, key_word("PREF"), 2, key_word("STRI"), kStrict, key_word("WEAK"), kWeak,
    kKwInts,   key_word("NALT"), 1, 5,
    kKwInts,   key_word("NCH"), 1, 3,
    kKwInts,   key_word("WEIG"), 1, 0,
    kKwChoice, key_word("NORM"), 2, key_word("NO"), 2, key_word("YES"), 1,
    kKwChoice, key_word("MDVA"), 4, key_word("BOTH"), kBoth, key_word("MD1"), kMd1Only,
    key_word("MD2"), kMd2Only, key_word("NONE"), kNone,
    kKwText,   key_word("INFI"), 4,
    kKwChoice, key_word("BADD"), 4, key_word("STOP"), 1, key_word("MD1"), 3, key_word("MD2"), 4,
    key_word("SKIP"), 2,
    kKwSet,    key_word("PRIN"), 2, key_word("DICT"), key_word("CDIC"),
    kKwSet,    key_word("METH"), 4, key_word("CLAS"), key_word("NOCL"), key_word("NOND"),
    key_word("RANK"),
    kKwInts,   key_word("VARS"), kMaxRequested, 0,
};
constexpr int32_t kEntries = 13;
// Positions of the values (from 0).
constexpr int vMaxc = 0, vData = 1, vPref = 2, vNalt = 3, vWeig = 5, vNorm = 6, vMdva = 7,
              vInfi = 8, vBadd = 9, vDict = 10, vCdic = 11, vNocl = 13, vNond = 14, vRank = 15,
              vVars = 16;
constexpr int kValues = vVars + kMaxRequested;
constexpr int32_t kNormYes = 1;

void apply(RankRun& s, std::span<const int32_t> v, std::span<const char> strings) {
    s.case_limit = v[vMaxc];
    s.data_kind = v[vData];
    s.preference = v[vPref];
    s.alternatives_asked = v[vNalt];
    s.weight_variable = v[vWeig];
    s.normalise = v[vNorm] == kNormYes;
    s.missing = v[vMdva];
    s.suffix = program::suffix_parameter(strings, v[vInfi], 0, "IN");
    s.bad_data = v[vBadd];
    s.dictionary_print = v[vCdic] != 0 ? 2 : v[vDict] != 0 ? 1 : 0;
    s.classify = v[vNocl] == 0;
    s.methods = (v[vNond] != 0 ? kLayersMethod : 0) | (v[vRank] != 0 ? kPositionsMethod : 0);
    if (s.weighted()) s.variables.push_back(int16_t(s.weight_variable));
    for (int32_t k = 0; k < kMaxRequested && v[size_t(vVars + k)] != 0; ++k)
        s.variables.push_back(int16_t(v[size_t(vVars + k)]));
    s.data_count = int32_t(s.variables.size()) - (s.weighted() ? 1 : 0);
}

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
    if (s.methods >= kPositionsMethod)
        program::show(program::Printing::Direct,
                      s.normalise ? msg::kRnkNormalised : msg::kRnkNotNormalised);
}

}  // namespace

int32_t RNKPAR(RankRun& s, Workspace& W) {
    int32_t status = 0;
    RDFILT(s.title.ref(), W, s.filter, status);
    if (status != 0) return kStepFailed;
    program::show(program::Printing::Direct, msg::kRnkTitle, {s.title.str()});
    program::show(program::Printing::Direct, msg::kRnkParameters);
    std::array<int32_t, kEntries> slots{};
    std::vector<int32_t> v(kValues, 0);
    std::array<char, 4> strings{};
    const int32_t result = program::read_parameters(kTable, slots, v, strings);
    if (result == 1) return kStepFailed;
    if (result == 2) return program::fail(program::Printing::Direct, msg::kRnkNoParameters);
    apply(s, v, strings);
    if (!s.classify && s.methods == 0)
        return program::fail(program::Printing::Direct, msg::kRnkNothingToDo);
    option_lines(s);
    if (s.data_count == 0) return program::fail(program::Printing::Direct, msg::kRnkNoVariables);
    const int32_t listed = int32_t(s.variables.size());
    program::show(program::Printing::Direct, msg::kRnkVariables, {listed});
    PRTVLS(s.variables, s.first_data(), listed);
    if (s.weighted())
        for (int32_t k = s.first_data(); k <= listed; ++k)
            if (s.variables[size_t(k - 1)] == s.weight_variable)
                return program::fail(program::Printing::Direct, msg::kRnkWeightIsData);
    return 0;
}

}  // namespace korva::rank
