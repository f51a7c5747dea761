// CLPARM: DAZIVIVU's keyword table, the reading of the title, filter and parameter statement
// into the run settings, their checks and the option lines printed after them.
#include <algorithm>
#include <array>
#include <span>

#include "engine/core/keyword_reader.h"
#include "engine/core/listing_markup.h"
#include "engine/core/message_lines.h"
#include "engine/core/message_numbers.h"
#include "engine/core/option_lines.h"
#include "engine/core/print_fields.h"
#include "engine/core/print_service.h"
#include "engine/data/filter_statements.h"
#include "engine/programs/common/common_keywords.h"
#include "engine/programs/common/keyword_table_builder.h"
#include "engine/programs/common/statement_values.h"
#include "engine/programs/dazivivu/dazivivu_state.h"

namespace korva::dazivivu {

namespace {

// The order of the entries matters: it fixes the numbers in Entry, through which take_settings
// finds each value. A keyword added or moved here needs the same change there.
constexpr auto kTable = program::keyword_table(
    program::choice_keyword("INPU", {{"RAWD", kRawData}, {"DISS", kDissimilarities},
        {"SIMI", kSimilarities}, {"CORR", kCorrelations}}),
    program::input_suffix_keyword(),
    program::bad_data_keyword(),
    program::case_limit_keyword(100),
    program::missing_codes_keyword(
        {.both = kBoth, .md1 = kMd1Only, .md2 = kMd2Only, .none = kNoCodes}),
    program::bare_keyword({{"", 0}, {"STAN", 1}}),
    program::choice_keyword("DTYP", {{"EUCL", kEuclidean}, {"CITY", kCityBlock}}),
    program::integer_keyword("IDVA", 1, 0),
    program::choice_keyword("ANAL", {{"", kNoMethod}, {"PAM", kPam}, {"CLAR", kClara},
        {"AGNE", kAgnes}, {"FANN", kFanny}, {"MONA", kMona}, {"DIAN", kDiana}}),
    program::integer_keyword("CMIN", 1, 2),
    program::integer_keyword("CMAX", 1, 2),
    program::word_set_keyword("PRIN", {"DICT", "CDIC", "MATR", "DISS", "STAN", "GRAP", "TRAC",
        "VNAM"}),
    program::integer_keyword("VARS", kMaxVariables, 0),
    program::choice_keyword("DISS", {{"ABSO", kAbsolute}, {"SIGN", kSigned}}),
    program::real_keyword("MDMA", 1, kNoMarker));
// Numbers count from 1. The entry for STAN has no assertion of its own, but those of its
// neighbours, MDVA at 5 and DTYP at 7, hold it at 6. The last entry also gives kEntries, the size
// of the slots array, so a keyword appended after MDMA has to take over that role.
enum Entry : int32_t {
    eInpu = 1, eInfi, eBadd, eMaxc, eMdva, eStan, eDtyp, eIdva, eAnal, eCmin, eCmax, ePrin, eVars,
    eDiss, eMdma, kEntries = eMdma
};
// The entries named as the table lists them.
static_assert(kTable.entry_number("INPU") == eInpu);
// A mismatch between table and enumeration stops the build here; without these checks a setting
// would silently be read from another keyword's values.
static_assert(kTable.entry_number("INFI") == eInfi);
static_assert(kTable.entry_number("BADD") == eBadd);
static_assert(kTable.entry_number("MAXC") == eMaxc);
static_assert(kTable.entry_number("MDVA") == eMdva);
static_assert(kTable.entry_number("DTYP") == eDtyp);
static_assert(kTable.entry_number("IDVA") == eIdva);
static_assert(kTable.entry_number("ANAL") == eAnal);
static_assert(kTable.entry_number("CMIN") == eCmin);
static_assert(kTable.entry_number("CMAX") == eCmax);
static_assert(kTable.entry_number("PRIN") == ePrin);
static_assert(kTable.entry_number("VARS") == eVars);
static_assert(kTable.entry_number("DISS") == eDiss);
static_assert(kTable.entry_number("MDMA") == eMdma);

// PRIN holds one word for each of its options, and a word other than 0 means the option was asked
// for. These are the positions of the words within the entry.
constexpr int32_t pDict = kTable.offset("PRIN", "DICT"), pCdic = kTable.offset("PRIN", "CDIC"),
                  pMatr = kTable.offset("PRIN", "MATR"), pDiss = kTable.offset("PRIN", "DISS"),
                  pStan = kTable.offset("PRIN", "STAN"), pGrap = kTable.offset("PRIN", "GRAP"),
                  pTrac = kTable.offset("PRIN", "TRAC"), pVnam = kTable.offset("PRIN", "VNAM");
constexpr int32_t kValueWords = 240;
// take_settings reads exactly four characters for the suffix, so a smaller buffer would be read
// past its end.
constexpr int32_t kStringChars = 4;

// Indexed by method code less 1, so the order must follow the codes that the ANAL keyword gives. A
// new method needs its text at the matching place.
constexpr int32_t kMethodTexts[] = {msg::kDazMethodPam,   msg::kDazMethodClara,
                                    msg::kDazMethodAgnes, msg::kDazMethodFanny,
                                    msg::kDazMethodMona,  msg::kDazMethodDiana};

using Statement = program::StatementValues;

// Returns a string of its own because the five-character buffer ends with the call.
std::string identifier(int32_t number) {
    FixedText<5> text;
    VARID(number, text.ref(), 5, 2, 1);
    return std::string(text.str());
}

// Only translates the statement into settings and prints nothing; CLPARM judges them afterwards.
// Settings are stored even where the chosen method has no use for them.
void take_settings(ClusterRun& run, const Statement& p, std::span<const char> strings) {
    ClusterSettings& s = run.s;
    s.input = p.value(eInpu);
    if (p.value(eInfi) > 0)
        s.suffix.ref().assign(TextView(strings.data(), 4));
    else
        s.suffix.ref().assign(TextView(std::string_view("IN  ")));
    // CDIC outranks DICT when both are given: 2 for CDIC, 1 for DICT alone, 0 for neither.
    s.dictionary_print = p.value(ePrin, pCdic) != 0 ? 2 : p.value(ePrin, pDict) != 0 ? 1 : 0;
    s.bad_data = p.value(eBadd);
    s.case_limit = p.value(eMaxc);
    s.missing_codes = p.value(eMdva);
    s.id_variable = p.value(eIdva);
    // The values array holds integers, so the real number of MDMA travels in one of its words and
    // is turned back here.
    s.marker = word_real(p.value(eMdma));
    s.correlation_rule = p.value(eDiss);
    s.distance = p.value(eDtyp);
    // A minimum of 0 or less becomes 1. The maximum is kept as asked beside the usable one: CMIN =
    // 4 with CMAX = 2 gives kmin = 4, kmax = 4 and kmax_asked = 2, from which CLPARM can tell that
    // it was raised.
    s.kmin = p.value(eCmin) > 0 ? p.value(eCmin) : 1;
    s.kmax_asked = p.value(eCmax);
    s.kmax = std::max(s.kmin, s.kmax_asked);
    s.method = p.value(eAnal);
    s.standardise = p.value(eStan) == 1;
    s.print_matrix = p.value(ePrin, pMatr) != 0;
    s.print_dissimilarities = p.value(ePrin, pDiss) != 0;
    s.print_standardised = p.value(ePrin, pStan) != 0;
    s.print_graphics = p.value(ePrin, pGrap) != 0;
    s.trace = p.value(ePrin, pTrac) != 0;
    s.variable_names = p.value(ePrin, pVnam) != 0;
    // Emptied first, so that variables from an earlier statement cannot remain in front of the new
    // ones.
    run.o.variables.clear();
    for (int32_t k = 0; k < kMaxVariables; ++k) {
        const int32_t v = p.value(eVars, k);
        // The first 0 ends the list, so the values 3, 7, 0 give two variables; a full list ends at
        // kMaxVariables.
        if (v == 0) break;
        run.o.variables.push_back(int16_t(v));
    }
    s.nv = int32_t(run.o.variables.size());
}

// Needs a real method: kNoMethod has no text in the list, which is why CLPARM refuses it before
// calling this.
void print_method_line(int32_t method) {
    std::string line = message_text(msg::kDazMethodIs);
    line += ' ';
    line += message_text(kMethodTexts[method - 1]);
    PRTLIN(line);
}

}  // namespace

// Reads the title and filter, then the parameter statement, and checks the settings in the order
// in which later steps depend on them. The first refusal ends the reading, so a run with several
// mistakes reports only one of them.
int32_t CLPARM(ClusterRun& run, Workspace& W) {
    ClusterSettings& s = run.s;
    int32_t status = 0;
    RDFILT(s.title.ref(), W, s.filter, status);
    // Only the lowest bit of the status stops the run: 1 or 3 would, 2 would not.
    if ((status & 1) != 0) return 1;
    show(msg::kDazTitle, {s.title.str()});
    show(msg::kDazParameters);
    SPACE(1);

    // One slot for each table entry; slots and values are handed on together, since Statement
    // needs both to find the words of an entry.
    std::array<int32_t, kEntries> slots{};
    std::array<int32_t, kValueWords> values{};
    std::array<char, kStringChars> strings{};
    const int32_t result = program::read_parameters(kTable.words(), slots, values, strings);
    if (result == 1) return 1;
    // A result of 2 gets its message here, while 1 returns without printing anything further.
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
    // An identifier is asked for only with raw data; the test for analysis variables above applies
    // to matrix input too.
    if (s.input == kRawData && s.id_variable == 0) return fail(msg::kDazNoIdentifier);
    if (s.input == kRawData) {
        show(msg::kDazRawDataInput);
        OPTRUN(s.dictionary_print, 0, s.case_limit, 0, 0);
        OPTBAD(s.bad_data);
        OPTMDV(s.missing_codes, TextView(std::string_view("1234")));
    } else {
        show(msg::kDazMatrixInput);
    }
    // Printed before the method is tested against the kind of input, so the listing names the
    // method that a refusal below is about.
    print_method_line(s.method);
    // The packed matrix is no data matrix for the methods that work on the cases' values.
    if (s.input != kRawData && (s.method == kClara || s.method == kMona))
        return fail(msg::kDazRawDataOnly);
    // One fuzzy cluster has no other to share memberships with.
    if (s.method == kFanny && s.kmin < 2) return fail(msg::kDazFannyOneCluster);
    const bool partitions = s.method == kPam || s.method == kFanny || s.method == kClara;
    // Only reports what take_settings has already done to kmax. The other methods skip the
    // message, as the range of cluster numbers is no matter for them.
    if (partitions && s.kmax_asked < s.kmin) {
        EBEGIN(1);
        show(msg::kDazClustersRaised, {s.kmax_asked, s.kmin});
        EEND();
    }
    // What follows concerns variables and cases of raw data, so matrix input is finished here and
    // keeps its MDMA marker.
    if (s.input != kRawData) return 0;

    show(msg::kDazAnalysisVariables);
    PRTVLS(run.o.variables, 1, s.nv);
    const auto& vars = run.o.variables;
    // The identifier only labels the cases, so it may not also count as a measured variable. The
    // cast brings it to the type in which the list is stored.
    if (std::find(vars.begin(), vars.end(), int16_t(s.id_variable)) != vars.end())
        return fail(msg::kDazIdentifierAnalysed);
    // The monothetic analysis works on the two values themselves, without dissimilarities, so
    // neither distance nor standardisation is listed for it.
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
    // A marker is dropped with a warning rather than refused. Resetting it makes the settings the
    // same as if MDMA had not been given, and the run continues with 0.
    if (s.marker != kNoMarker) {
        s.marker = kNoMarker;
        prefixed_error("0***W* CLS003 --- ", msg::kDazMarkerIgnored, 1);
    }
    return 0;
}

}  // namespace korva::dazivivu
