// REGRESSN's statements: the run title and filter, the global statement, the optional category
// statement, the regression statements (every one read, checked and echoed before the run fails
// on an erroneous one), and the option summary.
#include <algorithm>
#include <array>
#include <span>
#include <string>

#include "engine/core/keyword_reader.h"
#include "engine/core/listing_markup.h"
#include "engine/core/message_numbers.h"
#include "engine/core/option_lines.h"
#include "engine/core/print_service.h"
#include "engine/core/statement_reader.h"
#include "engine/data/filter_statements.h"
#include "engine/programs/common/common_keywords.h"
#include "engine/programs/common/keyword_table_builder.h"
#include "engine/programs/common/program_frame.h"
#include "engine/programs/regression/regressn/regressn_categories.h"
#include "engine/programs/regression/regressn/regressn_state.h"

namespace korva::regressn {

namespace {

// The order of the entries fixes the value slots, so an entry added ahead of others moves theirs.
constexpr auto kGlobalTable = program::keyword_table(
    program::input_suffix_keyword(),
    program::bad_data_keyword(),
    program::integer_keyword("CASE", 1, 0),
    program::word_set_keyword("PRIN", {"DICT", "CDIC", "XMOM", "XPRO", "MATR"}),
    program::integer_keyword("MDHA", 1, 0),
    program::weight_keyword(),
    program::choice_keyword("INPU", {{"RAWD", 0}, {"MATR", 1}}),
    program::integer_keyword("IDVA", 1, 0),
    program::word_set_keyword("WRIT", {"MATR"}),
    program::bare_keyword({{"", 0}, {"CATE", 1}}),
    program::case_limit_keyword(kAllCases),
    program::missing_codes_keyword(
        {.both = kBoth, .md1 = kMd1Only, .md2 = kMd2Only, .none = kNone}));
constexpr int32_t kGlobalEntries = kGlobalTable.entry_count();
// The slots are looked up by keyword at compile time, which keeps the readers below in step with
// the table.
constexpr int gInfi = kGlobalTable.value("INFI"), gBadd = kGlobalTable.value("BADD"),
              gCase = kGlobalTable.value("CASE"), gDict = kGlobalTable.value("PRIN", "DICT"),
              gCdic = kGlobalTable.value("PRIN", "CDIC"),
              gXmom = kGlobalTable.value("PRIN", "XMOM"),
              gXpro = kGlobalTable.value("PRIN", "XPRO"), gMatr = kGlobalTable.value("PRIN", "MATR"),
              gMdha = kGlobalTable.value("MDHA"), gWeig = kGlobalTable.value("WEIG"),
              gInpu = kGlobalTable.value("INPU"), gIdva = kGlobalTable.value("IDVA"),
              gWrit = kGlobalTable.value("WRIT"), gCate = kGlobalTable.bare_value("CATE"),
              gMaxc = kGlobalTable.value("MAXC"), gMdva = kGlobalTable.value("MDVA");
constexpr int kGlobalValues = kGlobalTable.value_count();

// Stands for an omitted CONS, since 0 is a meaningful answer: CONS=0 drops the constant, this
// value keeps it, and any other number is refused.
constexpr int32_t kNotGiven = -99999999;
constexpr auto kRegressionTable = program::keyword_table(
    program::integer_keyword("CONS", 1, kNotGiven),
    program::choice_keyword("METH", {{"STAN", kStandard}, {"STEP", kStepwise},
        {"DESC", kDescending}}),
    program::real_keyword("FINR", 1, 0.0f),
    program::real_keyword("FOUT", 1, 0.0f),
    program::word_set_keyword("WRIT", {"RESI"}),
    program::word_set_keyword("PRIN", {"STEP", "RESI", "ERES", "INVE"}),
    program::output_suffix_keyword(),
    program::integer_keyword("DEPV", 1, 0),
    program::integer_keyword("PART", kMaxListed, 0),
    program::integer_keyword("FORC", kMaxListed, 0),
    program::integer_keyword("VARS", kMaxListed, 0));
constexpr int32_t kRegressionEntries = kRegressionTable.entry_count();
// rPart, rForc and rVars are each the first of kMaxListed consecutive slots; the lists are read
// from there.
constexpr int rCons = kRegressionTable.value("CONS"), rMeth = kRegressionTable.value("METH"),
              rFinr = kRegressionTable.value("FINR"), rFout = kRegressionTable.value("FOUT"),
              rWrit = kRegressionTable.value("WRIT"),
              rStep = kRegressionTable.value("PRIN", "STEP"), rResi = kRegressionTable.value("PRIN", "RESI"),
              rEres = kRegressionTable.value("PRIN", "ERES"),
              rInve = kRegressionTable.value("PRIN", "INVE"),
              rOutf = kRegressionTable.value("OUTF"), rDepv = kRegressionTable.value("DEPV"),
              rPart = kRegressionTable.value("PART"), rForc = kRegressionTable.value("FORC"),
              rVars = kRegressionTable.value("VARS");
constexpr int kRegressionValues = kRegressionTable.value_count();

using RegressionValues = std::array<int32_t, kRegressionValues>;

std::vector<int32_t> listed(const RegressionValues& v, int at) {
    std::vector<int32_t> out;
    // The first zero ends the list, so 5, 7, 0, 9 gives 5 and 7. The bound on k keeps a full list
    // from running into the slots of the next keyword.
    for (int k = at; k < at + kMaxListed && v[size_t(k)] != 0; ++k) out.push_back(v[size_t(k)]);
    return out;
}

bool has(const std::vector<int32_t>& list, int32_t v) {
    return std::find(list.begin(), list.end(), v) != list.end();
}

void read_global(RegressnRun& s) {
    program::show(program::Printing::Direct, msg::kRegGlobalParameters);
    std::array<int32_t, kGlobalEntries> slots{};
    std::array<int32_t, kGlobalValues> v{};
    std::array<char, 4> strings{};
    const int32_t result = program::read_parameters(kGlobalTable.words(), slots, v, strings);
    // Result 1 ends the step with no further message from here, while 2 is reported as a missing
    // statement.
    if (result == 1) end_step();
    if (result == 2) program::fail_step(program::Printing::Direct, msg::kRegNoStatement);
    s.matrix_input = v[gInpu];
    // CDIC outranks DICT: both together give 2, DICT alone 1, neither 0.
    s.dictionary_print = v[gCdic] != 0 ? 2 : v[gDict] != 0 ? 1 : 0;
    s.case_limit = v[gMaxc];
    s.categories_given = v[gCate] != 0;
    s.print_correlations = v[gMatr] != 0;
    // These settings concern the raw data pass and are taken over only for it; everything after
    // this block applies to matrix input alone.
    if (s.matrix_input == 0) {
        s.suffix = program::suffix_parameter(strings, v[gInfi], 0, "IN");
        s.missing_tolerance = v[gMdha];
        s.weight = v[gWeig];
        s.identifier = v[gIdva];
        s.bad_data = v[gBadd];
        s.missing = v[gMdva];
        s.write_matrix = v[gWrit] != 0;
        s.print_cross_products = v[gXpro] != 0;
        s.print_moments = v[gXmom] != 0;
        return;
    }
    // read_file later takes s.n from this value, so a matrix run needs CASE of at least 2; an
    // omitted CASE is 0 and fails here too.
    if (v[gCase] <= 1) program::fail_step(program::Printing::Direct, msg::kRegMatrixCases);
    s.case_count = v[gCase];
    s.suffix = program::suffix_parameter(strings, v[gInfi], 0, "IN");
    // A weight is only reported: the run goes on and s.weight is not set from it.
    if (v[gWeig] != 0) program::show_error(1, msg::kRegMatrixWeight);
    s.missing = kNone;
}

void read_category_statement(RegressnRun& s) {
    STMCOM.echo = -1;
    int32_t length = 0, status = 0;
    const bool read = RDSTMT(1, length, status);
    // The echo setting is put back before any of the exits below, so it holds for this one read
    // only.
    STMCOM.echo = 0;
    if (!read) program::fail_step(program::Printing::Direct, msg::kRegNoStatement);
    if (status != 0) end_step();
    // A negative length is taken as 0 and so ends as an empty statement.
    std::string text(STMCOM.text.data(), size_t(std::max(length, 0)));
    // Blanks go from inside the text as well as from its ends, so read_categories never meets one
    // and a statement of blanks alone counts as empty.
    std::erase_if(text, [](char c) { return c == ' ' || c == '\t' || c == '\r'; });
    if (text.empty()) program::fail_step(program::Printing::Direct, msg::kRegEmptyCategories);
    // The error cases need no break, because fail_step does not return.
    switch (read_categories(text, s.categories)) {
        case CategoryError::None:
            break;
        case CategoryError::Syntax:
            program::fail_step(program::Printing::Direct, msg::kRegCategorySyntax);
        case CategoryError::TooManyCodes:
            program::fail_step(program::Printing::Direct, msg::kRegTooManyCodes);
        case CategoryError::TooManyEntries:
            program::fail_step(program::Printing::Direct, msg::kRegTooManyVariables);
    }
    // Category entries must head the master list, one for each entry, before any regression adds a
    // plain variable; master_indexes relies on this split.
    for (const CategoryEntry& e : s.categories) s.master.push_back(e.variable);
}

// Outcome of one regression statement's checks.
enum class Checked { Accepted, Rejected, Overflow };

// Overflow is kept apart because read_regressions stops at once on it, while after Rejected it
// goes on to check the remaining statements.
Checked refuse(int32_t number) {
    program::show_error(2, number);
    return number == msg::kRegTooManyVariables ? Checked::Overflow : Checked::Rejected;
}

// Master indexes (from 1) of variable v: all its dummies, or its plain entry (appended when new).
bool master_indexes(RegressnRun& s, int32_t v, std::vector<int16_t>& out, bool& categorical) {
    categorical = false;
    // The search runs on after a hit to collect every dummy: with master 12, 12, 12, 5, variable
    // 12 gives indexes 1, 2 and 3.
    for (int32_t i = 0; i < s.category_count(); ++i) {
        if (s.master[size_t(i)] == v) {
            out.push_back(int16_t(i + 1));
            categorical = true;
        }
    }
    if (categorical) return true;
    // Plain entries are added only when not found, so each number occurs once here and the first
    // hit is enough.
    for (int32_t i = s.category_count(); i < s.master_count(); ++i) {
        if (s.master[size_t(i)] == v) {
            out.push_back(int16_t(i + 1));
            return true;
        }
    }
    // The limit is tested before the append, so on false the list is as it was.
    if (s.master_count() >= kMaxVariables) return false;
    s.master.push_back(int16_t(v));
    // The count is taken after the append and is therefore the new entry's index counted from 1.
    out.push_back(int16_t(s.master_count()));
    return true;
}

// Marks the positions of the listed variables; a listed variable not in the regression is bad.
// OUT the position count marked.
bool mark(const RegressnRun& s, const Regression& r, const std::vector<int32_t>& listed,
          int32_t dependent_variable, int32_t dependent_error, int32_t absent_error,
          const std::function<void(size_t)>& at, int32_t& error) {
    for (int32_t v : listed) {
        // The dependent variable is itself in r.variables, so without this test the search would
        // find it and its status of 0 would be overwritten.
        if (v == dependent_variable) {
            error = dependent_error;
            return false;
        }
        bool found = false;
        // No early exit: a categorical variable has several positions, and all of them must be
        // marked.
        for (size_t p = 0; p < r.variables.size(); ++p) {
            if (s.master[size_t(r.variables[p] - 1)] == v) {
                at(p);
                found = true;
            }
        }
        if (!found) {
            error = absent_error;
            return false;
        }
    }
    return true;
}

// Stops at the first fault, with refuse printing its message. Options and lists are checked first;
// the master list is touched only after that, and each later refusal puts it back. The caller
// keeps r only when the result is Accepted.
Checked check_regression(RegressnRun& s, const RegressionValues& v,
                         const std::array<char, 4>& strings, Regression& r) {
    if (v[rCons] == 0) {
        r.no_constant = 1;
    } else if (v[rCons] != kNotGiven) {
        return refuse(msg::kRegBadConstant);
    }
    // Matrix input cannot go without the constant: the request is reported, undone, and the
    // statement stays valid.
    if (r.no_constant != 0 && s.matrix_input != 0) {
        program::show_error(1, msg::kRegMatrixConstant);
        r.no_constant = 0;
    }
    const bool print_resi = v[rResi] != 0, print_eres = v[rEres] != 0;
    // With matrix input the residual options are not taken over, so asking for residuals there
    // does not lead to a demand for an identifier.
    if (s.matrix_input == 0) {
        r.residual_options = (v[rWrit] != 0 ? kWriteResiduals : 0) |
                             (print_resi ? kPrintResiduals : 0) | (print_eres ? kPrintOrdered : 0) |
                             (print_resi && print_eres ? 8 : 0);
    }
    r.out_suffix = program::suffix_parameter(strings, v[rOutf], 0, "OUT");
    if (r.residual_options != 0 && s.identifier == 0) return refuse(msg::kRegResidualsNeedIdentifier);
    r.method = v[rMeth];
    // Step printing is on (0) only when STEP is asked for and the method is not the standard one.
    r.step_print_off = (r.method != kStandard && v[rStep] != 0) ? 0 : 1;
    r.enter = word_real(v[rFinr]);
    r.remove = word_real(v[rFout]);
    // The default must be filled in before the comparison: with FINR omitted, FOUT=0.01 is refused
    // because 0.001 is less than 0.01. Equal thresholds pass.
    if (r.enter == 0.0f) r.enter = 0.001f;
    if (r.enter < 0.0f || r.enter < r.remove) return refuse(msg::kRegBadThresholds);
    std::vector<int32_t> predictors;
    for (int k = rVars; k < rVars + kMaxListed; ++k) {
        // A zero normally marks the unused rest of the list. A nonzero value behind it means a
        // zero was given as a variable number: 3, 5, 0, 0 is accepted, 3, 0, 5 is refused.
        if (v[size_t(k)] == 0) {
            for (int j = k + 1; j < rVars + kMaxListed; ++j)
                if (v[size_t(j)] != 0) return refuse(msg::kRegZeroInList);
            break;
        }
        predictors.push_back(v[size_t(k)]);
    }
    if (predictors.empty()) return refuse(msg::kRegNoPredictors);
    const int32_t dependent = v[rDepv];
    if (dependent == 0) return refuse(msg::kRegNoDependent);
    if (has(predictors, dependent)) return refuse(msg::kRegPredictorIsDependent);
    // Each predictor is looked for among those before it: in 4, 7, 4 the third finds the first. A
    // repeat would put the same master index into r.variables twice.
    for (size_t k = 0; k < predictors.size(); ++k)
        if (std::find(predictors.begin(), predictors.begin() + long(k), predictors[k]) !=
            predictors.begin() + long(k))
            return refuse(msg::kRegPredictorTwice);
    std::vector<int32_t> all = predictors;
    // The dependent variable goes last, so that its index is the last one in r.variables after the
    // loop below.
    all.push_back(dependent);
    // A statement may add new variables to the master list only when it is accepted.
    const std::vector<int16_t> master_before = s.master;
    auto restore = [&](Checked c) {
        s.master = master_before;
        return c;
    };
    for (int32_t var : all) {
        bool categorical = false;
        if (!master_indexes(s, var, r.variables, categorical))
            return restore(refuse(msg::kRegTooManyVariables));
        // A categorical variable can bring several indexes, whereas the regression has a single
        // dependent position.
        if (categorical && var == dependent) return restore(refuse(msg::kRegCategoricalDependent));
        if (int32_t(r.variables.size()) > kMaxVariables)
            return restore(refuse(msg::kRegTooManyVariables));
    }
    // Must be taken before the sort, which moves the entry. With predictors at 3 and 1 and the
    // dependent at 2, the list 3, 1, 2 becomes 1, 2, 3, the status 1, 0, 1 and r.dependent 1, a
    // position counted from 0.
    const int16_t dependent_index = r.variables.back();
    std::sort(r.variables.begin(), r.variables.end());
    // Status values: 1 for an ordinary predictor, 0 for the dependent, 2 for a forced one; a minus
    // sign marks the variables listed under PART.
    r.status.assign(r.variables.size(), 1);
    for (size_t p = 0; p < r.variables.size(); ++p) {
        if (r.variables[p] == dependent_index) {
            r.status[p] = 0;
            r.dependent = int32_t(p);
        }
    }
    int32_t error = 0;
    // The standard method ignores FORC, even a list that would otherwise be refused.
    if (r.method != kStandard) {
        const std::vector<int32_t> forced = listed(v, rForc);
        if (!mark(s, r, forced, dependent, msg::kRegForcedDependent, msg::kRegForcedAbsent,
                  [&](size_t p) { r.status[p] = 2; }, error))
            return restore(refuse(error));
        // Counts positions, not variables, so a forced variable with three dummies adds 3. It must
        // precede the PART marks, which turn 2 into -2.
        r.forced_count = int32_t(std::count(r.status.begin(), r.status.end(), int16_t(2)));
    }
    // Taking the absolute value first keeps the mark negative when a variable is listed twice: a
    // forced one goes from 2 to -2 and stays there.
    const std::vector<int32_t> partial = listed(v, rPart);
    if (!mark(s, r, partial, dependent, msg::kRegPartialDependent, msg::kRegPartialAbsent,
              [&](size_t p) { r.status[p] = int16_t(-std::abs(r.status[p])); }, error))
        return restore(refuse(error));
    r.partial = partial.empty() ? 0 : 1;
    r.print_inverse = v[rInve] != 0 ? 1 : 0;
    return Checked::Accepted;
}

void read_regressions(RegressnRun& s) {
    bool rejected = false;
    for (;;) {
        put("(' ')");
        // Fresh arrays for each statement keep one statement's values out of the next.
        std::array<int32_t, kRegressionEntries> slots{};
        RegressionValues v{};
        std::array<char, 4> strings{};
        const int32_t result = program::read_parameters(kRegressionTable.words(), slots, v, strings);
        // Result 2 is the normal end: no further statement follows.
        if (result == 2) break;
        // Starting from Rejected makes a statement that could not be read count as a faulty one.
        Checked checked = Checked::Rejected;
        if (result == 0) {
            Regression r;
            checked = check_regression(s, v, strings, r);
            if (checked == Checked::Accepted) s.regressions.push_back(std::move(r));
        }
        put("('0 - - -')");
        if (checked == Checked::Overflow) end_step();
        if (checked != Checked::Accepted) rejected = true;
    }
    // With a rejected statement the reason has already been printed, so only a run without any
    // statement gets this message.
    if (s.regressions.empty() && !rejected)
        program::fail_step(program::Printing::Direct, msg::kRegNoRegressions);
    if (rejected) end_step();
    // These checks wait for the end of the loop, because the master list, category variables
    // included, is complete only then.
    const auto in_master = [&](int32_t v) {
        return std::find(s.master.begin(), s.master.end(), int16_t(v)) != s.master.end();
    };
    if (s.identifier != 0 && in_master(s.identifier))
        program::fail_step(program::Printing::Direct, msg::kRegIdentifierInList);
    if (s.weight != 0 && in_master(s.weight))
        program::fail_step(program::Printing::Direct, msg::kRegWeightInList);
}

void print_summary(const RegressnRun& s) {
    program::show(program::Printing::Direct, msg::kRegOptions);
    if (s.matrix_input == 0) {
        program::show(program::Printing::Direct, msg::kRegRawInput);
        OPTRNU(kResultsUnit, s.dictionary_print, s.suffix.view(), s.case_limit, 0, 0);
        OPTBDU(kResultsUnit, s.bad_data);
        OPTMDU(kResultsUnit, s.missing, std::string_view("3120"));
        if (s.weight != 0)
            program::show(program::Printing::Direct, msg::kRegWeightOption,
                          {std::string_view(program::variable_identifier(s.weight))});
        if (s.identifier != 0)
            program::show(program::Printing::Direct, msg::kRegIdentifierOption,
                          {std::string_view(program::variable_identifier(s.identifier))});
        program::show(program::Printing::Direct, msg::kRegTolerance, {s.missing_tolerance});
        if (s.missing_tolerance > 0)
            program::show(program::Printing::Direct, msg::kRegToleranceNote);
        if (s.categories_given) program::show(program::Printing::Direct, msg::kRegCategoriesOption);
        if (s.write_matrix) program::show(program::Printing::Direct, msg::kRegMatrixOutput);
    } else {
        program::show(program::Printing::Direct, msg::kRegMatrixInput);
        program::show(program::Printing::Direct, msg::kRegMatrixCaseCount, {s.case_count});
    }
    // The heading appears only when a line follows it. With matrix input that can come only from
    // the correlations, the one print option read_global takes over in that case.
    if (s.print_correlations || s.print_cross_products || s.print_moments) {
        program::show(program::Printing::Direct, msg::kRegPrints);
        if (s.print_moments) program::show(program::Printing::Direct, msg::kRegPrintMoments);
        if (s.print_cross_products)
            program::show(program::Printing::Direct, msg::kRegPrintCrossProducts);
        if (s.print_correlations)
            program::show(program::Printing::Direct, msg::kRegPrintCorrelations);
    }
}

// Stops the build when an entry moves these slots. CONS, METH, FINR, FOUT and WRIT take 0 to 4 and
// STEP 5, which puts RESI at 6; in the global table the five PRIN words follow three slots, which
// puts MATR at 7.
static_assert(gMatr == 7 && rResi == 6);  // CHECK-REWRITE
}  // namespace

// The order matters: the global statement tells whether a category statement follows, and that one
// must fill the head of the master list before the regressions look up their variables. The
// summary comes last, so it is printed only for a run whose statements all passed.
void REGPAR(RegressnRun& s, Workspace& W) {
    int32_t status = 0;
    RDFILT(s.title.ref(), W, s.filter, status);
    if (status != 0) end_step();
    program::show(program::Printing::Direct, msg::kRegTitle, {s.title.str()});
    read_global(s);
    if (s.categories_given)
        read_category_statement(s);
    read_regressions(s);
    print_summary(s);
}

}  // namespace korva::regressn
