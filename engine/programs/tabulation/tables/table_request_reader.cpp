// The request keyword table and TABREQ: a statement's keywords become the request record's
// fields, its kind and its lists; every statement starts again from the defaults.
#include "engine/programs/tabulation/tables/table_request_reader.h"

#include <algorithm>
#include <array>

#include "engine/core/keyword_reader.h"
#include "engine/core/print_service.h"
#include "engine/core/text_edit.h"
#include "engine/core/text_search.h"
#include "engine/files/logical_units.h"
#include "engine/programs/tabulation/tables/tables_state.h"

namespace korva::tables {

namespace {

// Values: R 0-2, C 3-5, MDHA 6, FILT 7, REPE 8, USTA 9-10, TITL 11, DECS 12, DECP 13, WEIG 14,
// VARC 15, STAT 16-31, WRIT 32-33, PRIN 34-43, NTIL 44, CELL 45-51, ROWV 52-551, COLV 552-1051;
// strings: FILT 0-7, REPE 8-15, TITL 16-115.
constexpr int32_t kRequestTable[] = {
    kKwInts,
    key_word("R"),
    3,
    0,
    kKwInts,
    key_word("C"),
    3,
    0,
    kKwChoice,
    key_word("MDHA"),
    4,
    key_word("ALL"),
    3,
    key_word("R"),
    1,
    key_word("C"),
    2,
    key_word("NONE"),
    0,
    kKwText,
    key_word("FILT"),
    8,
    kKwText,
    key_word("REPE"),
    8,
    kKwSet,
    key_word("USTA"),
    2,
    key_word("MEAN"),
    key_word("MEDM"),
    kKwText,
    key_word("TITL"),
    100,
    kKwInts,
    key_word("DECS"),
    1,
    2,
    kKwInts,
    key_word("DECP"),
    1,
    2,
    kKwInts,
    key_word("WEIG"),
    1,
    0,
    kKwInts,
    key_word("VARC"),
    1,
    0,
    kKwSet,
    key_word("STAT"),
    16,
    key_word("CHI"),
    key_word("TAUA"),
    key_word("TAUB"),
    key_word("TAUC"),
    key_word("CV"),
    key_word("GAMM"),
    key_word("CC"),
    key_word("LSYM"),
    key_word("LRD"),
    key_word("LCD"),
    key_word("T"),
    key_word("SPMR"),
    key_word("MW"),
    key_word("FISH"),
    key_word("WILC"),
    key_word("EBMS"),
    kKwSet,
    key_word("WRIT"),
    2,
    key_word("MATR"),
    key_word("TABL"),
    kKwSet,
    key_word("PRIN"),
    10,
    key_word("ZERO"),
    key_word("TABL"),
    key_word("NOTA"),
    key_word("CUM"),
    key_word("SEPA"),
    key_word("MATR"),
    key_word("N"),
    key_word("WTDN"),
    key_word("GRID"),
    key_word("NOGR"),
    kKwInts,
    key_word("NTIL"),
    1,
    0,
    kKwSet,
    key_word("CELL"),
    7,
    key_word("ROWP"),
    key_word("COLP"),
    key_word("TOTP"),
    key_word("FREQ"),
    key_word("NOFR"),
    key_word("UNWF"),
    key_word("MEAN"),
    kKwInts,
    key_word("ROWV"),
    kMaxListEntries,
    0,
    kKwInts,
    key_word("COLV"),
    kMaxListEntries,
    0,
};
constexpr int32_t kRequestEntries = 18;
constexpr int32_t kRequestValues = 52 + 2 * kMaxListEntries;
constexpr int32_t kRequestStrings = 116;
constexpr int vR = 0, vC = 3, vMdha = 6, vFilt = 7, vRepe = 8, vUstaMean = 9, vUstaMedm = 10,
              vTitl = 11, vDecs = 12, vDecp = 13, vWeig = 14, vVarc = 15, vStat = 16,
              vWritMatr = 32, vWritTabl = 33, vPrin = 34, vNtil = 44, vCell = 45, vRowv = 52,
              vColv = 52 + kMaxListEntries;
// Words of STAT, PRIN and CELL, in table order.
enum Stat {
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
constexpr int sFilt = 0, sRepe = 8, sTitl = 16;

std::vector<int16_t> list_of(const std::array<int32_t, kRequestValues>& v, int first) {
    std::vector<int16_t> list;
    for (int k = 0; k < kMaxListEntries && v[std::size_t(first + k)] != 0; ++k)
        list.push_back(int16_t(v[std::size_t(first + k)]));
    return list;
}

void upper_name(FixedText<8>& name, const std::array<char, kRequestStrings>& strings, int at,
                bool given) {
    name.ref().fill(' ');
    if (!given) return;
    for (int k = 0; k < 8; ++k) {
        const char c = strings[std::size_t(at + k)];
        name.set(k + 1, c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c);
    }
}

char digit(int32_t value, int32_t high) { return char('0' + std::clamp(value, 0, high)); }

}  // namespace

int32_t TABREQ(RequestStatement& q) {
    q = RequestStatement{};
    std::array<int32_t, kRequestEntries> slots{};
    std::array<int32_t, kRequestValues> v{};
    std::array<char, kRequestStrings> strings{};
    PARUNT(kInputUnit, kResultsUnit);
    PRMRST();
    const int32_t read = RDPARM(kRequestTable, slots, kRequestEntries, 0, v, strings);
    if (read == 2) return 2;
    auto stat = [&](Stat w) { return v[std::size_t(vStat + w)] != 0; };
    auto prin = [&](Prin w) { return v[std::size_t(vPrin + w)] != 0; };
    auto cell = [&](Cell w) { return v[std::size_t(vCell + w)] != 0; };
    TableRequest& r = q.request;

    q.rows = list_of(v, vRowv);
    q.columns = list_of(v, vColv);
    const bool matrix = prin(pMatr) || v[vWritMatr] != 0;
    q.kind = matrix                                  ? RequestKind::Matrix
             : !q.rows.empty() && !q.columns.empty() ? RequestKind::Bivariate
             : !q.rows.empty()                       ? RequestKind::Univariate
                                                     : RequestKind::Single;
    q.header[0] = int16_t(matrix && !(!q.rows.empty() && !q.columns.empty()) ? 1 : 0);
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
        const TextView title(strings.data() + sTitl, 80);
        const int first = FSTNB(title, 1, 80);
        const int last = LSTNB(title, 80);
        if (first <= last)
            CENTXT(r.title.ref(), 1, 80, title.sub(first, last - first + 1), last - first + 1);
    }
    r.decs_digit = digit(v[vDecs], 7);
    r.decs_digit2 = char(r.decs_digit + 2);
    r.decp_digit = digit(v[vDecp], 5);
    r.weight_var = int16_t(v[vWeig]);
    r.mean_var = int16_t(v[vVarc]);

    int32_t status = read;
    if (r.weight_var != 0) {
        const std::vector<int16_t> single_row{r.row_var}, single_col{r.col_var};
        const auto& rows = q.rows.empty() ? single_row : q.rows;
        const auto& cols = q.columns.empty() ? single_col : q.columns;
        const bool clash = std::find(rows.begin(), rows.end(), r.weight_var) != rows.end() ||
                           std::find(cols.begin(), cols.end(), r.weight_var) != cols.end();
        if (clash) status = 3;
    }

    r.ntil = int16_t(v[vNtil]);
    r.set(kSeparate, prin(pSepa));
    r.set(kRowPercent, cell(cRowp));
    r.set(kColPercent, cell(cColp));
    r.set(kTotalPercent, cell(cTotp));
    r.set(kNoFrequencies, cell(cNofr));
    r.set(kUnweighted, cell(cUnwf));
    if (!cell(cMean)) r.mean_var = 0;
    if (prin(pNota)) {
        r.set(kRowPercent, false);
        r.set(kColPercent, false);
        r.set(kTotalPercent, false);
        r.mean_var = 0;
        r.set(kNoFrequencies, true);
        r.set(kUnweighted, false);
    }
    r.set(kZero, prin(pZero) && r.row_var != 0 && r.col_var != 0);
    r.set(kCumulative, prin(pCum));
    r.prin_matr = prin(pMatr);
    if (r.weight_var == 0) r.set(kUnweighted, false);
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
    q.header[2] = int16_t(prin(pN) + 2 * prin(pWtdn));
    q.header[3] = int16_t(stat(sGamm));
    q.header[4] = int16_t(stat(sTaua) + 2 * stat(sTaub) + 4 * stat(sTauc));
    q.header[5] = int16_t(stat(sLsym) + 2 * stat(sLrd) + 4 * stat(sLcd));
    q.header[6] = int16_t(stat(sChi) + 2 * stat(sCv));
    q.header[7] = int16_t(stat(sSpmr));
    if (v[vWritTabl] != 0 || v[vWritMatr] != 0) {
        bool open = false;
        UISOPN(kMatrixUnit, open);
        if (!open) UOPEN(kMatrixUnit, 'W', 'F');
    }
    r.no_grid = int16_t(prin(pNogr));
    return status;
}

}  // namespace korva::tables
