// MANOVA's keyword tables and statements: the run title and filter, the parameter statement,
// the factor and test statements with all their checks (every one of them read before the run
// fails), and the option lines.
#include <algorithm>
#include <array>
#include <span>

#include "engine/core/keyword_reader.h"
#include "engine/programs/common/common_keywords.h"
#include "engine/programs/common/keyword_table_builder.h"
#include "engine/core/message_numbers.h"
#include "engine/core/option_lines.h"
#include "engine/core/print_service.h"
#include "engine/data/filter_statements.h"
#include "engine/programs/anova/manova/manova_state.h"

namespace korva::manova {

namespace {

// A list value the user did not give.
constexpr int32_t kNotGiven = -99999;

// The number after a list keyword is how many values it can hold, and the last argument is what
// fills the places left unused: 0 for DEPV and COVA, kNotGiven for AUGM and REOR. The code below
// finds the end of a list by its filler, so the two must change together.
constexpr auto kParameterTable = program::keyword_table(
    program::input_suffix_keyword(),
    program::bad_data_keyword(),
    program::missing_codes_keyword(
        {.both = kMdBoth, .md1 = kMd1Only, .md2 = kMd2Only, .none = kMdNone}),
    program::case_limit_keyword(),
    program::integer_keyword("DEPV", kMaxDependents, 0),
    program::integer_keyword("COVA", kMaxCovariates, 0),
    program::integer_keyword("AUGM", 2, kNotGiven),
    program::integer_keyword("REOR", kMaxReorder, kNotGiven),
    program::word_set_keyword("PRIN", {"DICT", "CDIC"}));
// Both counts come from the table and size the arrays given to read_parameters, so they follow
// when a keyword is added.
constexpr int32_t kParameterEntries = kParameterTable.entry_count();
// Positions in the array of values read. A list keyword gives the place of its first value, so the
// second AUGM value is at pAugm + 1.
constexpr int pInfi = kParameterTable.value("INFI"), pBadd = kParameterTable.value("BADD"),
              pMdva = kParameterTable.value("MDVA"), pMaxc = kParameterTable.value("MAXC"),
              pDepv = kParameterTable.value("DEPV"), pCova = kParameterTable.value("COVA"),
              pAugm = kParameterTable.value("AUGM"), pReor = kParameterTable.value("REOR"),
              pDict = kParameterTable.value("PRIN", "DICT"),
              pCdic = kParameterTable.value("PRIN", "CDIC");
constexpr int kParameterValues = kParameterTable.value_count();

// FACT takes eleven values: the factor's variable number, then up to ten level codes. The filler
// is kNotGiven and not 0, because 0 can be a level code, and a DEGF of 0 must be told from one
// left out.
constexpr auto kStatementTable = program::keyword_table(
    program::integer_keyword("FACT", 1 + kMaxLevels, kNotGiven),
    program::choice_keyword("CONT", {{"NOMI", kNominal}, {"HELM", kHelmert}}),
    program::text_keyword("TEST", 12),
    program::integer_keyword("DEGF", 1, kNotGiven));
constexpr int32_t kStatementEntries = kStatementTable.entry_count();
constexpr int sFact = kStatementTable.value("FACT"), sCont = kStatementTable.value("CONT"),
              sTest = kStatementTable.value("TEST"), sDegf = kStatementTable.value("DEGF");
constexpr int kStatementValues = kStatementTable.value_count();
// Where the names FACT and CONT stand in the statement table.
constexpr size_t kFactName = 1, kContName = 5;

// The codes a run raised, each written when raised.
struct Raised {
    // Stays true once set, so an error in an early factor statement still fails the run after the
    // later statements have been read.
    bool any = false;
    void raise(int32_t code) {
        MNVMSG(kResultsUnit, code);
        any = true;
    }
};

// Copies the values before the first stop. A list that fills all its places has no stop and is
// taken whole.
std::vector<int32_t> until(std::span<const int32_t> values, int32_t stop) {
    std::vector<int32_t> out;
    for (int32_t v : values) {
        if (v == stop) break;
        out.push_back(v);
    }
    return out;
}

// The calls build the order the rest of the program counts on: dependents, then covariates, with
// read_factor adding the factor variables behind them.
void append(ManovaRun& s, const std::vector<int32_t>& numbers) {
    for (int32_t n : numbers) s.list.push_back(int16_t(n));
}

// Returns 1 when the statement can't be used and 0 to go on. A result of 1 from the reader ends it
// with no code raised here; otherwise the checks carry on after an error, so one run reports
// several.
int32_t read_parameter_statement(ManovaRun& s, Raised& raised) {
    std::array<int32_t, kParameterEntries> slots{};
    std::array<int32_t, kParameterValues> v{};
    std::array<char, 4> strings{};
    const int32_t result = program::read_parameters(kParameterTable.words(), slots, v, strings);
    if (result == 1) return 1;
    if (result == 2) {
        raised.raise(kNoParameters);
        return 1;
    }
    s.suffix = program::suffix_parameter(strings, v[pInfi], 0, "IN");
    s.bad_data = v[pBadd];
    s.missing = v[pMdva];
    s.case_limit = v[pMaxc];
    const std::span<const int32_t> values(v);
    // The first 0 ends the list: 3, 7, 0, 9 gives two dependents, 3 and 7.
    const std::vector<int32_t> dependents = until(values.subspan(pDepv, kMaxDependents), 0);
    const std::vector<int32_t> covariates = until(values.subspan(pCova, kMaxCovariates), 0);
    s.p = int32_t(dependents.size());
    s.covariates = int32_t(covariates.size());
    append(s, dependents);
    append(s, covariates);
    if (dependents.empty()) raised.raise(kNoDependent);
    // The matrices of the error term and the tests hold at most this many variables.
    if (s.analysed() > kMaxAnalysed) raised.raise(kTooManyVariables);
    // Both AUGM values or neither must be given. Their range is tested in check_after_statements,
    // since the number of cells isn't known before the factors are read.
    const bool first = v[pAugm] != kNotGiven, last = v[pAugm + 1] != kNotGiven;
    if (first && last) {
        s.augmented = true;
        s.augment_first = v[pAugm];
        s.augment_last = v[pAugm + 1];
    } else if (first || last) {
        raised.raise(kBadAugmentation);
    }
    s.reorder = until(values.subspan(pReor, kMaxReorder), kNotGiven);
    const int32_t n = int32_t(s.reorder.size());
    // The n values must be the numbers 1 to n in some order. 2, 3, 1 passes; 1, 3 fails because 3
    // is above n = 2, and 2, 2 fails on the repeat. The loop stops at the first bad value so that
    // the message comes once.
    for (size_t k = 0; k < s.reorder.size(); ++k) {
        const int32_t r = s.reorder[k];
        if (r < 1 || r > n ||
            std::find(s.reorder.begin(), s.reorder.begin() + long(k), r) !=
                s.reorder.begin() + long(k)) {
            raised.raise(kBadReorder);
            break;
        }
    }
    // CDIC outranks DICT when both are given.
    s.dictionary_print = v[pCdic] != 0 ? 2 : v[pDict] != 0 ? 1 : 0;
    return raised.any ? 1 : 0;
}

// Adds one test. The first test decides whether the step states degrees of freedom, and each later
// one must do the same.
void read_test(ManovaRun& s, std::span<const int32_t> v, std::span<const char> strings,
               Raised& raised) {
    const bool has_degrees = v[sDegf] != kNotGiven;
    if (int32_t(s.tests.size()) == kMaxTests) {
        raised.raise(kTooManyTests);
        return;
    }
    Test t;
    t.name = std::string(strings.data(), 12);
    // A name shorter than 12 characters is padded with blanks where the buffer still holds zero
    // bytes.
    std::replace(t.name.begin(), t.name.end(), '\0', ' ');
    // If the first test has DEGF=2 and the second has none, the second raises kDegreesMissing; the
    // other way round it raises kDegreesUnexpected.
    if (s.tests.empty()) s.degrees_mode = has_degrees;
    if (s.degrees_mode) {
        if (!has_degrees) {
            raised.raise(kDegreesMissing);
        } else {
            t.degrees = v[sDegf];
            if (t.degrees < 1) raised.raise(kDegreesBelowOne);
        }
    } else if (has_degrees) {
        raised.raise(kDegreesUnexpected);
    }
    // A test with a wrong DEGF is kept as well, so the number of tests compared later is the
    // number the user wrote.
    s.tests.push_back(std::move(t));
}

// Adds one factor: its variable to the end of the list, its level codes and contrast to the
// factors, and its levels to the cell count.
void read_factor(ManovaRun& s, std::span<const int32_t> v, Raised& raised) {
    if (int32_t(s.factors.size()) == kMaxFactors) {
        raised.raise(kTooManyFactors);
        return;
    }
    if (int32_t(s.list.size()) == kMaxList) {
        raised.raise(kListFull);
        return;
    }
    s.list.push_back(int16_t(v[sFact]));
    Factor f;
    for (int32_t c : until(v.subspan(sFact + 1, kMaxLevels), kNotGiven))
        f.codes.push_back(float(c));
    f.contrast = v[sCont];
    // One factor raises at most one of these codes, and the cell count grows only when none
    // applies. Factors of 10, 10 and 3 levels make 300 cells; a further one of 2 levels would make
    // 600, is refused, and leaves the count at 300.
    if (f.codes.size() < 2) {
        raised.raise(kTooFewLevels);
    } else if (std::any_of(f.codes.begin(), f.codes.end(), [&](float c) {
                   return std::count(f.codes.begin(), f.codes.end(), c) > 1;
               })) {
        raised.raise(kRepeatedLevel);
    } else if (int64_t(s.cells) * int64_t(f.codes.size()) > kMaxCells) {
        raised.raise(kTooManyCells);
    } else {
        s.cells *= int32_t(f.codes.size());
    }
    // The factor keeps its place so that the list and the factors stay in step.
    s.factors.push_back(std::move(f));
}

// Factor and test statements up to the end of the step's statements; true when one was in error.
bool read_factor_and_test_statements(ManovaRun& s, Raised& raised) {
    // A copy of the table, because the loop blanks two of its keywords once a test has been read.
    std::array<int32_t, std::size(kStatementTable.words())> table{};
    std::copy(std::begin(kStatementTable.words()), std::end(kStatementTable.words()), table.begin());
    bool erroneous = false;
    for (;;) {
        // After the first test statement a factor statement is an unknown keyword.
        if (!s.tests.empty()) table[kFactName] = table[kContName] = key_word("");
        // Made anew for each statement so that no value of the one before is carried over.
        std::array<int32_t, kStatementEntries> slots{};
        std::array<int32_t, kStatementValues> v{};
        std::array<char, 12> strings{};
        const int32_t result = program::read_parameters(table, slots, v, strings);
        if (result == 2) break;
        // The reader found the statement in error. It is passed over and reading goes on, so that
        // errors in later statements are reported too.
        if (result == 1) {
            erroneous = true;
            continue;
        }
        const bool has_factor = v[sFact] != kNotGiven;
        const bool has_test = v[sTest] > 0;
        // The order of these checks matters: a test before any factor ends here, so read_test is
        // reached only when a factor is already held.
        if (!has_factor && s.factors.empty()) {
            raised.raise(kNoFactorFirst);
        } else if (has_factor && has_test) {
            raised.raise(kFactorAndTest);
        } else if (has_factor && v[sDegf] != kNotGiven && v[sDegf] > 0) {
            raised.raise(kFactorDegrees);
        } else if (has_test) {
            read_test(s, v, strings, raised);
        } else if (has_factor) {
            read_factor(s, v, raised);
        }
    }
    // Returned apart from raised, which knows nothing of statements the reader itself refused.
    return erroneous;
}

// One effect for each subset of the factors, the empty one included: 3 factors give 8, and the
// limit of 8 factors gives 256.
int32_t effect_count(const ManovaRun& s) { return 1 << s.factors.size(); }

// Checks what can be judged only when all statements are in, such as limits that depend on the
// final number of cells.
void check_after_statements(ManovaRun& s, Raised& raised) {
    // Skipped after an earlier error, since a refused statement could itself be why a factor or
    // test is lacking or the cell count is too small.
    if (!raised.any) {
        if (s.factors.empty()) {
            raised.raise(kNoFactorFirst);
        } else if (s.tests.empty()) {
            raised.raise(kNoTest);
        } else if (s.augmented &&
                   !(1 <= s.augment_first && s.augment_first < s.augment_last &&
                     s.augment_last <= s.cells)) {
            raised.raise(kBadAugmentation);
        }
    }
    const int32_t tests = int32_t(s.tests.size());
    int64_t stated = 0;
    // Tests without DEGF add 0. With factors of 2 and 3 levels there are 6 cells and 4 effects: a
    // fifth test is too many without DEGF, while with DEGF the stated degrees may add up to 6.
    for (const Test& t : s.tests) stated += t.degrees;
    // A test beyond the effects, or beyond the terms, would have no degrees of freedom.
    if (tests > s.cells || (!s.degrees_mode && !s.factors.empty() && tests > effect_count(s)) ||
        (s.degrees_mode && stated > s.cells))
        raised.raise(kTooManyTests);
    // Together with the check made when REOR was read, this gives each test exactly one place in
    // the new order.
    if (!s.reorder.empty() && int32_t(s.reorder.size()) != tests) raised.raise(kReorderLength);
    if (s.list.empty()) raised.raise(kNoVariables);
    // Covers the whole list, so a variable may not be both dependent and covariate, or both
    // covariate and factor. One message is written however many repeats there are.
    for (size_t a = 0; a < s.list.size(); ++a)
        if (std::find(s.list.begin() + long(a) + 1, s.list.end(), s.list[a]) != s.list.end()) {
            raised.raise(kRepeatedVariable);
            break;
        }
}

void list_options(const ManovaRun& s) {
    show(msg::kMnvOptions);
    OPTRNU(kResultsUnit, s.dictionary_print, s.suffix.view(), s.case_limit, 0, 0);
    OPTMDU(kResultsUnit, s.missing, TextView(std::string_view("3120")));
    OPTBDU(kResultsUnit, s.bad_data);
    if (s.augmented) {
        show(msg::kMnvAugmentation, {s.augment_first, s.augment_last});
    } else {
        show(msg::kMnvNoAugmentation);
    }
    show(msg::kMnvDependentList);
    // PRTVLS is given positions counted from 1: with 3 dependents and 2 covariates, 1 to 3 here
    // and 4 to 5 below.
    PRTVLS(s.list, 1, s.p);
    if (s.covariates > 0) {
        show(msg::kMnvCovariateList);
        PRTVLS(s.list, s.p + 1, s.analysed());
    }
    if (!s.reorder.empty()) {
        show(msg::kMnvReordering);
        std::vector<FormatValue> values(s.reorder.begin(), s.reorder.end());
        put("(7X,35I3)", values);
    } else {
        show(msg::kMnvNoReordering);
    }
}

}  // namespace

// Returns 0 to go on and 1 to fail. The parameter statement must come first, because it puts the
// dependents and covariates at the head of the list; if it fails, the factor and test statements
// are not read.
int32_t read_statements(ManovaRun& s, Workspace& W) {
    int32_t status = 0;
    RDFILT(s.title.ref(), W, s.filter, status);
    if (status != 0) return 1;
    put("('0Label:  ',A80)", {s.title.str()});
    PARUNT(1, kResultsUnit);
    show(msg::kMnvParameters);
    Raised raised;
    if (read_parameter_statement(s, raised) != 0) return 1;
    const bool erroneous = read_factor_and_test_statements(s, raised);
    // Runs even when a statement was in error, so that its messages are written as well before the
    // run fails.
    check_after_statements(s, raised);
    if (raised.any || erroneous) return 1;
    list_options(s);
    return 0;
}

}  // namespace korva::manova
