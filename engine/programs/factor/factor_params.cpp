// FACTOR's two keyword tables (the main statement and the plot statements), the reading and
// checking of the statements into the run state, and the option lines printed after them.
#include <algorithm>
#include <array>
#include <span>

#include "engine/core/keyword_reader.h"
#include "engine/core/message_numbers.h"
#include "engine/core/option_lines.h"
#include "engine/core/print_fields.h"
#include "engine/core/print_service.h"
#include "engine/core/text_edit.h"
#include "engine/programs/common/common_keywords.h"
#include "engine/programs/common/keyword_table_builder.h"
#include "engine/programs/common/program_frame.h"
#include "engine/programs/common/statement_values.h"
#include "engine/programs/factor/factor_state.h"

namespace korva::factor {

namespace {

// An entry's number is its place in this table, counted from 1, and the Entry enum below repeats
// that order by hand. A new keyword must go in at the same place in both; the asserts stop the
// build when the two drift apart. The KAIS entry has no assert of its own, but it is held in place
// between PLOT and NFAC, which have.
constexpr auto kTable = program::keyword_table(
    program::bad_data_keyword(),
    program::integer_keyword("NSCA", 1, 0),
    program::choice_keyword("PLOT", {{"STAN", 0}, {"NOPL", -1}, {"USER", 2}}),
    program::bare_keyword({{"", 1}, {"KAIS", 0}}),
    program::integer_keyword("NFAC", 1, 0),
    program::integer_keyword("VMIN", 1, 0),
    program::choice_keyword("ROTA", {{"KAIS", 0}, {"NORO", -1}, {"UDEF", 1}}),
    program::input_suffix_keyword(),
    program::output_suffix_keyword(),
    program::text_keyword("OUTV", 4),
    program::text_keyword("FNAM", 4),
    program::output_buffer_keyword(),
    program::weight_keyword(),
    program::choice_keyword("MDHA", {{"PRIN", kPrincipalOnly}, {"ALL", kAllVariables}}),
    program::missing_codes_keyword(
        {.both = kBoth, .md1 = kMd1Only, .md2 = kMd2Only, .none = kNoCodes}),
    program::integer_keyword("NROT", 1, 1),
    program::case_limit_keyword(),
    program::word_set_keyword("PRIN", {"DICT", "CDIC", "STAT", "DATA", "OUTD", "OUTC", "MATR",
        "OFPR", "OFSU", "VFPR", "NOVF", "VFSU"}),
    program::word_set_keyword("ANAL", {"CRSP", "NOCR", "SSPR", "NSSP", "COVA", "CORR"}),
    program::word_set_keyword("WRIT", {"OBSE", "VARS"}),
    program::integer_keyword("IDVA", 1, 0),
    program::integer_keyword("TRAN", kMaxTransferred, 0),
    program::integer_keyword("PVAR", kMaxVariables, 0),
    program::integer_keyword("SVAR", kMaxVariables, 0));
// Numbering starts at 1 to match entry_number. The last entry must stay last, because kEntries
// takes its value and sizes the slots array in FAPARM.
enum Entry : int32_t {
    eBadd = 1, eNsca, ePlot, eKais, eNfac, eVmin, eRota, eInfi, eOutf, eOutv, eFnam, eMaxb, eWeig,
    eMdha, eMdva, eNrot, eMaxc, ePrin, eAnal, eWrit, eIdva, eTran, ePvar, eSvar, kEntries = eSvar
};
// The entries named as the table lists them.
static_assert(kTable.entry_number("BADD") == eBadd);
static_assert(kTable.entry_number("NSCA") == eNsca);
static_assert(kTable.entry_number("PLOT") == ePlot);
static_assert(kTable.entry_number("NFAC") == eNfac);
static_assert(kTable.entry_number("VMIN") == eVmin);
static_assert(kTable.entry_number("ROTA") == eRota);
static_assert(kTable.entry_number("INFI") == eInfi);
static_assert(kTable.entry_number("OUTF") == eOutf);
static_assert(kTable.entry_number("OUTV") == eOutv);
static_assert(kTable.entry_number("FNAM") == eFnam);
static_assert(kTable.entry_number("MAXB") == eMaxb);
static_assert(kTable.entry_number("WEIG") == eWeig);
static_assert(kTable.entry_number("MDHA") == eMdha);
static_assert(kTable.entry_number("MDVA") == eMdva);
static_assert(kTable.entry_number("NROT") == eNrot);
static_assert(kTable.entry_number("MAXC") == eMaxc);
static_assert(kTable.entry_number("PRIN") == ePrin);
static_assert(kTable.entry_number("ANAL") == eAnal);
static_assert(kTable.entry_number("WRIT") == eWrit);
static_assert(kTable.entry_number("IDVA") == eIdva);
static_assert(kTable.entry_number("TRAN") == eTran);
static_assert(kTable.entry_number("PVAR") == ePvar);
static_assert(kTable.entry_number("SVAR") == eSvar);

// PRIN words in table order.
enum PrintWord : int32_t {
    // These count from 0 and are the second argument of value() for the PRIN entry. The asserts
    // above compare keywords and not words, so a word added to the table must be added here at the
    // same place.
    pDict, pCdic, pStat, pData, pOutd, pOutc, pMatr, pOfpr, pOfsu, pVfpr, pNovf, pVfsu
};
// ANAL words in table order.
enum AnalysisWord : int32_t { aCrsp, aNocr, aSspr, aNssp, aCova, aCorr };
constexpr int32_t kValueWords = 300;
// Holds the four texts of 4 characters each, INFI, OUTF, OUTV and FNAM; a further text keyword
// needs more room here.
constexpr int32_t kStringChars = 16;

// The table of one plot statement, which read_plots applies again for each plot. END is a word
// inside such a statement and not a statement of its own.
constexpr auto kPlotTable = program::keyword_table(
    program::integer_keyword("X", 1, 20),
    program::integer_keyword("Y", 1, 20),
    program::choice_keyword("REPR", {{"COOR", 0}, {"BASV", 1}, {"NORM", 2}}),
    program::integer_keyword("NCHA", 1, 4),
    program::choice_keyword("OVLP", {{"FIRS", 1}, {"LIST", 2}, {"DEN", 3}}),
    program::integer_keyword("PAGE", 1, 1),
    program::choice_keyword("FORM", {{"STAN", 1}, {"NONS", 0}}),
    program::choice_keyword("ANSP", {{"ALL", 0}, {"CRSP", 1}, {"SSPR", 2}, {"NSSP", 3},
        {"COVA", 4}, {"CORR", 5}}),
    program::bare_keyword({{"", 0}, {"END", 1}}),
    program::word_set_keyword("OBSP", {"PRIN", "SUPP"}),
    program::word_set_keyword("VARP", {"PRIN", "NOPR", "SUPP"}));
// Same rule as for Entry: counted from 1 in table order, with the last entry sizing the slots. The
// END entry is held in place by its asserted neighbours ANSP and OBSP.
enum PlotEntry : int32_t {
    qX = 1, qY, qRepr, qNcha, qOvlp, qPage, qForm, qAnsp, qEnd, qObsp, qVarp, kPlotEntries = qVarp
};
// The entries named as the table lists them.
static_assert(kPlotTable.entry_number("X") == qX);
static_assert(kPlotTable.entry_number("Y") == qY);
static_assert(kPlotTable.entry_number("REPR") == qRepr);
static_assert(kPlotTable.entry_number("NCHA") == qNcha);
static_assert(kPlotTable.entry_number("OVLP") == qOvlp);
static_assert(kPlotTable.entry_number("PAGE") == qPage);
static_assert(kPlotTable.entry_number("FORM") == qForm);
static_assert(kPlotTable.entry_number("ANSP") == qAnsp);
static_assert(kPlotTable.entry_number("OBSP") == qObsp);
static_assert(kPlotTable.entry_number("VARP") == qVarp);

using Statement = program::StatementValues;

std::string identifier(int32_t number) { return program::variable_identifier(number); }

// Reads plot statements until the input has no more or one carries END. A bad value is reported
// and remembered while reading goes on, so one run lists the errors of all the statements; the
// result is then 1. The caller must have set nfac before, since the axes are checked against it.
int32_t read_plots(FactorRun& s) {
    int32_t count = 0;
    bool error = false;
    for (;;) {
        // Cleared for each statement, so that nothing given for one plot carries over to the next.
        std::array<int32_t, kPlotEntries> slots{};
        std::array<int32_t, 32> v{};
        std::array<char, 4> strings{};
        const int32_t result = program::read_parameters(kPlotTable.words(), slots, v, strings);
        // Here the end of the statements is a normal end, unlike in FAPARM. If it comes before any
        // plot, plotn stays 0 and the data pass makes the standard plots.
        if (result == 2) break;
        if (result == 1) return 1;
        const Statement p(slots, v, strings);
        ++count;
        if (count > kMaxPlots) {
            program::fail(program::Printing::Layout, msg::kFacTooManyPlots);
            error = true;
        }
        // An axis of 0 is let through. When both are 0, complete_plot_requests passes over the
        // request and neither fills in its defaults nor counts its cases.
        if (p.value(qX) > kMaxAxis || p.value(qY) > kMaxAxis || p.value(qX) < 0 || p.value(qY) < 0) {
            program::fail(program::Printing::Layout, msg::kFacAxisTooLarge);
            error = true;
        }
        // Can be checked only when NFAC fixes the number of factors; under the other rules it is
        // not known yet. With NFAC 3, axes 1 and 4 are refused because 3 < 4.
        if (s.nfac >= 1 && (s.nfac < p.value(qX) || s.nfac < p.value(qY))) {
            program::fail(program::Printing::Layout, msg::kFacAxisBeyondFactors);
            error = true;
        }
        // A length of 0 is valid here: the data pass turns it into 4 for a plot that has an axis.
        if (p.value(qNcha) > kMaxLabelChars || p.value(qNcha) < 0) {
            program::fail(program::Printing::Layout, msg::kFacLabelTooLong);
            error = true;
        }
        // Likewise 0 pages is valid and becomes 1 in the data pass.
        if (p.value(qPage) > kMaxPages || p.value(qPage) < 0) {
            program::fail(program::Printing::Layout, msg::kFacTooManyPages);
            error = true;
        }
        // Statements beyond the limit are still read and checked but not stored, so plots never
        // grows past kMaxPlots even though count does.
        if (count <= kMaxPlots) {
            PlotRequest r;
            r.x = p.value(qX);
            r.y = p.value(qY);
            // A sum of bits: 1 for PRIN, 2 for SUPP, 3 for both. The data pass adds it to needobs,
            // so a nonzero value makes the pass keep the case records.
            r.obsp = p.value(qObsp) + 2 * p.value(qObsp, 1);
            // Principal variables are plotted unless NOPR is given, so PRIN itself need not be
            // looked at. No word gives 1, SUPP gives 1 + 2 = 3, NOPR with SUPP gives 2 and NOPR
            // alone 0.
            r.varp = (p.value(qVarp, 1) != 0 ? 0 : 1) + 2 * p.value(qVarp, 2);
            r.repr = p.value(qRepr);
            r.ncha = p.value(qNcha);
            r.ovlp = p.value(qOvlp);
            r.page = p.value(qPage);
            r.form = p.value(qForm);
            r.ansp = p.value(qAnsp);
            s.plots.push_back(r);
        }
        // Tested after the request is stored, so the statement that carries END is itself a plot.
        if (p.value(qEnd) == 1) break;
    }
    s.plotn = count;
    return error ? 1 : 0;
}

// The start is a 0-based place in vl. The numbers are narrowed to 16 bits for the print routine
// and must fit.
void print_variable_list(const FactorRun& s, int32_t first, int32_t count) {
    std::vector<int16_t> list;
    for (int32_t i = 0; i < count; ++i) list.push_back(int16_t(s.vl[size_t(first + i)]));
    PRTVLS(list, 1, count);
}

// Only reads the run state, so FAPARM must have settled every option, including the plot count,
// before calling it.
void print_options(const FactorRun& s, std::span<const int32_t> transferred) {
    program::show(program::Printing::Layout, msg::kFacOptions);
    OPTRNU(kResultsUnit, s.dict_print, TextView(), s.case_limit, 0, 0);
    OPTBDU(kResultsUnit, s.bad_data);
    OPTMDU(kResultsUnit, s.md_codes, TextView(std::string_view("0123")));
    if (s.md_handling == kPrincipalOnly)
        program::show(program::Printing::Layout, msg::kFacMissingPrincipal);
    if (s.md_handling == kAllVariables)
        program::show(program::Printing::Layout, msg::kFacMissingAll);
    program::show(program::Printing::Layout, msg::kFacAnalyses);
    // Must keep the order of the analysis kinds, which count from 1: kind k has its message at k -
    // 1.
    constexpr int32_t kLines[] = {msg::kFacAnalysisCrsp, msg::kFacAnalysisSspr,
                                  msg::kFacAnalysisNssp, msg::kFacAnalysisCova,
                                  msg::kFacAnalysisCorr};
    for (int32_t k = 1; k <= kAnalysisKinds; ++k)
        if (s.analyses[size_t(k)]) program::show(program::Printing::Layout, kLines[k - 1]);
    program::show(program::Printing::Layout, msg::kFacPrincipalVariables);
    // The identifier and the transferred variables come first in vl. With 2 transferred variables
    // they fill places 0 to 2, and the principal ones start at 3.
    print_variable_list(s, s.ntran + 1, s.npv);
    if (s.nsv > 0) {
        program::show(program::Printing::Layout, msg::kFacSupplementaryVariables);
        print_variable_list(s, s.ntran + 1 + s.npv, s.nsv);
    }
    if (s.weight != 0)
        program::show(program::Printing::Layout, msg::kFacWeight,
                      {std::string_view(identifier(s.weight))});
    if (s.nsca < 1)
        program::show(program::Printing::Layout, msg::kFacNoSupplementaryCases);
    else
        program::show(program::Printing::Layout, msg::kFacSupplementaryCases, {s.nsca});
    // The view points into a temporary string that lives only to the end of this statement, so it
    // must not be kept in a variable.
    program::show(program::Printing::Layout, msg::kFacIdentifier,
                  {std::string_view(identifier(s.vl[0]))});
    // FAPARM has left exactly one rule in force, so the last branch is reached only with a VMIN
    // above 0.
    if (s.kaiser)
        program::show(program::Printing::Layout, msg::kFacRuleKaiser);
    else if (s.nfac >= 1)
        program::show(program::Printing::Layout, msg::kFacRuleCount, {s.nfac});
    else
        program::show(program::Printing::Layout, msg::kFacRulePercent, {s.vmin});
    if (s.analyses[kCorr]) {
        if (s.rot < 0) program::show(program::Printing::Layout, msg::kFacNoRotation);
        if (s.rot == 0) program::show(program::Printing::Layout, msg::kFacRotateKaiser);
        if (s.rot > 0) program::show(program::Printing::Layout, msg::kFacRotateCount, {s.rot});
    }
    program::show(program::Printing::Layout, s.plotn < 0    ? msg::kFacNoPlots
                                             : s.plotn == 0 ? msg::kFacStandardPlots
                                                            : msg::kFacUserPlots);
    if (s.writ == kObservations || s.writ == kBothOutputs) {
        program::show(program::Printing::Layout, msg::kFacObservationsOutput);
        program::show(program::Printing::Layout, msg::kFacObservationsSuffix,
                      {s.outf.str(), s.outf.str()});
        if (!transferred.empty()) {
            program::show(program::Printing::Layout, msg::kFacTransferred);
            PRTVLL(transferred, 1, int32_t(transferred.size()));
        }
    }
    // VARS adds 2 to the output code, so a code above kObservations means the variables' dataset
    // is written, alone or with the cases.
    if (s.writ > kObservations) {
        program::show(program::Printing::Layout, msg::kFacVariablesOutput);
        program::show(program::Printing::Layout, msg::kFacVariablesSuffix,
                      {s.outv.str(), s.outv.str()});
        program::show(program::Printing::Layout, msg::kFacNamePrefix, {s.fnam.str()});
    }
    program::show(program::Printing::Layout, msg::kFacOutputFirst);
    if (s.writ > kNoOutput) {
        if (s.out_dict_print == 2) program::show(program::Printing::Layout, msg::kFacOutputCodes);
        if (s.out_dict_print == 1)
            program::show(program::Printing::Layout, msg::kFacOutputDictionary);
    }
    if ((s.statdata & 1) != 0) program::show(program::Printing::Layout, msg::kFacPrintStatistics);
    if (s.statdata >= 2) program::show(program::Printing::Layout, msg::kFacPrintData);
    if (s.matr != 0) program::show(program::Printing::Layout, msg::kFacPrintMatrix);
    if ((s.ofcode & 1) != 0) program::show(program::Printing::Layout, msg::kFacPrintPrincipalCases);
    if (s.ofcode >= 2) program::show(program::Printing::Layout, msg::kFacPrintSupplementaryCases);
    // The test for > 0 is needed: "nothing to print" is stored as -1, whose lowest bit is also
    // set.
    if (s.vfcode > 0 && (s.vfcode & 1) != 0)
        program::show(program::Printing::Layout, msg::kFacPrintPrincipalVariables);
    if (s.vfcode >= 2)
        program::show(program::Printing::Layout, msg::kFacPrintSupplementaryVariables);
}

}  // namespace

// Returns 0 when the run can go on. Any other result leaves the state partly filled, so the caller
// must stop there. The order of the steps matters: the variable counts come before the status
// codes, and the factor rule before the plot statements that are checked against it.
int32_t FAPARM(FactorRun& s) {
    std::array<int32_t, kEntries> slots{};
    std::array<int32_t, kValueWords> values{};
    std::array<char, kStringChars> strings{};
    program::show(program::Printing::Layout, msg::kFacParameters);
    const int32_t result = program::read_parameters(kTable.words(), slots, values, strings);
    if (result == 1) return 1;
    if (result == 2) return program::fail_phase(program::Printing::Layout, msg::kFacNoParameters);
    const Statement p(slots, values, strings);

    // Analyses: the correspondence analysis unless NOCR, and always when nothing else is left.
    s.analyses[kCrsp] = p.value(eAnal, aNocr) == 0;
    s.analyses[kSspr] = p.value(eAnal, aSspr) != 0;
    s.analyses[kNssp] = p.value(eAnal, aNssp) != 0;
    s.analyses[kCova] = p.value(eAnal, aCova) != 0;
    s.analyses[kCorr] = p.value(eAnal, aCorr) != 0;
    if (std::none_of(s.analyses.begin(), s.analyses.end(), [](bool b) { return b; }))
        s.analyses[kCrsp] = true;

    const int32_t id = p.value(eIdva);
    if (id == 0) return program::fail_phase(program::Printing::Layout, msg::kFacNoIdentifier);
    // vl is built in a fixed order: identifier, transferred, principal, supplementary, weight.
    // Identifier 1, TRAN 5 and 6, PVAR 10 to 12, SVAR 20 and no weight give 1, 5, 6, 10, 11, 12,
    // 20, 0. Other steps find their part by ntran, npv and nsv alone.
    s.vl = {id};
    std::vector<int32_t> transferred;
    for (const int32_t v : p.leading(eTran, kMaxTransferred)) {
        // Repeats are dropped because the reading list holds each variable once, while FAOUTO
        // takes its first ntran + 1 entries as the identifier and the transferred variables. With
        // identifier 1, a TRAN of 5, 1, 5, 7 leaves 5 and 7.
        if (v == id || std::find(transferred.begin(), transferred.end(), v) != transferred.end())
            continue;
        transferred.push_back(v);
    }
    s.ntran = int32_t(transferred.size());
    s.vl.insert(s.vl.end(), transferred.begin(), transferred.end());
    const std::vector<int32_t> principal = p.leading(ePvar, kMaxVariables);
    const std::vector<int32_t> supplementary = p.leading(eSvar, kMaxVariables);
    s.npv = int32_t(principal.size());
    s.nsv = int32_t(supplementary.size());
    s.nv = s.npv + s.nsv;
    s.vl.insert(s.vl.end(), principal.begin(), principal.end());
    s.vl.insert(s.vl.end(), supplementary.begin(), supplementary.end());
    s.weight = p.value(eWeig);
    // Added even when it is 0, so the weight always has the last place; build_reading_list leaves
    // that place out when there is no weight.
    s.vl.push_back(s.weight);
    s.status.assign(size_t(s.nv), 0);
    // Status 0 marks a principal variable and 1 a supplementary one; build_reading_list puts the
    // variables in order by it.
    std::fill(s.status.begin() + s.npv, s.status.end(), 1);

    // Without missing-data codes there is nothing to test, so MDHA is overruled.
    s.md_handling = p.value(eMdva) == kNoCodes ? kNoCheck : p.value(eMdha);
    s.case_limit = p.value(eMaxc);
    s.md_codes = p.value(eMdva);
    s.bad_data = p.value(eBadd);
    s.writ = (p.value(eWrit, 0) != 0 ? kObservations : kNoOutput) + (p.value(eWrit, 1) != 0 ? 2 : 0);
    // Each text has its own 4 characters in strings, at 0, 4, 8 and 12, in the order of the text
    // keywords in kTable; the last argument is used when the keyword is not given.
    s.infi.ref().assign(TextView(p.text_or(eInfi, 0, 4, "IN  ")));
    s.outf.ref().assign(TextView(p.text_or(eOutf, 4, 4, "OUT ")));
    s.outv.ref().assign(TextView(p.text_or(eOutv, 8, 4, "OUTV")));
    s.fnam.ref().assign(TextView(p.text_or(eFnam, 12, 4, "    ")));
    s.maxb = p.value(eMaxb);
    // The wider request wins: CDIC gives 2 whether or not DICT is also given. The output
    // dictionary follows the same rule with OUTC and OUTD.
    s.dict_print = p.value(ePrin, pCdic) != 0 ? 2 : p.value(ePrin, pDict) != 0 ? 1 : 0;
    s.out_dict_print = p.value(ePrin, pOutc) != 0 ? 2 : p.value(ePrin, pOutd) != 0 ? 1 : 0;
    // Bit 1 asks for the statistics and bit 2 for the data, so both words give 3.
    s.statdata = p.value(ePrin, pStat) + 2 * p.value(ePrin, pData);
    s.matr = p.value(ePrin, pMatr) != 0 ? 25 : 0;
    s.ofcode = p.value(ePrin, pOfpr) + 2 * p.value(ePrin, pOfsu);
    // Principal variables are on by default: no word gives 1, VFSU 3, NOVF with VFSU 2. NOVF alone
    // gives 0, which becomes -1 below.
    s.vfcode = (p.value(ePrin, pNovf) != 0 ? 0 : 1) + 2 * p.value(ePrin, pVfsu);
    if (s.vfcode == 0) s.vfcode = -1;
    s.nsca = p.value(eNsca);
    // A VMIN of 120 becomes 99 and one of -5 becomes 0, with a message in both cases. After the
    // cut to 0 it no longer counts as a factor rule.
    s.vmin = std::clamp(p.value(eVmin), 0, 99);
    if (s.vmin != p.value(eVmin))
        program::show_in_block(1, program::Printing::Layout, msg::kFacVminCut,
                               {p.value(eVmin), s.vmin});
    s.nfac = p.value(eNfac);
    const bool kais_word = p.value(eKais) == 0;
    // At most one rule may choose the number of factors. NFAC 3 with VMIN 80 counts 2 and is
    // refused; when none is given, the Kaiser rule applies.
    const int32_t rules = int32_t(kais_word) + int32_t(s.vmin > 0) + int32_t(s.nfac >= 1);
    s.kaiser = kais_word || rules == 0;
    if (rules > 1) return program::fail_phase(program::Printing::Layout, msg::kFacFactorRules);
    // Only UDEF takes its count from NROT; otherwise the choice itself is the code, 0 for Kaiser
    // and -1 for no rotation.
    s.rot = p.value(eRota) == 1 ? p.value(eNrot) : p.value(eRota);
    s.nrotf = s.rot;
    // The hand-over of the run keeps both counts in two digits.
    if (s.nfac > kMaxCount || s.rot > kMaxCount)
        return program::fail_phase(program::Printing::Layout, msg::kFacCountTooLarge);
    // The data pass takes nsca from the valid cases to get the principal ones, so a negative count
    // would give more principal cases than there are.
    if (s.nsca < 0) s.nsca = 0;

    // USER starts from 0 and read_plots then sets the real count; STAN and NOPL keep their codes 0
    // and -1.
    s.plotn = p.value(ePlot) == 2 ? 0 : p.value(ePlot);
    if (p.value(ePlot) == 2 && read_plots(s) != 0) return 1;

    // Printed before the last checks, so the listing shows the options even when the variable
    // lists are then refused.
    print_options(s, transferred);
    if (s.npv == 0) return program::fail_phase(program::Printing::Layout, msg::kFacNoPrincipal);
    // Each list may be within the limit while the two together are not. The data pass loads all nv
    // values of a case into an array of kMaxVariables, so the sum must fit too.
    if (s.npv > kMaxVariables || s.nv > kMaxVariables)
        return program::fail_phase(program::Printing::Layout, msg::kFacTooManyVariables);
    return 0;
}

}  // namespace korva::factor
