// PEARSON's keyword table and parameter statement: the run title and filter, the options and
// their listing lines, and the checks of the row and column lists.
#include <array>
#include <span>

#include "engine/core/keyword_reader.h"
#include "engine/core/listing_markup.h"
#include "engine/core/message_numbers.h"
#include "engine/core/option_lines.h"
#include "engine/core/print_service.h"
#include "engine/data/filter_statements.h"
#include "engine/programs/common/program_frame.h"
#include "engine/programs/correlation/pearson/pearson_state.h"

namespace korva::pearson {

namespace {

constexpr int32_t kTable[] = {
    kKwText,   key_word("INFI"), 4,
    kKwChoice, key_word("BADD"), 4, key_word("STOP"), 1, key_word("MD1"), 3, key_word("MD2"), 4,
    key_word("SKIP"), 2,
    kKwChoice, key_word("MATR"), 2, key_word("SQUA"), 1, key_word("RECT"), 2,
    kKwChoice, key_word("MDHA"), 2, key_word("PAIR"), 0, key_word("CASE"), 1,
    kKwInts,   key_word("WEIG"), 1, 0,
    kKwInts,   key_word("MAXC"), 1, -9999999,
    kKwChoice, key_word("MDVA"), 4, key_word("BOTH"), kBoth, key_word("MD1"), kMd1Only,
    key_word("MD2"), kMd2Only, key_word("NONE"), kNone,
    kKwSet,    key_word("WRIT"), 2, key_word("CORR"), key_word("COVA"),
    kKwSet,    key_word("PRIN"), 8, key_word("DICT"), key_word("CDIC"), key_word("PAIR"),
    key_word("REGR"), key_word("XPRO"), key_word("COVA"), key_word("CORR"), key_word("NOCO"),
    kKwInts,   key_word("ROWV"), kMaxRows, 0,
    kKwInts,   key_word("COLV"), kMaxColumns, 0,
};
constexpr int32_t kEntries = 11;
// Value positions.
constexpr int vInfi = 0, vBadd = 1, vMatr = 2, vMdha = 3, vWeig = 4, vMaxc = 5, vMdva = 6,
              vWritCorr = 7, vWritCova = 8, vDict = 9, vCdic = 10, vPair = 11, vRegr = 12,
              vXpro = 13, vCova = 14, vNoco = 16, vRowv = 17, vColv = vRowv + kMaxRows;
constexpr int kValues = vColv + kMaxColumns;

// The entries of a variable list up to its first 0.
std::vector<int16_t> listed(std::span<const int32_t> values) {
    std::vector<int16_t> out;
    for (int32_t v : values) {
        if (v == 0) break;
        out.push_back(int16_t(v));
    }
    return out;
}

bool lists_weight(const std::vector<int16_t>& list, int32_t weight) {
    for (int16_t v : list)
        if (v == weight) return true;
    return false;
}

void take_options(PearsonRun& s, const std::array<int32_t, kValues>& v,
                  const std::array<char, 4>& strings) {
    s.suffix.ref().assign(v[vInfi] > 0 ? TextView(strings.data(), 4)
                                       : TextView(std::string_view("IN")));
    s.bad_data = v[vBadd];
    s.rectangular = v[vMatr] == 2;
    s.casewise = v[vMdha] == 1;
    s.weight = v[vWeig];
    s.case_limit = v[vMaxc];
    s.missing = v[vMdva];
    s.write_correlations = v[vWritCorr] != 0;
    s.write_covariances = v[vWritCova] != 0;
    s.dictionary_print = v[vCdic] != 0 ? 2 : v[vDict] != 0 ? 1 : 0;
    s.print_pairs = v[vPair] != 0;
    s.print_regressions = v[vRegr] != 0;
    s.print_cross_products = v[vXpro] != 0;
    s.print_covariances = v[vCova] != 0;
    s.print_correlations = v[vNoco] == 0;
}

void print_options(const PearsonRun& s) {
    OPTRNU(kResultsUnit, s.dictionary_print, s.suffix.view(), s.case_limit, 0, 0);
    OPTBDU(kResultsUnit, s.bad_data);
    OPTMDU(kResultsUnit, s.missing, std::string_view("0123"));
    program::show(program::Printing::Direct,
                  s.rectangular ? msg::kPeaRectangular : msg::kPeaSquare);
    if (s.weighted()) {
        const std::string weight = identifier(s.weight, 5);
        program::show(program::Printing::Direct, msg::kPeaWeight, {std::string_view(weight)});
    }
    program::show(program::Printing::Direct, s.casewise ? msg::kPeaCasewise : msg::kPeaPairwise);
    program::show(program::Printing::Direct, msg::kPeaCountsPrinted);
    if (s.print_correlations)
        program::show(program::Printing::Direct, msg::kPeaCorrelationsPrinted);
    if (s.print_covariances) program::show(program::Printing::Direct, msg::kPeaCovariancesPrinted);
}

}  // namespace

int32_t PEAPRM(PearsonRun& s, Workspace& W) {
    int32_t status = 0;
    RDFILT(s.title.ref(), W, s.filter, status);
    if (status != 0) return kStepFailed;
    program::show(program::Printing::Direct, msg::kPeaTitle, {s.title.str()});
    std::array<int32_t, kEntries> slots{};
    std::array<int32_t, kValues> v{};
    std::array<char, 4> strings{};
    const int32_t result = program::read_parameters(kTable, slots, v, strings);
    if (result == 1) return kStepFailed;
    if (result == 2) return program::fail(program::Printing::Direct, msg::kPeaNoParameters);
    program::show(program::Printing::Direct, msg::kPeaOptions);
    take_options(s, v, strings);
    print_options(s);
    s.rows = listed(std::span<const int32_t>(v).subspan(vRowv, kMaxRows));
    const std::vector<int16_t> columns =
        listed(std::span<const int32_t>(v).subspan(vColv, kMaxColumns));
    if (s.rows.empty()) return program::fail(program::Printing::Direct, msg::kPeaNoRows);
    if (s.rectangular && columns.empty())
        return program::fail(program::Printing::Direct, msg::kPeaNoColumns);
    if (!s.rectangular && !columns.empty())
        return program::fail(program::Printing::Direct, msg::kPeaColumnsInSquare);
    if (s.rectangular && int32_t(s.rows.size()) > kMaxRectRows)
        return program::fail(program::Printing::Direct, msg::kPeaTooManyRows);
    if (!s.rectangular) {
        if (s.print_pairs) program::show(program::Printing::Direct, msg::kPeaPrintPairs);
        if (s.print_cross_products)
            program::show(program::Printing::Direct, msg::kPeaPrintCrossProducts);
        if (s.print_regressions)
            program::show(program::Printing::Direct, msg::kPeaPrintRegressions);
        if (s.write_correlations)
            program::show(program::Printing::Direct, msg::kPeaWriteCorrelations);
        if (s.write_covariances)
            program::show(program::Printing::Direct, msg::kPeaWriteCovariances);
    } else {
        s.columns = columns;
        if (int32_t(s.rows.size() + s.columns.size()) > kMaxRectVariables)
            return program::fail(program::Printing::Direct, msg::kPeaTooManyVariables);
    }
    program::show(program::Printing::Direct, msg::kPeaRowVariables);
    PRTVLS(s.rows, 1, int32_t(s.rows.size()));
    if (s.weighted() && lists_weight(s.rows, s.weight))
        return program::fail(program::Printing::Direct, msg::kPeaWeightInRows);
    if (s.rectangular) {
        program::show(program::Printing::Direct, msg::kPeaColumnVariables);
        PRTVLS(s.columns, 1, int32_t(s.columns.size()));
        if (s.weighted() && lists_weight(s.columns, s.weight))
            return program::fail(program::Printing::Direct, msg::kPeaWeightInColumns);
    }
    return 0;
}

}  // namespace korva::pearson
