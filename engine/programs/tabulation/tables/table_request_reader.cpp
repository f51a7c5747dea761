// The request keyword table and TABREQ: a statement's keywords become the request record's
// fields, its kind and its lists; every statement starts again from the defaults.
#include "engine/programs/tabulation/tables/table_request_reader.h"

#include <algorithm>
#include <array>

#include "engine/core/keyword_reader.h"
#include "engine/programs/common/common_keywords.h"
#include "engine/programs/common/keyword_table_builder.h"
#include "engine/core/print_service.h"
#include "engine/core/text_edit.h"
#include "engine/core/text_search.h"
#include "engine/files/logical_units.h"
#include "engine/programs/tabulation/tables/tables_state.h"

namespace korva::tables {

namespace {

// R and C take three integers each, used below as variable, low code and high code. The MDHA
// numbers work as two bits, 1 for rows and 2 for columns, which makes ALL 3.
constexpr auto kRequestTable = program::keyword_table(
    program::integer_keyword("R", 3, 0),
    program::integer_keyword("C", 3, 0),
    program::choice_keyword("MDHA", {{"ALL", 3}, {"R", 1}, {"C", 2}, {"NONE", 0}}),
    program::text_keyword("FILT", 8),
    program::text_keyword("REPE", 8),
    program::word_set_keyword("USTA", {"MEAN", "MEDM"}),
    program::text_keyword("TITL", 100),
    program::integer_keyword("DECS", 1, 2),
    program::integer_keyword("DECP", 1, 2),
    program::weight_keyword(),
    program::integer_keyword("VARC", 1, 0),
    program::word_set_keyword("STAT", {"CHI", "TAUA", "TAUB", "TAUC", "CV", "GAMM", "CC", "LSYM",
        "LRD", "LCD", "T", "SPMR", "MW", "FISH", "WILC", "EBMS"}),
    program::word_set_keyword("WRIT", {"MATR", "TABL"}),
    program::word_set_keyword("PRIN", {"ZERO", "TABL", "NOTA", "CUM", "SEPA", "MATR", "N", "WTDN",
        "GRID", "NOGR"}),
    program::integer_keyword("NTIL", 1, 0),
    program::word_set_keyword("CELL", {"ROWP", "COLP", "TOTP", "FREQ", "NOFR", "UNWF", "MEAN"}),
    program::integer_keyword("ROWV", kMaxListEntries, 0),
    program::integer_keyword("COLV", kMaxListEntries, 0));
constexpr int32_t kRequestEntries = kRequestTable.entry_count();
constexpr int32_t kRequestValues = kRequestTable.value_count();
// The text widths of FILT, REPE and TITL: 8 + 8 + 100. It has to grow with any text keyword that
// is added or widened.
constexpr int32_t kRequestStrings = 116;
// Positions in the value array v. vStat, vPrin and vCell are bases to which the enumerators below
// are added to reach a single word.
constexpr int vR = kRequestTable.value("R"), vC = kRequestTable.value("C"),
              vMdha = kRequestTable.value("MDHA"), vFilt = kRequestTable.value("FILT"),
              vRepe = kRequestTable.value("REPE"), vUstaMean = kRequestTable.value("USTA", "MEAN"),
              vUstaMedm = kRequestTable.value("USTA", "MEDM"), vTitl = kRequestTable.value("TITL"),
              vDecs = kRequestTable.value("DECS"), vDecp = kRequestTable.value("DECP"),
              vWeig = kRequestTable.value("WEIG"), vVarc = kRequestTable.value("VARC"),
              vStat = kRequestTable.value("STAT"), vWritMatr = kRequestTable.value("WRIT", "MATR"),
              vWritTabl = kRequestTable.value("WRIT", "TABL"), vPrin = kRequestTable.value("PRIN"),
              vNtil = kRequestTable.value("NTIL"), vCell = kRequestTable.value("CELL"),
              vRowv = kRequestTable.value("ROWV"), vColv = kRequestTable.value("COLV");
// Words of STAT, PRIN and CELL, in table order.
enum Stat {
    // Offsets from vStat, so the sequence must match the STAT word list: sCv is 4 because CV is
    // the fifth word. A word put in one list needs the same place in the other.
    sChi,
    sTaua,
    sTaub,
    sTauc,
    sCv,
    sGamm,
    sCc,
    sLsym,
    sLrd,
    sLcd,
    sT,
    sSpmr,
    sMw,
    sFish,
    sWilc,
    sEbms
};
enum Prin { pZero, pTabl, pNota, pCum, pSepa, pMatr, pN, pWtdn, pGrid, pNogr };
enum Cell { cRowp, cColp, cTotp, cFreq, cNofr, cUnwf, cMean };
constexpr int sFilt = kRequestTable.text_start("FILT"), sRepe = kRequestTable.text_start("REPE"),
              sTitl = kRequestTable.text_start("TITL");

// The first 0 ends the list, so 3, 5, 0, 7 gives 3 and 5; a leading 0 gives an empty list, which
// TABREQ takes as the keyword being absent.
std::vector<int16_t> list_of(const std::array<int32_t, kRequestValues>& v, int first) {
    std::vector<int16_t> list;
    for (int k = 0; k < kMaxListEntries && v[std::size_t(first + k)] != 0; ++k)
        list.push_back(int16_t(v[std::size_t(first + k)]));
    return list;
}

// Leaves the name blank when the keyword was not given, which names_unknown_filter relies on to
// tell no filter from one not found. Only a to z are changed, and set counts positions from 1.
void upper_name(FixedText<8>& name, const std::array<char, kRequestStrings>& strings, int at,
                bool given) {
    name.ref().fill(' ');
    if (!given) return;
    for (int k = 0; k < 8; ++k) {
        const char c = strings[std::size_t(at + k)];
        name.set(k + 1, c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c);
    }
}

// Out-of-range values are pulled to the nearest limit rather than reported: with high 7, 9 gives
// '7' and -1 gives '0'. high must stay at 9 or below for the result to be one digit.
char digit(int32_t value, int32_t high) { return char('0' + std::clamp(value, 0, high)); }

}  // namespace

// Parses into flat arrays first, then derives the record from them; later steps override earlier
// ones, so their order matters. A statement with errors still fills q, and the caller must look at
// the status before using it.
int32_t TABREQ(RequestStatement& q) {
    q = RequestStatement{};
    std::array<int32_t, kRequestEntries> slots{};
    std::array<int32_t, kRequestValues> v{};
    std::array<char, kRequestStrings> strings{};
    PARUNT(kInputUnit, kResultsUnit);
    PRMRST();
    const int32_t read = RDPARM(kRequestTable.words(), slots, kRequestEntries, 0, v, strings);
    // With no statement left, q goes back holding only its defaults.
    if (read == 2) return 2;
    auto stat = [&](Stat w) { return v[std::size_t(vStat + w)] != 0; };
    auto prin = [&](Prin w) { return v[std::size_t(vPrin + w)] != 0; };
    auto cell = [&](Cell w) { return v[std::size_t(vCell + w)] != 0; };
    TableRequest& r = q.request;

    q.rows = list_of(v, vRowv);
    q.columns = list_of(v, vColv);
    const bool matrix = prin(pMatr) || v[vWritMatr] != 0;
    // A matrix request wins whatever lists were given. Otherwise both lists make it Bivariate and
    // ROWV alone Univariate; COLV alone falls through to Single.
    q.kind = matrix                                  ? RequestKind::Matrix
             : !q.rows.empty() && !q.columns.empty() ? RequestKind::Bivariate
             : !q.rows.empty()                       ? RequestKind::Univariate
                                                     : RequestKind::Single;
    // 1 marks a matrix request that lacks ROWV, COLV or both; it is 0 when both lists are there
    // and for the other kinds.
    q.header[0] = int16_t(matrix && !(!q.rows.empty() && !q.columns.empty()) ? 1 : 0);
    // A Univariate request takes its variables from ROWV, so R and C are ignored and row_var and
    // col_var stay 0.
    if (q.kind != RequestKind::Univariate) {
        r.row_var = int16_t(v[vR]);
        r.row_low = v[vR + 1];
        r.row_high = v[vR + 2];
        r.col_var = int16_t(v[vC]);
        r.col_low = v[vC + 1];
        r.col_high = v[vC + 2];
    }
    const int32_t mdha = v[vMdha];
    r.set(kMdRow, mdha == 3 || mdha == 1);
    r.set(kMdCol, mdha == 3 || mdha == 2);
    upper_name(r.filter_name, strings, sFilt, v[vFilt] != 0);
    upper_name(r.repeat_name, strings, sRepe, v[vRepe] != 0);
    r.set(kMean, v[vUstaMean] != 0);
    r.set(kMedian, v[vUstaMedm] != 0);
    if (v[vTitl] != 0) {
        // TITL accepts 100 characters, but the record's title holds 80, so the rest is dropped
        // before centring.
        const TextView title(strings.data() + sTitl, 80);
        const int first = FSTNB(title, 1, 80);
        const int last = LSTNB(title, 80);
        // Skips a title that is all blanks. Text in columns 3 to 12 is centred as 10 characters,
        // without its outer blanks.
        if (first <= last)
            CENTXT(r.title.ref(), 1, 80, title.sub(first, last - first + 1), last - first + 1);
    }
    r.decs_digit = digit(v[vDecs], 7);
    // Cannot pass '9', because decs_digit is capped at '7'; the default DECS of 2 gives '2' and
    // '4', the same as the record's own defaults.
    r.decs_digit2 = char(r.decs_digit + 2);
    r.decp_digit = digit(v[vDecp], 5);
    r.weight_var = int16_t(v[vWeig]);
    r.mean_var = int16_t(v[vVarc]);

    int32_t status = read;
    if (r.weight_var != 0) {
        // Without a list, the single R or C variable stands in for it. One that was not given is 0
        // and cannot match, since weight_var is nonzero here.
        const std::vector<int16_t> single_row{r.row_var}, single_col{r.col_var};
        const auto& rows = q.rows.empty() ? single_row : q.rows;
        const auto& cols = q.columns.empty() ? single_col : q.columns;
        const bool clash = std::find(rows.begin(), rows.end(), r.weight_var) != rows.end() ||
                           std::find(cols.begin(), cols.end(), r.weight_var) != cols.end();
        // Replaces a status of 1 as well, so a statement with both errors and a clash returns 3.
        // The rest of the record is still filled.
        if (clash) status = 3;
    }

    r.ntil = int16_t(v[vNtil]);
    r.set(kSeparate, prin(pSepa));
    r.set(kRowPercent, cell(cRowp));
    r.set(kColPercent, cell(cColp));
    r.set(kTotalPercent, cell(cTotp));
    r.set(kNoFrequencies, cell(cNofr));
    r.set(kUnweighted, cell(cUnwf));
    // VARC counts only together with CELL=MEAN; without that word the variable is dropped.
    if (!cell(cMean)) r.mean_var = 0;
    // NOTA overrides the CELL words, so this must come after they are stored; moved earlier, the
    // percentages and the unweighted flag would be switched on again.
    if (prin(pNota)) {
        r.set(kRowPercent, false);
        r.set(kColPercent, false);
        r.set(kTotalPercent, false);
        r.mean_var = 0;
        r.set(kNoFrequencies, true);
        r.set(kUnweighted, false);
    }
    // Needs both R and C, so ZERO has no effect on a Univariate request, whose row_var and col_var
    // are 0.
    r.set(kZero, prin(pZero) && r.row_var != 0 && r.col_var != 0);
    r.set(kCumulative, prin(pCum));
    r.prin_matr = prin(pMatr);
    if (r.weight_var == 0) r.set(kUnweighted, false);
    // The record keeps one flag for the whole family, so CV alone turns it on just as CHI does.
    // The tau and lambda flags below are merged in the same way.
    r.set(kChiFamily, stat(sChi) || stat(sCv) || stat(sCc));
    r.set(kTauFamily, stat(sTaua) || stat(sTaub) || stat(sTauc));
    r.set(kGamma, stat(sGamm));
    r.set(kLambdaFamily, stat(sLsym) || stat(sLrd) || stat(sLcd));
    r.set(kTTest, stat(sT));
    r.set(kSpearman, stat(sSpmr));
    r.set(kMannWhitney, stat(sMw));
    r.set(kFisher, stat(sFish));
    r.set(kWilcoxon, stat(sWilc));
    r.ebms = stat(sEbms);
    r.set(kWriteTable, v[vWritTabl] != 0);
    r.ndec = 0;
    q.header[1] = int16_t(v[vWritMatr] != 0);
    // The header keeps words apart as bits where the record merges them: N and WTDN together give
    // 3, and TAUA with TAUC gives 1 + 4 = 5 in word 4. It is filled for every kind of request.
    q.header[2] = int16_t(prin(pN) + 2 * prin(pWtdn));
    q.header[3] = int16_t(stat(sGamm));
    q.header[4] = int16_t(stat(sTaua) + 2 * stat(sTaub) + 4 * stat(sTauc));
    q.header[5] = int16_t(stat(sLsym) + 2 * stat(sLrd) + 4 * stat(sLcd));
    q.header[6] = int16_t(stat(sChi) + 2 * stat(sCv));
    q.header[7] = int16_t(stat(sSpmr));
    // Only WRIT leads here; PRIN=MATR prints without needing the unit. The check lets several
    // writing requests share one open unit instead of opening it again for each.
    if (v[vWritTabl] != 0 || v[vWritMatr] != 0) {
        bool open = false;
        UISOPN(kMatrixUnit, open);
        if (!open) UOPEN(kMatrixUnit, 'W', 'F');
    }
    r.no_grid = int16_t(prin(pNogr));
    return status;
}

}  // namespace korva::tables
