// MCA's keyword tables and statements: the run title and filter, the global statement with its
// option lines, and the analysis statements with their checks, which build the variable list
// the dataset is opened with and the usage marks of its entries.
#include <algorithm>
#include <array>
#include <span>

#include "engine/core/keyword_reader.h"
#include "engine/programs/common/common_keywords.h"
#include "engine/programs/common/keyword_table_builder.h"
#include "engine/core/message_lines.h"
#include "engine/core/message_numbers.h"
#include "engine/core/option_lines.h"
#include "engine/core/print_service.h"
#include "engine/data/filter_statements.h"
#include "engine/programs/anova/mca/mca_state.h"

namespace korva::mca {

namespace {

// Turns the run's parameter statements into the state the data pass works from. MCASET reads the
// global statement first, then MCAANL reads analysis statements until none is left, and accept
// checks each one and appends it. The analyses share one variable list without duplicates and
// refer to its entries by position from 1, with a usage mark kept beside each entry. Marks that
// conflict between analyses are settled only after the last statement, and the data step is called
// only when every statement was good.
constexpr auto kGlobalTable = program::keyword_table(
    program::input_suffix_keyword(),
    program::bad_data_keyword(),
    program::case_limit_keyword(),
    program::word_set_keyword("PRIN", {"DICT", "CDIC"}));
// Sizes the slot array handed to the reader, so it follows the table when a keyword is added.
constexpr int32_t kGlobalEntries = kGlobalTable.entry_count();
// Places in the value array, worked out at compile time from the keyword names rather than written
// as numbers.
constexpr int gInfi = kGlobalTable.value("INFI"), gBadd = kGlobalTable.value("BADD"),
              gMaxc = kGlobalTable.value("MAXC"), gDict = kGlobalTable.value("PRIN", "DICT"),
              gCdic = kGlobalTable.value("PRIN", "CDIC");

// A 0 for OUTD, CRIT or the second DEPV value is taken by accept as not given and replaced there.
constexpr auto kAnalysisTable = program::keyword_table(
    program::output_suffix_keyword(),
    program::weight_keyword(),
    program::missing_codes_keyword(
        {.both = kBothCodes, .md1 = kMd1Only, .md2 = kMd2Only, .none = kNoCodes}),
    program::choice_keyword("OUTL", {{"INCL", kInclude}, {"EXCL", kExclude}}),
    program::real_keyword("OUTD", 1, 0.0f),
    program::integer_keyword("ITER", 1, 25),
    program::choice_keyword("TEST", {{"PCTM", kPctMean}, {"CUTO", kCutoff}, {"PCTR", kPctRatio},
        {"NONE", kNoTest}}),
    program::real_keyword("CRIT", 1, 0.0f),
    program::integer_keyword("IDVA", 1, 0),
    program::word_set_keyword("WRIT", {"RESI"}),
    program::word_set_keyword("PRIN", {"TABL", "HIST", "RESI"}),
    program::real_keyword("DEPV", 2, 0.0f),
    program::integer_keyword("CONV", kMaxPredictors, 0));
constexpr int32_t kAnalysisEntries = kAnalysisTable.entry_count();
// For keywords with several values this is the place of the first: the maximum is at aDepv + 1,
// and the predictors run on from aConv.
constexpr int aOutf = kAnalysisTable.value("OUTF"), aWeig = kAnalysisTable.value("WEIG"),
              aMdva = kAnalysisTable.value("MDVA"), aOutl = kAnalysisTable.value("OUTL"),
              aOutd = kAnalysisTable.value("OUTD"), aIter = kAnalysisTable.value("ITER"),
              aTest = kAnalysisTable.value("TEST"), aCrit = kAnalysisTable.value("CRIT"),
              aIdva = kAnalysisTable.value("IDVA"), aWrit = kAnalysisTable.value("WRIT"),
              aTabl = kAnalysisTable.value("PRIN", "TABL"),
              aHist = kAnalysisTable.value("PRIN", "HIST"),
              aPrintResi = kAnalysisTable.value("PRIN", "RESI"),
              aDepv = kAnalysisTable.value("DEPV"), aConv = kAnalysisTable.value("CONV");
constexpr int kAnalysisValues = kAnalysisTable.value_count();

// Stands in for an OUTD of 0, so a distance of 0 cannot be asked for.
constexpr float kDefaultDistance = 5.0f;
constexpr float kDefaultCriterion = 0.005f;

// Position (from 1) of variable number in the list, 0 when absent.
int32_t position_of(const McaRun& s, int32_t number) {
    // The number is narrowed as append narrows it, so that both sides of the comparison have the
    // same form.
    const auto at = std::find(s.variables.begin(), s.variables.end(), int16_t(number));
    return at == s.variables.end() ? 0 : int32_t(at - s.variables.begin()) + 1;
}

// Appends variable number with usage mark; false when the list is full (message 2472).
bool append(McaRun& s, int32_t number, int16_t mark) {
    // Callers turn a false return into Statement::Stop, which ends the reading of analyses.
    if (int32_t(s.variables.size()) >= kMaxVariables) {
        program::show_error(2, msg::kMcaTooManyVariables);
        return false;
    }
    // The two vectors grow together: entry i of usage belongs to entry i of variables.
    s.variables.push_back(int16_t(number));
    s.usage.push_back(mark);
    return true;
}

// The statement's checks; the message number of the first that fails, 0 when all pass.
// predictor OUT: the predictor of kMcaPredictorInRole.
int32_t statement_error(int32_t dependent, int32_t weight, int32_t identifier,
                        const std::vector<int32_t>& conv, int32_t& predictor) {
    if (dependent == 0) return msg::kMcaNoDependent;
    // Weight and identifier may both be 0, meaning absent, so their equality counts only for a
    // nonzero weight. The dependent number is already known to be nonzero here.
    if (weight == dependent || identifier == dependent || (weight != 0 && weight == identifier))
        return msg::kMcaRolesClash;
    // Codes in conv are never 0, so an absent weight or identifier cannot match one.
    for (int32_t c : conv) {
        predictor = c;
        if (c == identifier || c == dependent || c == weight) return msg::kMcaPredictorInRole;
    }
    if (conv.empty()) return msg::kMcaNoPredictors;
    return 0;
}

// Erroneous lets reading go on, so that later statements are checked too, though the run fails in
// the end; Stop ends it at once.
enum class Statement { Accepted, Erroneous, Stop };

// Up to the statement checks nothing in the run state is changed, so an Erroneous statement leaves
// no trace. A Stop may leave variables already appended, but MCAANL then fails.
Statement accept(McaRun& s, std::span<const int32_t> v, std::span<const char> strings) {
    if (int32_t(s.analyses.size()) >= kMaxAnalyses) {
        program::show_error(2, msg::kMcaTooManyAnalyses);
        return Statement::Stop;
    }
    Analysis a;
    a.out_suffix = program::suffix_parameter(strings, v[aOutf], 0, "OUT");
    const int32_t weight = v[aWeig];
    a.missing = v[aMdva];
    a.outlier_rule = v[aOutl];
    // Real values travel in the same integer array as the others, and word_real gets them back.
    const float distance = word_real(v[aOutd]);
    a.outlier_distance = distance == 0 ? kDefaultDistance : distance;
    a.iterations = v[aIter];
    a.test = v[aTest];
    const float criterion = word_real(v[aCrit]);
    a.criterion = criterion == 0 ? kDefaultCriterion : criterion;
    const int32_t identifier = v[aIdva];
    // The variable number shares DEPV with a real maximum, so it arrives as a real and is cut to
    // an integer.
    const int32_t dependent = int32_t(word_real(v[aDepv]));
    const float maximum = word_real(v[aDepv + 1]);
    a.maximum = maximum == 0 ? kNoMaximum : maximum;
    std::vector<int32_t> conv;
    // The list ends at the first 0: values 3, 0, 5 give predictor 3 alone.
    for (int k = 0; k < kMaxPredictors && v[size_t(aConv + k)] != 0; ++k)
        conv.push_back(v[size_t(aConv + k)]);
    int32_t predictor = 0;
    if (const int32_t error = statement_error(dependent, weight, identifier, conv, predictor)) {
        if (error == msg::kMcaPredictorInRole) {
            program::show_error(2, error, {predictor});
        } else {
            program::show_error(2, error);
        }
        return Statement::Erroneous;
    }
    // Repeats are dropped and the first occurrence keeps its place: 3, 5, 3 becomes 3, 5, while
    // conv_count stays 3.
    std::vector<int32_t> distinct;
    for (int32_t c : conv) {
        if (std::find(distinct.begin(), distinct.end(), c) != distinct.end()) continue;
        if (int32_t(distinct.size()) >= kMaxPredictors) {
            program::show_error(2, msg::kMcaTooManyPredictors);
            return Statement::Stop;
        }
        distinct.push_back(c);
    }
    a.conv_count = int32_t(conv.size());
    // Judged after repeats are dropped, so 3, 3 is a one-predictor analysis.
    const bool single = distinct.size() == 1;
    // With one predictor the print and residual options are not taken over, even when the
    // statement gives them.
    if (!single) {
        a.print_code = (v[aTabl] != 0 ? kPrintTables : 0) + (v[aHist] != 0 ? kPrintHistory : 0);
        a.write_residuals = v[aWrit] != 0 ? 1 : 0;
        a.no_residual_print = v[aPrintResi] != 0 ? 0 : 1;
    }
    for (int32_t number : distinct) {
        int32_t at = position_of(s, number);
        if (at != 0) {
            int16_t& mark = s.usage[size_t(at - 1)];
            // A variable is masked in an analysis with several predictors and of other use in a
            // one-predictor analysis or another role. Meeting both makes it mixed, and no later
            // statement changes that back.
            if ((single && mark == kMaskedUse) || (!single && mark == kOtherUse)) mark = kMixedUse;
        } else {
            if (!append(s, number, single ? kOtherUse : kMaskedUse)) return Statement::Stop;
            // After the append the list's size is the new entry's position from 1.
            at = int32_t(s.variables.size());
        }
        a.predictors.push_back(at);
        // All bits set admits every code the mask can hold; a single predictor does without a
        // mask.
        a.masks.push_back(single ? 0u : ~0u);
    }
    a.marked.assign(distinct.size(), true);
    // Weight, dependent and identifying variable, appended in that order when new.
    const std::array<int32_t, 3> roles = {weight, dependent, identifier};
    std::array<int32_t, 3> positions{};
    for (size_t r = 0; r < roles.size(); ++r) {
        if (roles[r] == 0) continue;
        positions[r] = position_of(s, roles[r]);
        // The checks keep this statement's predictors out of these roles, so a masked mark found
        // here comes from an earlier analysis.
        if (positions[r] != 0 && s.usage[size_t(positions[r] - 1)] == kMaskedUse)
            s.usage[size_t(positions[r] - 1)] = kMixedUse;
    }
    // The roles present differ from one another, so appending one cannot make another's 0 position
    // out of date.
    for (size_t r = 0; r < roles.size(); ++r) {
        if (roles[r] == 0 || positions[r] != 0) continue;
        if (!append(s, roles[r], kOtherUse)) return Statement::Stop;
        positions[r] = int32_t(s.variables.size());
    }
    a.weight = positions[0];
    a.dependent = positions[1];
    a.identifier = positions[2];
    a.number = int32_t(s.analyses.size()) + 1;
    s.analyses.push_back(std::move(a));
    return Statement::Accepted;
}

// Returns 0 when the title, filter and global parameters are all read, otherwise 1.
int32_t read_global(McaRun& s, Workspace& W) {
    int32_t status = 0;
    RDFILT(s.title.ref(), W, s.filter, status);
    if (status != 0) return 1;
    show(msg::kMcaTitle, {s.title.str()});
    show(msg::kMcaParameters);
    std::array<int32_t, kGlobalEntries> slots{};
    std::array<int32_t, 5> v{};
    std::array<char, 4> strings{};
    const int32_t result = program::read_parameters(kGlobalTable.words(), slots, v, strings);
    if (result == 1) return 1;
    // Result 2 means that no parameters were found, and it gets its message here; result 1 returns
    // without a further one.
    if (result == 2) {
        program::show_error(2, msg::kMcaNoParameters);
        return 1;
    }
    s.suffix = program::suffix_parameter(strings, v[gInfi], 0, "IN");
    s.bad_data = v[gBadd];
    s.case_limit = v[gMaxc];
    // CDIC wins when both words are given, since it is tested first.
    s.dictionary_print = v[gCdic] != 0 ? 2 : v[gDict] != 0 ? 1 : 0;
    show(msg::kMcaOptions);
    OPTRNU(kResultsUnit, s.dictionary_print, s.suffix.view(), s.case_limit, 0, 0);
    OPTBDU(kResultsUnit, s.bad_data);
    show(msg::kMcaAnalyses);
    return 0;
}

}  // namespace

// Reads on past bad statements to check as many as possible, but one bad statement is enough to
// return 1.
int32_t MCAANL(McaRun& s) {
    bool erroneous = false;
    for (;;) {
        // Fresh arrays for each statement keep values of the previous one from carrying over.
        std::array<int32_t, kAnalysisEntries> slots{};
        std::array<int32_t, kAnalysisValues> v{};
        std::array<char, 4> strings{};
        const int32_t result = program::read_parameters(kAnalysisTable.words(), slots, v, strings);
        if (result == 1) {
            erroneous = true;
            continue;
        }
        if (result == 2) {
            // The complaint about a missing analysis is made only when no statement was met at
            // all, not when those met were bad.
            if (s.analyses.empty() && !erroneous) {
                program::show_error(2, msg::kMcaNoAnalysis);
                return 1;
            }
            break;
        }
        const Statement outcome = accept(s, v, strings);
        if (outcome == Statement::Stop) return 1;
        if (outcome == Statement::Erroneous) erroneous = true;
    }
    if (erroneous) return 1;
    bool warned = false;
    // Mixed entries end as masked, with one warning for the whole run however many there are. This
    // waits for the last statement because any of them can still change a mark.
    for (int16_t& mark : s.usage) {
        if (mark != kMixedUse) continue;
        mark = kMaskedUse;
        if (!warned) program::show_error(1, msg::kMcaMixedRoles);
        warned = true;
    }
    return 0;
}

// The global statement must come first, and the data step's own result is returned as the outcome.
int32_t MCASET(McaRun& s, Workspace& W) {
    if (read_global(s, W) != 0) return 1;
    if (MCAANL(s) != 0 || s.variables.empty()) return 1;
    return MCADAT(s, W);
}

}  // namespace korva::mca
