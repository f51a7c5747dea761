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
#include "engine/programs/common/program_frame.h"
#include "engine/programs/common/statement_values.h"
#include "engine/programs/factor/factor_state.h"

namespace korva::factor {

namespace {

constexpr int32_t kTable[] = {
    kKwChoice, key_word("BADD"), 4, key_word("STOP"), 1, key_word("SKIP"), 2, key_word("MD1"), 3,
    key_word("MD2"), 4,
    kKwInts, key_word("NSCA"), 1, 0,
    kKwChoice, key_word("PLOT"), 3, key_word("STAN"), 0, key_word("NOPL"), -1, key_word("USER"), 2,
    // The first word is four blanks, which no statement can give: the default "not given".
    kKwBare, 2, key_word(""), 1, key_word("KAIS"), 0,
    kKwInts, key_word("NFAC"), 1, 0,
    kKwInts, key_word("VMIN"), 1, 0,
    kKwChoice, key_word("ROTA"), 3, key_word("KAIS"), 0, key_word("NORO"), -1, key_word("UDEF"), 1,
    kKwText, key_word("INFI"), 4,
    kKwText, key_word("OUTF"), 4,
    kKwText, key_word("OUTV"), 4,
    kKwText, key_word("FNAM"), 4,
    kKwInts, key_word("MAXB"), 1, 3520,
    kKwInts, key_word("WEIG"), 1, 0,
    kKwChoice, key_word("MDHA"), 2, key_word("PRIN"), kPrincipalOnly, key_word("ALL"), kAllVariables,
    kKwChoice, key_word("MDVA"), 4, key_word("BOTH"), kBoth, key_word("MD1"), kMd1Only,
    key_word("MD2"), kMd2Only, key_word("NONE"), kNoCodes,
    kKwInts, key_word("NROT"), 1, 1,
    kKwInts, key_word("MAXC"), 1, -999999,
    kKwSet, key_word("PRIN"), 12, key_word("DICT"), key_word("CDIC"), key_word("STAT"),
    key_word("DATA"), key_word("OUTD"), key_word("OUTC"), key_word("MATR"), key_word("OFPR"),
    key_word("OFSU"), key_word("VFPR"), key_word("NOVF"), key_word("VFSU"),
    kKwSet, key_word("ANAL"), 6, key_word("CRSP"), key_word("NOCR"), key_word("SSPR"),
    key_word("NSSP"), key_word("COVA"), key_word("CORR"),
    kKwSet, key_word("WRIT"), 2, key_word("OBSE"), key_word("VARS"),
    kKwInts, key_word("IDVA"), 1, 0,
    kKwInts, key_word("TRAN"), kMaxTransferred, 0,
    kKwInts, key_word("PVAR"), kMaxVariables, 0,
    kKwInts, key_word("SVAR"), kMaxVariables, 0,
};
enum Entry : int32_t {
    eBadd = 1, eNsca, ePlot, eKais, eNfac, eVmin, eRota, eInfi, eOutf, eOutv, eFnam, eMaxb, eWeig,
    eMdha, eMdva, eNrot, eMaxc, ePrin, eAnal, eWrit, eIdva, eTran, ePvar, eSvar, kEntries = eSvar
};
// PRIN words in table order.
enum PrintWord : int32_t {
    pDict, pCdic, pStat, pData, pOutd, pOutc, pMatr, pOfpr, pOfsu, pVfpr, pNovf, pVfsu
};
// ANAL words in table order.
enum AnalysisWord : int32_t { aCrsp, aNocr, aSspr, aNssp, aCova, aCorr };
constexpr int32_t kValueWords = 300;
constexpr int32_t kStringChars = 16;

constexpr int32_t kPlotTable[] = {
    kKwInts, key_word("X"), 1, 20,
    kKwInts, key_word("Y"), 1, 20,
    kKwChoice, key_word("REPR"), 3, key_word("COOR"), 0, key_word("BASV"), 1, key_word("NORM"), 2,
    kKwInts, key_word("NCHA"), 1, 4,
    kKwChoice, key_word("OVLP"), 3, key_word("FIRS"), 1, key_word("LIST"), 2, key_word("DEN"), 3,
    kKwInts, key_word("PAGE"), 1, 1,
    kKwChoice, key_word("FORM"), 2, key_word("STAN"), 1, key_word("NONS"), 0,
    kKwChoice, key_word("ANSP"), 6, key_word("ALL"), 0, key_word("CRSP"), 1, key_word("SSPR"), 2,
    key_word("NSSP"), 3, key_word("COVA"), 4, key_word("CORR"), 5,
    kKwBare, 2, key_word(""), 0, key_word("END"), 1,
    kKwSet, key_word("OBSP"), 2, key_word("PRIN"), key_word("SUPP"),
    kKwSet, key_word("VARP"), 3, key_word("PRIN"), key_word("NOPR"), key_word("SUPP"),
};
enum PlotEntry : int32_t {
    qX = 1, qY, qRepr, qNcha, qOvlp, qPage, qForm, qAnsp, qEnd, qObsp, qVarp, kPlotEntries = qVarp
};

using Statement = program::StatementValues;

std::string identifier(int32_t number) { return program::variable_identifier(number); }

int32_t read_plots(FactorRun& s) {
    int32_t count = 0;
    bool error = false;
    for (;;) {
        std::array<int32_t, kPlotEntries> slots{};
        std::array<int32_t, 32> v{};
        std::array<char, 4> strings{};
        const int32_t result = program::read_parameters(kPlotTable, slots, v, strings);
        if (result == 2) break;
        if (result == 1) return 1;
        const Statement p(slots, v, strings);
        ++count;
        if (count > kMaxPlots) {
            program::fail(program::Printing::Layout, msg::kFacTooManyPlots);
            error = true;
        }
        if (p.value(qX) > kMaxAxis || p.value(qY) > kMaxAxis || p.value(qX) < 0 || p.value(qY) < 0) {
            program::fail(program::Printing::Layout, msg::kFacAxisTooLarge);
            error = true;
        }
        if (s.nfac >= 1 && (s.nfac < p.value(qX) || s.nfac < p.value(qY))) {
            program::fail(program::Printing::Layout, msg::kFacAxisBeyondFactors);
            error = true;
        }
        if (p.value(qNcha) > kMaxLabelChars || p.value(qNcha) < 0) {
            program::fail(program::Printing::Layout, msg::kFacLabelTooLong);
            error = true;
        }
        if (p.value(qPage) > kMaxPages || p.value(qPage) < 0) {
            program::fail(program::Printing::Layout, msg::kFacTooManyPages);
            error = true;
        }
        if (count <= kMaxPlots) {
            PlotRequest r;
            r.x = p.value(qX);
            r.y = p.value(qY);
            r.obsp = p.value(qObsp) + 2 * p.value(qObsp, 1);
            r.varp = (p.value(qVarp, 1) != 0 ? 0 : 1) + 2 * p.value(qVarp, 2);
            r.repr = p.value(qRepr);
            r.ncha = p.value(qNcha);
            r.ovlp = p.value(qOvlp);
            r.page = p.value(qPage);
            r.form = p.value(qForm);
            r.ansp = p.value(qAnsp);
            s.plots.push_back(r);
        }
        if (p.value(qEnd) == 1) break;
    }
    s.plotn = count;
    return error ? 1 : 0;
}

void print_variable_list(const FactorRun& s, int32_t first, int32_t count) {
    std::vector<int16_t> list;
    for (int32_t i = 0; i < count; ++i) list.push_back(int16_t(s.vl[size_t(first + i)]));
    PRTVLS(list, 1, count);
}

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
    constexpr int32_t kLines[] = {msg::kFacAnalysisCrsp, msg::kFacAnalysisSspr,
                                  msg::kFacAnalysisNssp, msg::kFacAnalysisCova,
                                  msg::kFacAnalysisCorr};
    for (int32_t k = 1; k <= kAnalysisKinds; ++k)
        if (s.analyses[size_t(k)]) program::show(program::Printing::Layout, kLines[k - 1]);
    program::show(program::Printing::Layout, msg::kFacPrincipalVariables);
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
    program::show(program::Printing::Layout, msg::kFacIdentifier,
                  {std::string_view(identifier(s.vl[0]))});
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
    if (s.vfcode > 0 && (s.vfcode & 1) != 0)
        program::show(program::Printing::Layout, msg::kFacPrintPrincipalVariables);
    if (s.vfcode >= 2)
        program::show(program::Printing::Layout, msg::kFacPrintSupplementaryVariables);
}

}  // namespace

int32_t FAPARM(FactorRun& s) {
    std::array<int32_t, kEntries> slots{};
    std::array<int32_t, kValueWords> values{};
    std::array<char, kStringChars> strings{};
    program::show(program::Printing::Layout, msg::kFacParameters);
    const int32_t result = program::read_parameters(kTable, slots, values, strings);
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
    s.vl = {id};
    std::vector<int32_t> transferred;
    for (const int32_t v : p.leading(eTran, kMaxTransferred)) {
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
    s.vl.push_back(s.weight);
    s.status.assign(size_t(s.nv), 0);
    std::fill(s.status.begin() + s.npv, s.status.end(), 1);

    s.md_handling = p.value(eMdva) == kNoCodes ? kNoCheck : p.value(eMdha);
    s.case_limit = p.value(eMaxc);
    s.md_codes = p.value(eMdva);
    s.bad_data = p.value(eBadd);
    s.writ = (p.value(eWrit, 0) != 0 ? kObservations : kNoOutput) + (p.value(eWrit, 1) != 0 ? 2 : 0);
    s.infi.ref().assign(TextView(p.text_or(eInfi, 0, 4, "IN  ")));
    s.outf.ref().assign(TextView(p.text_or(eOutf, 4, 4, "OUT ")));
    s.outv.ref().assign(TextView(p.text_or(eOutv, 8, 4, "OUTV")));
    s.fnam.ref().assign(TextView(p.text_or(eFnam, 12, 4, "    ")));
    s.maxb = p.value(eMaxb);
    s.dict_print = p.value(ePrin, pCdic) != 0 ? 2 : p.value(ePrin, pDict) != 0 ? 1 : 0;
    s.out_dict_print = p.value(ePrin, pOutc) != 0 ? 2 : p.value(ePrin, pOutd) != 0 ? 1 : 0;
    s.statdata = p.value(ePrin, pStat) + 2 * p.value(ePrin, pData);
    s.matr = p.value(ePrin, pMatr) != 0 ? 25 : 0;
    s.ofcode = p.value(ePrin, pOfpr) + 2 * p.value(ePrin, pOfsu);
    s.vfcode = (p.value(ePrin, pNovf) != 0 ? 0 : 1) + 2 * p.value(ePrin, pVfsu);
    if (s.vfcode == 0) s.vfcode = -1;
    s.nsca = p.value(eNsca);
    s.vmin = std::clamp(p.value(eVmin), 0, 99);
    if (s.vmin != p.value(eVmin))
        program::show_in_block(1, program::Printing::Layout, msg::kFacVminCut,
                               {p.value(eVmin), s.vmin});
    s.nfac = p.value(eNfac);
    const bool kais_word = p.value(eKais) == 0;
    const int32_t rules = int32_t(kais_word) + int32_t(s.vmin > 0) + int32_t(s.nfac >= 1);
    s.kaiser = kais_word || rules == 0;
    if (rules > 1) return program::fail_phase(program::Printing::Layout, msg::kFacFactorRules);
    s.rot = p.value(eRota) == 1 ? p.value(eNrot) : p.value(eRota);
    s.nrotf = s.rot;
    // The hand-over of the run keeps both counts in two digits.
    if (s.nfac > kMaxCount || s.rot > kMaxCount)
        return program::fail_phase(program::Printing::Layout, msg::kFacCountTooLarge);
    if (s.nsca < 0) s.nsca = 0;

    s.plotn = p.value(ePlot) == 2 ? 0 : p.value(ePlot);
    if (p.value(ePlot) == 2 && read_plots(s) != 0) return 1;

    print_options(s, transferred);
    if (s.npv == 0) return program::fail_phase(program::Printing::Layout, msg::kFacNoPrincipal);
    if (s.npv > kMaxVariables || s.nv > kMaxVariables)
        return program::fail_phase(program::Printing::Layout, msg::kFacTooManyVariables);
    return 0;
}

}  // namespace korva::factor
