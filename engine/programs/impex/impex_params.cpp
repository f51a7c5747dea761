// IMPEX's keyword tables, IXPARM (the statements, their checks and the option lines), IXOPTS
// and IXATTR.
#include <algorithm>
#include <array>

#include "engine/cases/input_dataset.h"
#include "engine/core/keyword_reader.h"
#include "engine/core/listing_markup.h"
#include "engine/core/message_lines.h"
#include "engine/core/message_numbers.h"
#include "engine/core/option_lines.h"
#include "engine/core/print_fields.h"
#include "engine/core/print_service.h"
#include "engine/core/small_sorts.h"
#include "engine/data/dictionary_access.h"
#include "engine/data/filter_statements.h"
#include "engine/programs/common/common_keywords.h"
#include "engine/programs/common/keyword_table_builder.h"
#include "engine/programs/common/output_variables.h"
#include "engine/programs/impex/impex_state.h"

namespace korva {

namespace {

using program::Printing;
using namespace impex;

// Entries 8 and 10 have names no statement can give.
constexpr auto kMainTable = program::keyword_table(
    program::word_set_keyword("PRIN", {"DICT", "CDIC", "NODI", "DATA"}),
    program::input_suffix_keyword(),
    program::output_suffix_keyword(),
    program::bad_data_keyword(),
    program::case_limit_keyword(),
    program::output_buffer_keyword(),
    program::integer_keyword("MAXE", 1, 0),
    program::integer_keyword("&&&&", 1, -1),
    program::integer_keyword("VSTA", 1, 0),
    program::output_type_keyword(),
    program::integer_keyword("NDEC", 1, 2),
    program::integer_keyword("OUTV", kMaxOutputVariables, 0),
    program::choice_keyword("FORM", {{"DELI", kDelimited}, {"DIF", kDif}}),
    program::choice_keyword("WITH", {{"SPAC", 1}, {"TABU", 2}, {"COMM", 3}, {"SEMI", 4},
        {"USER", 5}}),
    program::text_keyword("DELC", 4),
    program::choice_keyword("DECI", {{"POIN", 1}, {"COMM", 2}}),
    program::word_set_keyword("EXPO", {"DATA", "MATR", "NAME", "CODE"}),
    program::word_set_keyword("IMPO", {"DATA", "MATR", "NAME", "CODE"}),
    program::integer_keyword("MATS", 2, 0),
    program::choice_keyword("STRI", {{"PRIM", 1}, {"QUOT", 2}, {"NONE", 3}}));
constexpr int32_t kMainEntries = kMainTable.entry_count();
// Size of the value array for the main table. It has to hold the values of the whole table, the
// 1000 of OUTV included, so a new keyword or a longer list changes it.
constexpr int32_t kMainWords = 1029;
// Positions in the value array at which the values of a keyword begin; a keyword with several
// values continues from there.
constexpr int vPrin = kMainTable.value("PRIN"), vInfi = kMainTable.value("INFI"),
              vOutf = kMainTable.value("OUTF"), vBadd = kMainTable.value("BADD"),
              vMaxc = kMainTable.value("MAXC"), vMaxb = kMainTable.value("MAXB"),
              vMaxe = kMainTable.value("MAXE");
// Given as a number because this entry has no usable keyword: four PRIN words and six single
// values stand before it. Adding a keyword ahead of it in the table moves it.
constexpr int vRecodeWidth = 10,
    vVsta = kMainTable.value("VSTA"),
    vNdec = kMainTable.value("NDEC"),
    vOutv = kMainTable.value("OUTV"),
    vForm = kMainTable.value("FORM"),
    vWith = kMainTable.value("WITH");
constexpr int vDelc = kMainTable.value("DELC"), vDeci = kMainTable.value("DECI"),
              vExpo = kMainTable.value("EXPO"), vImpo = kMainTable.value("IMPO"),
              vMats = kMainTable.value("MATS"), vStri = kMainTable.value("STRI");
// Words of the PRIN, EXPO and IMPO sets.
constexpr int pCodeLabels = 1, pNoDictionary = 2, pCases = 3;
// Offsets from vExpo or vImpo. Both sets list their words in the same order, which lets IXPARM use
// one set of offsets for either direction.
constexpr int wData = 0, wMatrix = 1, wName = 2, wCode = 3;

// Variable statements: WIDT 0, NDEC 1, the type word 2, VARS 3-1002.
constexpr auto kVariableTable = program::keyword_table(
    program::integer_keyword("WIDT", 1, -1),
    program::integer_keyword("NDEC", 1, -1),
    program::bare_keyword({{"CHAR", 0}, {"REAL", 3}, {"FLOA", 3}, {"INTE", 2}, {"FIXE", 2},
        {"ALPH", 4}, {"COMP", 1}}),
    program::integer_keyword("VARS", kMaxOutputVariables, 0));
constexpr int32_t kVariableEntries = kVariableTable.entry_count();
// Three single values and the 1000 places of VARS.
constexpr int32_t kVariableWords = 1003;
constexpr int vWidt = kVariableTable.value("WIDT"), vVarNdec = kVariableTable.value("NDEC"),
              vVars = kVariableTable.value("VARS");

constexpr int32_t kDefaultRecodeWidth = 9;
// Handed to OPNDIC as a negative count when the variables come from the dictionary and not from a
// list.
constexpr int32_t kImportVariables = 100;  // an import takes at most this many variables
constexpr std::string_view kOpenOptions = "111011";
constexpr char kTab = 9;
// The import's record buffer has the same size, so a longer case has to be refused before the data
// are read.
constexpr int32_t kCaseBuffer = 4096;  // the case buffer of the data operations

using MainValues = std::array<int32_t, kMainWords>;

int32_t set_count(const MainValues& v, int first) {
    // Sums the four words of a set; IXPARM takes a sum other than 0 to mean that the keyword was
    // given.
    return v[size_t(first)] + v[size_t(first + 1)] + v[size_t(first + 2)] + v[size_t(first + 3)];
}

FixedText<8> definition_name(std::string_view stem, const FixedText<4>& suffix) {
    FixedText<8> name;
    // Stem and suffix together fill the eight columns: DICT with the suffix OUT gives DICTOUT and
    // a blank.
    name.ref().assign(TextView(std::string(stem) + std::string(suffix.view().data(), 4)));
    return name;
}

// Derives the fields of IXPAR the statement gives directly.
void derive(const MainValues& v, const std::array<char, 12>& strings, FixedText<4>& in,
            FixedText<4>& out) {
    // NODI wins over CDIC when both are given, and with neither of them the listing level is 1.
    IXPAR.dictionary_listing = v[vPrin + pNoDictionary] ? 0 : v[vPrin + pCodeLabels] ? 2 : 1;
    IXPAR.case_listing = v[vPrin + pCases];
    in = program::suffix_parameter(strings, v[vInfi], 0, "IN");
    // The text values share one array of 12 characters: the input suffix at 0, the output suffix
    // at 4 and DELC at 8.
    out = program::suffix_parameter(strings, v[vOutf], 4, "OUT");
    IXPAR.input_data = definition_name("DATA", in);
    IXPAR.output_data = definition_name("DATA", out);
    IXPAR.output_dictionary = definition_name("DICT", out);
    IXPAR.case_limit = v[vMaxc];
    IXPAR.block_size = v[vMaxb];
    IXPAR.error_limit = v[vMaxe];
    IXPAR.recode_width = v[vRecodeWidth];
    IXPAR.first_output = v[vVsta];
    IXPAR.form = int16_t(v[vForm]);
    constexpr char kQuotes[] = {'\'', '"', kNoQuote};
    // The clamp keeps the index inside the table for a value outside 1 to 3: 0 gives the
    // apostrophe.
    IXPAR.quote = kQuotes[std::clamp(v[vStri], 1, 3) - 1];
    IXPAR.decimal_mark = v[vDeci] == 2 ? ',' : '.';
    constexpr char kDelimiters[] = {' ', kTab, ',', ';'};
    // For WITH=USER only the first of the four DELC characters counts. The other choices index the
    // table, so 4 gives the semicolon.
    IXPAR.delimiter = v[vWith] == 5 ? strings[8] : kDelimiters[std::clamp(v[vWith], 1, 4) - 1];
}

// The working storage holds square orders 2-45 and rectangular matrices of up to 100 rows and
// columns together and 1000 values.
bool matrix_fits(int32_t rows, int32_t columns, int16_t shape) {
    if (shape == kSquareShape) return rows >= 2 && rows <= kMaxSquareOrder;
    // Both limits apply: 90 by 10 fits with 100 names and 900 values, while 60 by 40 has 100 names
    // too but 2400 values. The 64-bit arithmetic keeps large statement values from overflowing
    // into an accepted size.
    return int64_t(rows) + columns <= kMatrixNames && int64_t(rows) * columns <= kMatrixValues;
}

void print_delimiter_options(const MainValues& v) {
    // A DIF file has its delimiter set by the import itself, so the choice made by WITH is not
    // listed.
    if (IXPAR.form == kDif) {
        print_message(msg::kImpDifForm);
    } else {
        constexpr int32_t kByWith[] = {msg::kImpBlankDelimiter, msg::kImpTabDelimiter,
                                       msg::kImpCommaDelimiter, msg::kImpSemicolonDelimiter};
        // The character in use is shown as it stands, since no fixed message can name it.
        if (v[vWith] == 5)
            print_message(msg::kImpUserDelimiter, {std::string_view(&IXPAR.delimiter, 1)});
        else
            print_message(kByWith[std::clamp(v[vWith], 1, 4) - 1]);
    }
    print_message(IXPAR.decimal_mark == ',' ? msg::kImpDecimalComma : msg::kImpDecimalPoint);
    constexpr int32_t kByStri[] = {msg::kImpApostrophes, msg::kImpQuotationMarks,
                                   msg::kImpNoQuotes};
    print_message(kByStri[std::clamp(v[vStri], 1, 3) - 1]);
    SPACE(1);
}

void print_options(const MainValues& v, std::span<const int16_t> outv, int32_t export_decimals,
                   const FixedText<4>& in, const FixedText<4>& out, int32_t badd) {
    print_message(msg::kImpOptions);
    const bool exporting = IXPAR.direction == kExport;
    if (exporting && IXPAR.object == kData) {
        print_message(msg::kImpExportVariables);
        SPACE(1);
        PRTVLS(outv, 1, IXVARS.count);
    }
    print_message(exporting ? msg::kImpExport : msg::kImpImport);
    if (IXPAR.object == kMatrix) {
        print_message(msg::kImpMatrixObject);
        // The division brings the code-line bit down to 1; IXOPTS only asks whether its arguments
        // are zero.
        IXOPTS(IXPAR.name_code & kNameLine, (IXPAR.name_code & kCodeLine) / 2, IXPAR.case_listing);
        if (!exporting) {
            print_message(IXPAR.shape == kRectangularShape ? msg::kImpRectangular
                                                           : msg::kImpSquare);
            print_message(msg::kImpMatsValues, {v[vMats], v[vMats + 1]});
        }
        print_message(msg::kImpInputSuffix, {in.str()});
        print_message(msg::kImpOutputSuffix, {out.str()});
    } else {
        print_message(msg::kImpDataObject);
        IXOPTS(IXPAR.name_code & kNameLine, (IXPAR.name_code & kCodeLine) / 2, IXPAR.case_listing);
        if (exporting)
            OPTRUN(IXPAR.dictionary_listing, 0, IXPAR.case_limit, 0, 0);
        else
            OPTRUN(0, 0, IXPAR.case_limit, 0, IXPAR.dictionary_listing);
        OPTBAD(badd);
        print_message(msg::kImpErrorLimit, {IXPAR.error_limit});
    }
    // A matrix shows NDEC as given, because IXPARM has already checked its range. For data -1 has
    // been turned into 0 beforehand.
    if (exporting)
        print_message(msg::kImpDecimals,
                      {IXPAR.object == kMatrix ? int32_t(v[vNdec]) : export_decimals});
    print_delimiter_options(v);
}

// Reads the variable statements; false after reporting a failure.
bool read_variable_statements(int32_t dataset, Workspace& W, std::span<const int16_t> outv,
                              int32_t export_decimals, int32_t& caselen) {
    for (;;) {
        // Cleared for each statement, so that a width or number of decimals given for one group of
        // variables does not carry over to the next.
        std::array<int32_t, kVariableEntries> slots{};
        std::array<int32_t, kVariableWords> v{};
        std::array<char, 4> strings{};
        PRMRST();
        const int32_t result = RDPARM(kVariableTable.words(), slots, kVariableEntries, 0, v, strings);
        if (result == 1) return false;
        if (result == 2) {
            // The statements are at an end. SETDIC runs once, after the attribute changes, and
            // IXPARM tests caselen only after this.
            SETDIC(dataset, caselen, W);
            return true;
        }
        for (int w = vVars; w < kVariableWords; ++w) {
            const int32_t var = v[size_t(w)];
            // Unused places of the list hold 0. They are passed over and do not end the search.
            if (var == 0) continue;
            if (var > 0) {
                EBEGIN(2);
                PRTLIN(TextView(std::string_view(
                    "0***E* IMP106 --- V-variables cannot be used in dictionary specifications")));
                EEND();
                return false;
            }
            // The whole list is searched, since a variable may stand in it more than once when the
            // output is renumbered. A number that is not in the list changes nothing.
            for (int32_t j = 0; j < IXVARS.count; ++j) {
                if (outv[size_t(j)] != var) continue;
                // The attributes belong to the output position, j + 1 counted from 1, and not to
                // the variable number. -1 marks a value the statement left out, which then takes
                // the general width or decimals.
                IXATTR(dataset, W, var, 'C', v[vWidt] == -1 ? IXPAR.recode_width : v[vWidt],
                       v[vVarNdec] == -1 ? export_decimals : v[vVarNdec], j + 1);
            }
        }
    }
}

// An exchange file carries text: a binary variable cannot be imported. The output numbers must
// fit the dictionary's four columns.
bool import_layout_fits(int32_t dataset, Workspace& W, std::span<const int16_t> outv) {
    for (int32_t k = 1; k <= IXVARS.count; ++k) {
        // Asked by position k in the dictionary, while the message names the variable by its
        // number from outv.
        const char type = char(VARTYC(dataset, W, k));
        if (type == 'I' || type == 'F') {
            program::fail(Printing::Paged, msg::kImpBinaryImport, {int32_t(outv[size_t(k - 1)])});
            return false;
        }
    }
    if (!program::output_numbers_fit(IXPAR.first_output, IXVARS.count)) {
        program::fail(Printing::Paged, msg::kImpNumberRange, {IXPAR.first_output, IXVARS.count});
        return false;
    }
    return true;
}

static_assert(vVarNdec == 1);  // CHECK-REWRITE
}  // namespace

// The three arguments are plain yes or no values: whatever is not 0 counts as yes.
void IXOPTS(int32_t names, int32_t codes, int32_t case_listing) {
    print_message(names ? msg::kImpNameLine : msg::kImpNoNameLine);
    print_message(codes ? msg::kImpCodeLine : msg::kImpNoCodeLine);
    if (case_listing) print_message(msg::kImpCasesListed);
}

// k is the output position counted from 1. Calling it again for the same position is how a
// variable statement overrides the general attributes.
void IXATTR(int32_t dataset, Workspace& W, int32_t var, char type, int32_t width, int32_t dec,
            int32_t k) {
    program::set_output_attributes(dataset, W, var, type, width, dec, k);
}

void IXPARM(int32_t& dataset, Workspace& W, std::span<int16_t> outv, int32_t maxv,
            int32_t& caselen, int32_t& errflag, int32_t& badd) {
    // Failure is assumed from the start, so an early return needs no code of its own. Only the end
    // of the matrix branch and the last line set 0.
    errflag = -1;
    IXPAR.title.ref().fill(' ');
    int32_t filter = 0;
    int32_t status = 0;
    RDFILT(IXPAR.title, W, filter, status);
    if (status != 0) return;
    print_message(msg::kImpRule);
    print_message(msg::kImpTitle, {IXPAR.title.str()});
    print_message(msg::kImpParameters);
    SPACE(1);

    std::array<int32_t, kMainEntries> slots{};
    MainValues v{};
    std::array<char, 12> strings{};
    // A result of 2 means that no parameters were found and is reported here; a result of 1 ends
    // the step without a further message.
    const int32_t result = program::read_parameters(kMainTable.words(), slots, v, strings);
    if (result == 1) return;
    if (result == 2) {
        program::fail(Printing::Paged, msg::kImpNoParameters);
        return;
    }
    FixedText<4> in, out;
    derive(v, strings, in, out);
    badd = v[vBadd];

    const int32_t exports = set_count(v, vExpo), imports = set_count(v, vImpo);
    if (exports == 0 && imports == 0) {
        program::fail(Printing::Paged, msg::kImpNoOperation);
        return;
    }
    if (exports != 0 && imports != 0) {
        program::fail(Printing::Paged, msg::kImpTwoOperations);
        return;
    }
    IXPAR.direction = exports != 0 ? kExport : kImport;
    const int set = IXPAR.direction == kExport ? vExpo : vImpo;
    // DATA wins when DATA and MATR are both given, and a set with only NAME or CODE also means
    // data.
    IXPAR.object = v[size_t(set + wData)] ? kData : v[size_t(set + wMatrix)] ? kMatrix : kData;
    // With the same character in both roles 1,5 could be one number or two. WITH=COMM together
    // with DECI=COMM is therefore refused.
    if (IXPAR.delimiter == IXPAR.decimal_mark) {
        program::fail(Printing::Paged, msg::kImpDelimiterIsMark);
        return;
    }
    // Two flags in one number, tested separately later with & against kNameLine and kCodeLine.
    IXPAR.name_code = int16_t(v[size_t(set + wName)] * kNameLine + v[size_t(set + wCode)] * kCodeLine);
    int32_t rows = v[vMats], columns = v[vMats + 1];
    const bool matrix_import = IXPAR.object == kMatrix && IXPAR.direction == kImport;
    if (matrix_import && rows == 0 && columns == 0) {
        program::fail(Printing::Paged, msg::kImpNoMatrixSize);
        return;
    }
    // Two positive sizes make a rectangle. One alone makes a square and is copied to the other:
    // MATS=5 gives 5 by 5.
    IXPAR.shape = rows > 0 && columns > 0 ? kRectangularShape : kSquareShape;
    if (IXPAR.shape == kSquareShape) {
        if (rows > 0)
            columns = rows;
        else
            rows = columns;
    }
    // Only an import takes its size from the statement, so only there is it held against the
    // storage. The message shows the sizes as they were given, before the copying above.
    if (matrix_import && !matrix_fits(rows, columns, IXPAR.shape)) {
        program::fail(Printing::Paged, msg::kImpMatrixTooLarge, {v[vMats], v[vMats + 1]});
        return;
    }
    // Sizes have not been checked for the other operations, so they are brought into the 16-bit
    // range before they are narrowed.
    IXPAR.matrix_size = {int16_t(std::clamp(rows, -32768, 32767)),
                         int16_t(std::clamp(columns, -32768, 32767))};
    const bool matrix_export = IXPAR.object == kMatrix && IXPAR.direction == kExport;
    if (matrix_export && (v[vNdec] < 0 || v[vNdec] > kMaxMatrixDecimals)) {
        program::fail(Printing::Paged, msg::kImpBadDecimals, {v[vNdec]});
        return;
    }
    // The range was checked for a matrix export only; the clamp keeps other values within 16 bits.
    IXPAR.matrix_decimals = int16_t(std::clamp(v[vNdec], -1, int32_t(kMaxMatrixDecimals)));

    IXVARS.count = 0;
    // The list ends at the first 0. maxv limits it to the room the caller has in outv.
    for (int32_t k = 0; k < std::min(maxv, kMaxOutputVariables); ++k) {
        const int32_t var = v[size_t(vOutv + k)];
        if (var == 0) break;
        outv[size_t(IXVARS.count++)] = int16_t(var);
    }
    const bool data_export = IXPAR.object == kData && IXPAR.direction == kExport;
    if (data_export && IXVARS.count == 0) {
        program::fail(Printing::Paged, msg::kImpNoOutputVariables);
        return;
    }
    if (IXPAR.recode_width == -1) IXPAR.recode_width = kDefaultRecodeWidth;
    const int32_t export_decimals = v[vNdec] == -1 ? 0 : v[vNdec];
    // Printed before the dictionary is opened, so the listing shows the options even when a later
    // check fails.
    print_options(v, outv, export_decimals, in, out, badd);
    if (IXPAR.object == kMatrix) {
        // A matrix has no dictionary to read, so its parameters are complete here; dataset and
        // caselen keep the caller's values.
        errflag = 0;
        return;
    }

    // Without a first output number the variables keep their own numbers, so the same one twice
    // would clash in the output. With one they are numbered anew and may repeat.
    if (data_export && IXPAR.first_output == 0) {
        int32_t twice = 0;
        if (!program::order_output_list(outv, IXVARS.count, twice)) {
            program::fail(Printing::Paged, msg::kImpOutputTwice, {twice});
            return;
        }
    }
    // Replaces a count from OUTV as well. The code after OPNDIC works with the count and outv as
    // that call leaves them.
    if (!data_export) IXVARS.count = -kImportVariables;
    if (IXPAR.dictionary_listing != 0) {
        int32_t tag = 0, parent = 0;
        TAGNEW(3, tag, parent);
        SECOUT(tag, 3, parent, message_text(msg::kImpDictionarySection), 0, 0);
    }
    dataset = dataset_suffix(in);
    caselen = 1000;
    int32_t recode = 0;
    OPNDIC(dataset, kOpenOptions, IXPAR.dictionary_listing, caselen, IXVARS.count, outv, 'O', badd,
           0, filter, recode, W);
    if (IXPAR.dictionary_listing != 0) SPACE(2);
    // The data set was not opened; errflag is still -1.
    if (dataset == -1) return;
    // The general width and decimals go in first, for the whole list. The variable statements read
    // next then override single variables, so the two steps cannot change places.
    for (int32_t k = 1; k <= IXVARS.count; ++k)
        IXATTR(dataset, W, outv[size_t(k - 1)], 'O', IXPAR.recode_width, export_decimals, k);
    if (!read_variable_statements(dataset, W, outv, export_decimals, caselen)) return;
    // Comes after the variable statements, because they can change the types it looks at.
    if (!data_export && !import_layout_fits(dataset, W, outv)) return;
    if (caselen > kCaseBuffer) {
        program::fail(Printing::Paged, msg::kImpCaseTooLong, {caselen});
        return;
    }
    errflag = 0;
}

}  // namespace korva
