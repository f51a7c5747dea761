// MDPARM's statements: the run title, the parameter statement read against DADIVU's keyword
// table, the settings derived from it, the parameter echo and the checks that refuse a run
// before any matrix is read; then the input.
#include <algorithm>
#include <array>
#include <span>

#include "engine/core/keyword_reader.h"
#include "engine/core/listing_markup.h"
#include "engine/core/message_numbers.h"
#include "engine/core/print_service.h"
#include "engine/programs/common/keyword_table_builder.h"
#include "engine/programs/common/program_frame.h"
#include "engine/programs/common/statement_values.h"
#include "engine/programs/scaling/dadivu/dadivu_state.h"

namespace korva::dadivu {

namespace {

// The defaults given here agree with the initial values in Settings. The order of the words inside
// a word set matters, because the enums below address them by position; the choice codes go into
// Settings as they are.
constexpr auto kTable = program::keyword_table(
    program::choice_keyword("COEF", {{"SIMI", 1}, {"DISS", 2}}),
    program::word_set_keyword("WRIT", {"CONF"}),
    program::integer_keyword("DMAX", 1, 2),
    program::integer_keyword("DMIN", 1, 2),
    program::integer_keyword("DDIF", 1, 1),
    program::real_keyword("R", 1, 2.0f),
    program::real_keyword("ACSA", 1, 0.66f),
    program::real_keyword("STRM", 1, 0.01f),
    program::real_keyword("SFGR", 1, 0.0f),
    program::choice_keyword("STRE", {{"SQDI", kStressSquaredDistances},
        {"SQDE", kStressDeviations}}),
    program::real_keyword("CUTO", 1, 0.0f),
    program::integer_keyword("ITER", 1, 50),
    program::choice_keyword("TIES", {{"DIFF", kPrimaryTies}, {"EQUA", kSecondaryTies}}),
    program::real_keyword("SRAT", 1, 0.999f),
    program::real_keyword("COSA", 1, 0.66f),
    program::word_set_keyword("PRIN", {"MATR", "SORT", "LONG", "SHOR"}),
    program::word_set_keyword("FILE", {"WEIG", "CONF", "DATA"}),
    program::word_set_keyword("INPU", {"STAN", "LOWE", "SQUA", "DIAG", "WEIG", "CONF"}),
    program::integer_keyword("VARS", kMaxPoints, 0));
// Entries are found by name at compile time, so the table can be reordered, except that VARS must
// stay last: its number serves as kEntries, which sizes the slots array in MDPARM.
constexpr int32_t eCoef = kTable.entry_number("COEF"), eWrit = kTable.entry_number("WRIT"),
                  eDmax = kTable.entry_number("DMAX"), eDmin = kTable.entry_number("DMIN"),
                  eDdif = kTable.entry_number("DDIF"), eR = kTable.entry_number("R"),
                  eAcsa = kTable.entry_number("ACSA"), eStrm = kTable.entry_number("STRM"),
                  eSfgr = kTable.entry_number("SFGR"), eStre = kTable.entry_number("STRE"),
                  eCuto = kTable.entry_number("CUTO"), eIter = kTable.entry_number("ITER"),
                  eTies = kTable.entry_number("TIES"), eSrat = kTable.entry_number("SRAT"),
                  eCosa = kTable.entry_number("COSA"), ePrin = kTable.entry_number("PRIN"),
                  eFile = kTable.entry_number("FILE"), eInpu = kTable.entry_number("INPU"),
                  eVars = kTable.entry_number("VARS"), kEntries = eVars;

// These three enums follow the word order of PRIN, FILE and INPU in kTable; a word inserted there
// without its enumerator would make the later tests read the wrong word.
enum PrintWord : int32_t { pMatr, pSort, pLong, pShor };
enum FileWord : int32_t { fWeig, fConf, fData };
enum InputWord : int32_t { iStan, iLowe, iSqua, iDiag, iWeig, iConf };
// VARS alone can take kMaxPoints, that is 60, of these values, so raising that capacity means
// checking this one too.
constexpr int32_t kValueWords = 100;
// Must equal the code of DISS under COEF in kTable.
constexpr int32_t kDissimilarityCode = 2;

using Statement = program::StatementValues;

// Turns the statement's values into Settings without judging them; check_settings does that later.
// given_list returns the VARS numbers as typed, for the echo.
void take_settings(Settings& s, const Statement& p, std::vector<int16_t>& given_list) {
    s.input_form = p.word(eInpu, iLowe) ? kLowerBeforeReading : kLowerForm;
    // SQUA is tested last and so wins when LOWE is given as well.
    if (p.word(eInpu, iSqua)) s.input_form = kSquareForm;
    // A square matrix stores its diagonal, so the flag is forced on for it whether or not DIAG was
    // given; MDPMAT relies on this when it lays out rows.
    s.diagonal = p.word(eInpu, iDiag) || s.input_form == kSquareForm;
    s.weights = p.word(eInpu, iWeig);
    s.start = p.word(eInpu, iConf);
    // MDITER hands this sign to its sort: +1 puts small dissimilarities first, -1 puts large
    // similarities first, so either way the closest pairs lead.
    s.sign = p.value(eCoef) == kDissimilarityCode ? 1.0f : -1.0f;
    s.dmax = p.value(eDmax);
    s.dmin = p.value(eDmin);
    s.ddif = p.value(eDdif);
    s.r = p.real(eR);
    s.acsa = p.real(eAcsa);
    s.strm = p.real(eStrm);
    s.sfgr = p.real(eSfgr);
    s.stress_form = p.value(eStre);
    s.cutoff = p.real(eCuto);
    s.iterations = p.value(eIter);
    s.ties = p.value(eTies);
    s.srat = p.real(eSrat);
    s.cosa = p.real(eCosa);
    s.write_configuration = p.word(eWrit, 0);
    s.print_matrices = p.word(ePrin, pMatr);
    s.print_sorted = p.word(ePrin, pSort);
    // LONG is not tested: without SHOR the tables are long.
    s.short_tables = p.word(ePrin, pShor);
    // Data, weights and start configuration each come from the common matrix unit unless FILE
    // names them, so all three may share unit 9, one after another or apart, independently of each
    // other.
    s.data_unit = p.word(eFile, fData) ? kDataFileUnit : kMatrixUnit;
    s.weight_unit = p.word(eFile, fWeig) ? kWeightFileUnit : kMatrixUnit;
    s.start_unit = p.word(eFile, fConf) ? kStartFileUnit : kMatrixUnit;
    given_list.clear();
    // The list ends at the first zero or after 60 numbers: 3, 5, 0, 7 gives 3 and 5. Without VARS
    // it is empty, and the echo then leaves the list out.
    for (int32_t k = 0; k < kMaxPoints; ++k) {
        const int32_t v = p.value(eVars, k);
        if (v == 0) break;
        given_list.push_back(int16_t(v));
    }
    s.variables = given_list;
}

// Runs before the checks, so a refused run still lists the values it was refused for.
void print_echo(const Settings& s, const std::vector<int16_t>& given_list) {
    program::show(program::Printing::Layout, msg::kDadOptions);
    program::show(program::Printing::Layout, msg::kDadInputForm);
    // The names cross over here: kLowerForm, the form without LOWE or SQUA, is listed as the
    // standard form, and kLowerBeforeReading as the lower form.
    program::show(program::Printing::Layout, s.input_form == kSquareForm  ? msg::kDadSquareForm
                                             : s.input_form == kLowerForm ? msg::kDadStandardForm
                                                                          : msg::kDadLowerForm);
    if (s.diagonal) program::show(program::Printing::Layout, msg::kDadDiagonal);
    if (s.weights) program::show(program::Printing::Layout, msg::kDadWeightsRead);
    if (s.start) program::show(program::Printing::Layout, msg::kDadStartRead);
    program::show(program::Printing::Layout, msg::kDadDataUnit, {s.data_unit});
    // The units of weights and start configuration are listed only when those matrices are to be
    // read; the data unit is listed for every run.
    if (s.weights) program::show(program::Printing::Layout, msg::kDadWeightsUnit, {s.weight_unit});
    if (s.start) program::show(program::Printing::Layout, msg::kDadStartUnit, {s.start_unit});
    if (!given_list.empty()) {
        program::show(program::Printing::Layout, msg::kDadVariableList);
        PRTVLS(given_list, 1, int32_t(given_list.size()));
    }
    program::show(program::Printing::Layout,
                  s.sign < 0 ? msg::kDadSimilarities : msg::kDadDissimilarities);
    program::show(program::Printing::Layout,
                  s.ties == kPrimaryTies ? msg::kDadPrimaryTies : msg::kDadSecondaryTies);
    program::show(program::Printing::Layout, s.stress_form == kStressSquaredDistances
                                                 ? msg::kDadStressOne
                                                 : msg::kDadStressTwo);
    // Four integers come first and then seven reals. The order belongs to the text of the message,
    // so the two have to change together.
    program::show(program::Printing::Layout, msg::kDadConstants,
                  {s.dmax, s.dmin, s.ddif, s.iterations, s.r, s.cutoff, s.strm, s.sfgr, s.srat,
                   s.cosa, s.acsa});
    program::show(program::Printing::Layout, msg::kDadPrinting);
    if (s.print_matrices) program::show(program::Printing::Layout, msg::kDadPrintMatrices);
    if (s.print_sorted) program::show(program::Printing::Layout, msg::kDadPrintSorted);
    program::show(program::Printing::Layout,
                  s.short_tables ? msg::kDadShortTables : msg::kDadLongTables);
    if (s.write_configuration)
        program::show(program::Printing::Layout, msg::kDadWriteConfiguration);
}

// What no run can scale: too many dimensions, a step or a lowest number of dimensions that
// would never end the loop or leave nothing to scale, an exponent that is no distance.
int32_t check_settings(const Settings& s) {
    // The listing and the configuration cards hold ten coordinates to a line, which is the same
    // limit.
    if (s.dmax > kMaxDimensions)
        return program::fail_phase(program::Printing::Layout, msg::kDadTooManyDimensions);
    // With DMIN at least 1 and not above DMAX, DMAX is at least 1 too, which axis_start needs for
    // its remainder by DMAX. DMAX 2 with DMIN 3 would run no scaling at all.
    if (s.dmin < 1 || s.ddif < 1 || s.dmin > s.dmax)
        return program::fail_phase(program::Printing::Layout, msg::kDadBadDimensions,
                                   {s.dmax, s.dmin, s.ddif});
    // Written as a negation so that a NaN is refused as well; r < 1 would let it pass. Minkowski
    // depends on this bound for its 1/r and r - 1.
    if (!(s.r >= 1.0f))
        return program::fail_phase(program::Printing::Layout, msg::kDadExponentBelowOne, {s.r});
    return 0;
}

}  // namespace

// Works in listing order: heading, title, parameter statement, echo, checks. Each failure returns
// 1 at once, so read_matrices starts only with settings that passed, and its result becomes the
// result of the phase.
int32_t MDPARM(ScalingRun& run) {
    Settings& s = run.s;
    HBEGIN(3);
    program::show(program::Printing::Layout, msg::kDadHeading);
    HEND();
    program::show(program::Printing::Layout, msg::kDadBanner);
    if (!program::read_title(s.title))
        return program::fail_phase(program::Printing::Layout, msg::kDadNoStatement);
    INFOUT(s.title.view());
    program::show(program::Printing::Layout, msg::kDadTitle, {s.title.str()});
    program::show(program::Printing::Layout, msg::kDadParameters);

    // One slot per table entry; Statement later finds the values of an entry through slots and
    // values together, so both must come from the same read_parameters call.
    std::array<int32_t, kEntries> slots{};
    std::array<int32_t, kValueWords> values{};
    std::array<char, 4> strings{};
    const int32_t result = program::read_parameters(kTable.words(), slots, values, strings);
    // Result 1 ends the phase with no message from here, while result 2 is reported as a missing
    // statement.
    if (result == 1) return 1;
    if (result == 2) return program::fail_phase(program::Printing::Layout, msg::kDadNoStatement);
    std::vector<int16_t> given_list;
    take_settings(s, Statement(slots, values), given_list);
    print_echo(s, given_list);
    if (check_settings(s) != 0) return 1;
    return read_matrices(run);
}

}  // namespace korva::dadivu
