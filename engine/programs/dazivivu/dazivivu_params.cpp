// CLPARM: DAZIVIVU's keyword table, the reading of the title, filter and parameter statement
// into the run settings, their checks and the option lines printed after them.
#include <algorithm>
#include <array>
#include <span>

#include "engine/core/keyword_reader.h"
#include "engine/core/message_lines.h"
#include "engine/core/message_numbers.h"
#include "engine/core/option_lines.h"
#include "engine/core/print_fields.h"
#include "engine/core/print_service.h"
#include "engine/data/filter_statements.h"
#include "engine/programs/common/statement_values.h"
#include "engine/programs/dazivivu/dazivivu_state.h"

namespace korva::dazivivu {

namespace {

constexpr int32_t kTable[] = {
    kKwChoice, key_word("INPU"), 4, key_word("RAWD"), kRawData, key_word("DISS"),
    kDissimilarities, key_word("SIMI"), kSimilarities, key_word("CORR"), kCorrelations,
    kKwText, key_word("INFI"), 4,
    kKwChoice, key_word("BADD"), 4, key_word("STOP"), 1, key_word("SKIP"), 2, key_word("MD1"), 3,
    key_word("MD2"), 4,
    kKwInts, key_word("MAXC"), 1, 100,
    kKwChoice, key_word("MDVA"), 4, key_word("BOTH"), kBoth, key_word("MD1"), kMd1Only,
    key_word("MD2"), kMd2Only, key_word("NONE"), kNoCodes,
    // The first word is four blanks, which no statement can give: the default "not given".
    kKwBare, 2, key_word(""), 0, key_word("STAN"), 1,
    kKwChoice, key_word("DTYP"), 2, key_word("EUCL"), kEuclidean, key_word("CITY"), kCityBlock,
    kKwInts, key_word("IDVA"), 1, 0,
    kKwChoice, key_word("ANAL"), 7, key_word(""), kNoMethod, key_word("PAM"), kPam,
    key_word("CLAR"), kClara, key_word("AGNE"), kAgnes, key_word("FANN"), kFanny,
    key_word("MONA"), kMona, key_word("DIAN"), kDiana,
    kKwInts, key_word("CMIN"), 1, 2,
    kKwInts, key_word("CMAX"), 1, 2,
    kKwSet, key_word("PRIN"), 8, key_word("DICT"), key_word("CDIC"), key_word("MATR"),
    key_word("DISS"), key_word("STAN"), key_word("GRAP"), key_word("TRAC"), key_word("VNAM"),
    kKwInts, key_word("VARS"), kMaxVariables, 0,
    kKwChoice, key_word("DISS"), 2, key_word("ABSO"), kAbsolute, key_word("SIGN"), kSigned,
    kKwReals, key_word("MDMA"), 1, real_word(kNoMarker),
};
enum Entry : int32_t {
    eInpu = 1, eInfi, eBadd, eMaxc, eMdva, eStan, eDtyp, eIdva, eAnal, eCmin, eCmax, ePrin, eVars,
    eDiss, eMdma, kEntries = eMdma
};
enum PrintWord : int32_t { pDict, pCdic, pMatr, pDiss, pStan, pGrap, pTrac, pVnam };
constexpr int32_t kValueWords = 240;
constexpr int32_t kStringChars = 4;

constexpr int32_t kMethodTexts[] = {msg::kDazMethodPam,   msg::kDazMethodClara,
                                    msg::kDazMethodAgnes, msg::kDazMethodFanny,
                                    msg::kDazMethodMona,  msg::kDazMethodDiana};

using Statement = program::StatementValues;

std::string identifier(int32_t number) {
    FixedText<5> text;
    VARID(number, text.ref(), 5, 2, 1);
    return std::string(text.str());
}

void take_settings(ClusterRun& run, const Statement& p, std::span<const char> strings) {
    ClusterSettings& s = run.s;
    s.input = p.value(eInpu);
    if (p.value(eInfi) > 0)
        s.suffix.ref().assign(TextView(strings.data(), 4));
    else
        s.suffix.ref().assign(TextView(std::string_view("IN  ")));
    s.dictionary_print = p.value(ePrin, pCdic) != 0 ? 2 : p.value(ePrin, pDict) != 0 ? 1 : 0;
    s.bad_data = p.value(eBadd);
    s.case_limit = p.value(eMaxc);
    s.missing_codes = p.value(eMdva);
    s.id_variable = p.value(eIdva);
    s.marker = word_real(p.value(eMdma));
    s.correlation_rule = p.value(eDiss);
    s.distance = p.value(eDtyp);
    s.kmin = p.value(eCmin) > 0 ? p.value(eCmin) : 1;
    s.kmax = std::max(s.kmin, p.value(eCmax));
    s.method = p.value(eAnal);
    s.standardise = p.value(eStan) == 1;
    s.print_matrix = p.value(ePrin, pMatr) != 0;
    s.print_dissimilarities = p.value(ePrin, pDiss) != 0;
    s.print_standardised = p.value(ePrin, pStan) != 0;
    s.print_graphics = p.value(ePrin, pGrap) != 0;
    s.trace = p.value(ePrin, pTrac) != 0;
    s.variable_names = p.value(ePrin, pVnam) != 0;
    run.o.variables.clear();
    for (int32_t k = 0; k < kMaxVariables; ++k) {
        const int32_t v = p.value(eVars, k);
        if (v == 0) break;
        run.o.variables.push_back(int16_t(v));
    }
    s.nv = int32_t(run.o.variables.size());
}

void print_method_line(int32_t method) {
    std::string line = message_text(msg::kDazMethodIs);
    line += ' ';
    line += message_text(kMethodTexts[method - 1]);
    PRTLIN(line);
}

}  // namespace

int32_t CLPARM(ClusterRun& run, Workspace& W) {
    ClusterSettings& s = run.s;
    int32_t status = 0;
    RDFILT(s.title.ref(), W, s.filter, status);
    if ((status & 1) != 0) return 1;
    show(msg::kDazTitle, {s.title.str()});
    show(msg::kDazParameters);
    SPACE(1);

    std::array<int32_t, kEntries> slots{};
    std::array<int32_t, kValueWords> values{};
    std::array<char, kStringChars> strings{};
    const int32_t result = program::read_parameters(kTable, slots, values, strings);
    if (result == 1) return 1;
    if (result == 2) {
        prefixed_error("0***E* CLS103 --- ", msg::kDazNoParameters);
        return 1;
    }
    SPACE(1);
    show(msg::kDazOptions);
    const Statement p(slots, values);
    take_settings(run, p, strings);

    if (s.method == kNoMethod) return fail(msg::kDazNoMethod);
    if (s.nv == 0) return fail(msg::kDazNoVariables);
    if (s.input == kRawData && s.id_variable == 0) return fail(msg::kDazNoIdentifier);
    if (s.input == kRawData) {
        show(msg::kDazRawDataInput);
        OPTRUN(s.dictionary_print, 0, s.case_limit, 0, 0);
        OPTBAD(s.bad_data);
        OPTMDV(s.missing_codes, TextView(std::string_view("1234")));
    } else {
        show(msg::kDazMatrixInput);
    }
    print_method_line(s.method);
    // The packed matrix is no data matrix for the methods that work on the cases' values.
    if (s.input != kRawData && (s.method == kClara || s.method == kMona))
        return fail(msg::kDazRawDataOnly);
    // One fuzzy cluster has no other to share memberships with.
    if (s.method == kFanny && s.kmin < 2) return fail(msg::kDazFannyOneCluster);
    if (s.input != kRawData) return 0;

    show(msg::kDazAnalysisVariables);
    PRTVLS(run.o.variables, 1, s.nv);
    const auto& vars = run.o.variables;
    if (std::find(vars.begin(), vars.end(), int16_t(s.id_variable)) != vars.end())
        return fail(msg::kDazIdentifierAnalysed);
    if (s.method != kMona) {
        show(s.distance == kCityBlock ? msg::kDazCityBlock : msg::kDazEuclidean);
        if (s.standardise) show(msg::kDazStandardise);
    }
    show(msg::kDazIdentifier, {std::string_view(identifier(s.id_variable))});
    show(msg::kDazMissingRule);
    show(msg::kDazMissingScale);
    if (s.print_dissimilarities) show(msg::kDazPrintDissimilarities);
    if (s.print_standardised) show(msg::kDazPrintStandardised);
    if (s.print_graphics) show(msg::kDazPrintGraphics);
    if (s.marker != kNoMarker) {
        s.marker = kNoMarker;
        prefixed_error("0***W* CLS003 --- ", msg::kDazMarkerIgnored, 1);
    }
    return 0;
}

}  // namespace korva::dazivivu
