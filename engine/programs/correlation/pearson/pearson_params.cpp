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
#include "engine/programs/common/common_keywords.h"
#include "engine/programs/common/keyword_table_builder.h"
#include "engine/programs/common/program_frame.h"
#include "engine/programs/correlation/pearson/pearson_state.h"

namespace korva::pearson {

namespace {

// Turns the step's statements into the PearsonRun fields that the rest of the program works from.
// The table is built as the program is compiled, and the constants below look up each value's
// place in it, so the one integer array filled by read_parameters can be indexed by name. PEAPRM
// reads the title and filter, then the keywords, and calls take_options before print_options
// because the listing reads the fields just set. The list checks come last, as they depend on the
// shape and the weight.
constexpr auto kTable = program::keyword_table(
    program::input_suffix_keyword(),
    program::bad_data_keyword(),
    program::choice_keyword("MATR", {{"SQUA", 1}, {"RECT", 2}}),
    program::choice_keyword("MDHA", {{"PAIR", 0}, {"CASE", 1}}),
    program::weight_keyword(),
    program::case_limit_keyword(-9999999),
    program::missing_codes_keyword(
        {.both = kBoth, .md1 = kMd1Only, .md2 = kMd2Only, .none = kNone}),
    program::word_set_keyword("WRIT", {"CORR", "COVA"}),
    program::word_set_keyword("PRIN", {"DICT", "CDIC", "PAIR", "REGR", "XPRO", "COVA", "CORR",
        "NOCO"}),
    program::integer_keyword("ROWV", kMaxRows, 0),
    program::integer_keyword("COLV", kMaxColumns, 0));
constexpr int32_t kEntries = kTable.entry_count();
// Value positions.
constexpr int vInfi = kTable.value("INFI"), vBadd = kTable.value("BADD"),
              vMatr = kTable.value("MATR"), vMdha = kTable.value("MDHA"),
              vWeig = kTable.value("WEIG"), vMaxc = kTable.value("MAXC"),
              vMdva = kTable.value("MDVA"), vWritCorr = kTable.value("WRIT", "CORR"),
              vWritCova = kTable.value("WRIT", "COVA"), vDict = kTable.value("PRIN", "DICT"),
              vCdic = kTable.value("PRIN", "CDIC"), vPair = kTable.value("PRIN", "PAIR"),
              vRegr = kTable.value("PRIN", "REGR"), vXpro = kTable.value("PRIN", "XPRO"),
              vCova = kTable.value("PRIN", "COVA"), vNoco = kTable.value("PRIN", "NOCO"), vRowv = kTable.value("ROWV"),
              vColv = kTable.value("COLV");
// The value array needs its own size, apart from kEntries: WRIT and PRIN have a place for each
// word looked up above, and ROWV and COLV take a run of consecutive places each.
constexpr int kValues = kTable.value_count();

// The entries of a variable list up to its first 0.
std::vector<int16_t> listed(std::span<const int32_t> values) {
    std::vector<int16_t> out;
    for (int32_t v : values) {
        // A 0 ends the list even when numbers follow it: 5, 7, 0, 9 gives 5, 7. A list that starts
        // with 0 comes back empty, which is how PEAPRM recognises a list not given.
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
    // The four characters in strings count only when INFI's value is above 0; otherwise the suffix
    // is IN.
    s.suffix.ref().assign(v[vInfi] > 0 ? TextView(strings.data(), 4)
                                       : TextView(std::string_view("IN")));
    s.bad_data = v[vBadd];
    // The codes are those paired with the words in kTable: RECT is 2, and any other value means
    // square.
    s.rectangular = v[vMatr] == 2;
    s.casewise = v[vMdha] == 1;
    s.weight = v[vWeig];
    s.case_limit = v[vMaxc];
    s.missing = v[vMdva];
    s.write_correlations = v[vWritCorr] != 0;
    s.write_covariances = v[vWritCova] != 0;
    // CDIC outranks DICT: with both words given the level is 2, with DICT alone 1, with neither 0.
    s.dictionary_print = v[vCdic] != 0 ? 2 : v[vDict] != 0 ? 1 : 0;
    s.print_pairs = v[vPair] != 0;
    s.print_regressions = v[vRegr] != 0;
    s.print_cross_products = v[vXpro] != 0;
    s.print_covariances = v[vCova] != 0;
    // Correlations are printed unless NOCO is given, unlike the other matrices, which have to be
    // asked for.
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

// Ties the lookups to the table's layout. Counting one place per keyword or word from 0, INFI to
// MDVA take 0 to 6, WRIT 7 and 8, and PRIN starts at 9, so its sixth word, COVA, is 14. A value
// added or removed ahead of it stops the build.
static_assert(vCova == 14);  // CHECK-REWRITE
}  // namespace

void PEAPRM(PearsonRun& s, Workspace& W) {
    int32_t status = 0;
    RDFILT(s.title.ref(), W, s.filter, status);
    if (status != 0) end_step();
    program::show(program::Printing::Direct, msg::kPeaTitle, {s.title.str()});
    std::array<int32_t, kEntries> slots{};
    std::array<int32_t, kValues> v{};
    std::array<char, 4> strings{};
    const int32_t result = program::read_parameters(kTable.words(), slots, v, strings);
    if (result == 1) end_step();
    if (result == 2) program::fail_step(program::Printing::Direct, msg::kPeaNoParameters);
    program::show(program::Printing::Direct, msg::kPeaOptions);
    take_options(s, v, strings);
    print_options(s);
    s.rows = listed(std::span<const int32_t>(v).subspan(vRowv, kMaxRows));
    // Kept apart from the run until the shape has been checked; s.columns is filled in the
    // rectangular branch below.
    const std::vector<int16_t> columns =
        listed(std::span<const int32_t>(v).subspan(vColv, kMaxColumns));
    if (s.rows.empty()) program::fail_step(program::Printing::Direct, msg::kPeaNoRows);
    if (s.rectangular && columns.empty())
        program::fail_step(program::Printing::Direct, msg::kPeaNoColumns);
    // A column list in a square run is refused rather than ignored.
    if (!s.rectangular && !columns.empty())
        program::fail_step(program::Printing::Direct, msg::kPeaColumnsInSquare);
    if (s.rectangular && int32_t(s.rows.size()) > kMaxRectRows)
        program::fail_step(program::Printing::Direct, msg::kPeaTooManyRows);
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
        // The lengths are added as given, so a variable in both lists counts twice although PEAMRG
        // reads it once: 3 rows and 2 columns that share a variable count as 5, not 4. The weight
        // is not counted.
        if (int32_t(s.rows.size() + s.columns.size()) > kMaxRectVariables)
            program::fail_step(program::Printing::Direct, msg::kPeaTooManyVariables);
    }
    program::show(program::Printing::Direct, msg::kPeaRowVariables);
    PRTVLS(s.rows, 1, int32_t(s.rows.size()));
    // The weight may not be one of the variables it weights. PEAMRG depends on this and on the
    // same check of the columns: it appends the weight to the read list without looking for it
    // there.
    if (s.weighted() && lists_weight(s.rows, s.weight))
        program::fail_step(program::Printing::Direct, msg::kPeaWeightInRows);
    if (s.rectangular) {
        program::show(program::Printing::Direct, msg::kPeaColumnVariables);
        PRTVLS(s.columns, 1, int32_t(s.columns.size()));
        if (s.weighted() && lists_weight(s.columns, s.weight))
            program::fail_step(program::Printing::Direct, msg::kPeaWeightInColumns);
    }
}

}  // namespace korva::pearson
