// TRANS's keyword tables, TRNPAR (the title, the parameter statement, its checks and option
// lines, the input dataset and the variable statements) and TRNATR.
#include <algorithm>
#include <array>

#include "engine/cases/input_dataset.h"
#include "engine/core/keyword_reader.h"
#include "engine/core/listing_markup.h"
#include "engine/core/message_lines.h"
#include "engine/core/message_numbers.h"
#include "engine/core/option_lines.h"
#include "engine/core/print_service.h"
#include "engine/data/dictionary_access.h"
#include "engine/data/filter_statements.h"
#include "engine/programs/common/output_variables.h"
#include "engine/programs/datamgmt/trans/trans_state.h"

namespace korva::trans {

namespace {

using program::Printing;

// Value words (from 0): PRIN 0-3 (OUTD OUTC NOOU DATA), INFI 4, OUTF 5, BADD 6, MAXC 7, MAXB 8,
// MAXE 9, WIDT 10, VSTA 11, #### 12, DEC 13, OUTV 14-1013. Strings: INFI 1-4, OUTF 5-8. Entry
// 10 has a name no statement can give.
constexpr int32_t kMainTable[] = {
    kKwSet, key_word("PRIN"), 4, key_word("OUTD"), key_word("OUTC"), key_word("NOOU"),
    key_word("DATA"),
    kKwText, key_word("INFI"), 4,
    kKwText, key_word("OUTF"), 4,
    kKwChoice, key_word("BADD"), 4, key_word("STOP"), 1, key_word("SKIP"), 2, key_word("MD1"), 3,
    key_word("MD2"), 4,
    kKwInts, key_word("MAXC"), 1, -999999,
    kKwInts, key_word("MAXB"), 1, 3520,
    kKwInts, key_word("MAXE"), 1, 0,
    kKwInts, key_word("WIDT"), 1, -1,
    kKwInts, key_word("VSTA"), 1, 0,
    kKwChoice, key_word("####"), 8, key_word("CHAR"), 0, key_word("REAL"), 3, key_word("FLOA"), 3,
    key_word("INTE"), 2, key_word("FIXE"), 2, key_word("INTE"), 4, key_word("COMP"), 1,
    key_word("DECI"), 5,
    kKwInts, key_word("DEC"), 1, -1,
    kKwInts, key_word("OUTV"), kMaxOutput, 0,
};
constexpr int32_t kMainEntries = 12;
constexpr int32_t kMainWords = 1014;
constexpr int vPrin = 0, vInfi = 4, vOutf = 5, vBadd = 6, vMaxc = 7, vMaxb = 8, vMaxe = 9;
constexpr int vWidt = 10, vVsta = 11, vDec = 13, vOutv = 14;
constexpr int pOutc = 1, pNoou = 2, pData = 3;

// Variable statements: WIDT 0, DEC 1, the type word 2, VARS 3-1002.
constexpr int32_t kVariableTable[] = {
    kKwInts, key_word("WIDT"), 1, -1,
    kKwInts, key_word("DEC"), 1, -1,
    kKwBare, 7, key_word("CHAR"), 0, key_word("REAL"), 3, key_word("FLOA"), 3, key_word("INTE"),
    2, key_word("FIXE"), 2, key_word("ALPH"), 4, key_word("COMP"), 1,
    kKwInts, key_word("VARS"), kMaxOutput, 0,
};
constexpr int32_t kVariableEntries = 4;
constexpr int32_t kVariableWords = 1003;
constexpr int sWidt = 0, sDec = 1, sVars = 3;

constexpr int32_t kDefaultWidth = 9;
constexpr std::string_view kOpenOptions = "111011";

using MainValues = std::array<int32_t, kMainWords>;


void take_values(TransState& s, const MainValues& v, const std::array<char, 8>& strings) {
    s.dictionary_listing = v[vPrin + pNoou] ? kListNone : v[vPrin + pOutc] ? kListLabels
                                                                            : kListVariables;
    s.data_listing = v[vPrin + pData] != 0;
    s.input_suffix = program::suffix_parameter(strings, v[vInfi], 0, "IN");
    s.output_suffix = program::suffix_parameter(strings, v[vOutf], 4, "OUT");
    s.bad_data = v[vBadd];
    s.case_limit = v[vMaxc];
    s.block_size = v[vMaxb];
    s.error_limit = v[vMaxe];
    s.recode_width = v[vWidt] == -1 ? kDefaultWidth : v[vWidt];
    s.first_number = v[vVsta];
    s.decimals = v[vDec] == -1 ? 0 : v[vDec];
    s.count = 0;
    for (int32_t k = 0; k < kMaxOutput && v[size_t(vOutv + k)] != 0; ++k)
        s.outv[size_t(s.count++)] = int16_t(v[size_t(vOutv + k)]);
}

void print_options(const TransState& s) {
    print_message(msg::kTrnOptions);
    OPTRUN(0, 0, s.case_limit, 0, s.dictionary_listing);
    OPTBAD(s.bad_data);
}

void print_output_settings(const TransState& s) {
    print_message(msg::kTrnOutputVariables);
    SPACE(1);
    PRTVLS(s.outv, 1, s.count);
    print_message(msg::kTrnErrorLimit, {s.error_limit});
    print_message(msg::kTrnWidth, {s.recode_width});
    print_message(msg::kTrnDecimals, {s.decimals});
    if (s.first_number > 0)
        print_message(msg::kTrnFirstNumber, {s.first_number});
    else
        print_message(msg::kTrnNumbersKept);
    print_message(msg::kTrnRecodeForm);
    print_message(msg::kTrnVariableForm);
    SPACE(1);
}

// A binary variable cannot be written to a data file that is read back as text lines.
bool refuse_binary(const TransState& s, Workspace& W) {
    for (int32_t k = 1; k <= s.count; ++k) {
        const int32_t var = s.outv[size_t(k - 1)];
        const char type = char(VARTYC(s.dataset, W, k));
        if (var > 0 && (type == 'I' || type == 'F')) {
            program::fail(Printing::Paged, msg::kTrnBinaryVariable, {var});
            return true;
        }
    }
    return false;
}

// The variable statements up to the end of the setup; false after reporting a failure.
bool read_variable_statements(TransState& s, Workspace& W) {
    for (;;) {
        std::array<int32_t, kVariableEntries> slots{};
        std::array<int32_t, kVariableWords> v{};
        std::array<char, 4> strings{};
        PRMRST();
        const int32_t result = RDPARM(kVariableTable, slots, kVariableEntries, 0, v, strings);
        if (result == 1) return false;
        if (result == 2) {
            SETDIC(s.dataset, s.working_length, W);
            return true;
        }
        const int32_t width = v[sWidt] == -1 ? s.recode_width : v[sWidt];
        const int32_t decimals = v[sDec] == -1 ? s.decimals : v[sDec];
        for (int w = sVars; w < kVariableWords; ++w) {
            const int32_t var = v[size_t(w)];
            if (var == 0) continue;
            if (var > 0) {
                program::fail(Printing::Paged, msg::kTrnStatementVariable);
                return false;
            }
            for (int32_t k = 1; k <= s.count; ++k)
                if (s.outv[size_t(k - 1)] == var) TRNATR(s, W, var, 'C', width, decimals, k);
        }
    }
}

}  // namespace

void TRNATR(TransState& s, Workspace& W, int32_t var, char rule, int32_t width, int32_t decimals,
            int32_t k) {
    program::set_output_attributes(s.dataset, W, var, rule, width, decimals, k);
}

bool TRNPAR(TransState& s, Workspace& W) {
    s.title.ref().fill(' ');
    int32_t status = 0;
    RDFILT(s.title, W, s.filter, status);
    if (status != 0) return false;
    print_message(msg::kTrnTitle, {s.title.str()});
    print_message(msg::kTrnParameters);
    SPACE(1);
    std::array<int32_t, kMainEntries> slots{};
    MainValues v{};
    std::array<char, 8> strings{};
    const int32_t result = program::read_parameters(kMainTable, slots, v, strings);
    if (result == 1) return false;
    if (result == 2) {
        program::fail(Printing::Paged, msg::kTrnNoParameters);
        return false;
    }
    take_values(s, v, strings);
    print_options(s);
    if (s.count == 0) {
        program::fail(Printing::Paged, msg::kTrnNoOutput);
        return false;
    }
    print_output_settings(s);
    if (!program::output_numbers_fit(s.first_number, s.count)) {
        program::fail(Printing::Paged, msg::kTrnNumberRange, {s.first_number, s.count});
        return false;
    }
    if (s.first_number == 0) {
        int32_t twice = 0;
        if (!program::order_output_list(s.outv, s.count, twice)) {
            program::fail(Printing::Paged, msg::kTrnNamedTwice, {twice});
            return false;
        }
    }
    s.dataset = dataset_suffix(s.input_suffix.view());
    s.working_length = 0;
    int32_t recode = 0;
    OPNDIC(s.dataset, kOpenOptions, 0, s.working_length, s.count, s.outv, 'O', s.bad_data, 0,
           s.filter, recode, W);
    if (s.dataset == -1) return false;
    s.opened = true;
    if (refuse_binary(s, W)) return false;
    for (int32_t k = 1; k <= s.count; ++k)
        TRNATR(s, W, s.outv[size_t(k - 1)], 'O', s.recode_width, s.decimals, k);
    print_message(msg::kTrnVariableStatements);
    SPACE(1);
    return read_variable_statements(s, W);
}

}  // namespace korva::trans
