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
#include "engine/programs/common/common_keywords.h"
#include "engine/programs/common/keyword_table_builder.h"
#include "engine/programs/common/output_variables.h"
#include "engine/programs/datamgmt/trans/trans_state.h"

namespace korva::trans {

namespace {

using program::Printing;

// Entry 10 has a name no statement can give.
constexpr auto kMainTable = program::keyword_table(
    program::word_set_keyword("PRIN", {"OUTD", "OUTC", "NOOU", "DATA"}),
    program::input_suffix_keyword(),
    program::output_suffix_keyword(),
    program::bad_data_keyword(),
    program::case_limit_keyword(),
    program::output_buffer_keyword(),
    program::integer_keyword("MAXE", 1, 0),
    program::integer_keyword("WIDT", 1, -1),
    program::integer_keyword("VSTA", 1, 0),
    program::output_type_keyword(),
    program::integer_keyword("DEC", 1, -1),
    program::integer_keyword("OUTV", kMaxOutput, 0));
constexpr int32_t kMainEntries = kMainTable.entry_count();
constexpr int32_t kMainWords = 1014;
constexpr int vPrin = kMainTable.value("PRIN"), vInfi = kMainTable.value("INFI"),
              vOutf = kMainTable.value("OUTF"), vBadd = kMainTable.value("BADD"),
              vMaxc = kMainTable.value("MAXC"), vMaxb = kMainTable.value("MAXB"),
              vMaxe = kMainTable.value("MAXE");
constexpr int vWidt = kMainTable.value("WIDT"), vVsta = kMainTable.value("VSTA"),
              vDec = kMainTable.value("DEC"), vOutv = kMainTable.value("OUTV");
constexpr int pOutc = kMainTable.offset("PRIN", "OUTC"), pNoou = kMainTable.offset("PRIN", "NOOU"),
              pData = kMainTable.offset("PRIN", "DATA");

// Variable statements: WIDT 0, DEC 1, the type word 2, VARS 3-1002.
constexpr auto kVariableTable = program::keyword_table(
    program::integer_keyword("WIDT", 1, -1),
    program::integer_keyword("DEC", 1, -1),
    program::bare_keyword({{"CHAR", 0}, {"REAL", 3}, {"FLOA", 3}, {"INTE", 2}, {"FIXE", 2},
        {"ALPH", 4}, {"COMP", 1}}),
    program::integer_keyword("VARS", kMaxOutput, 0));
constexpr int32_t kVariableEntries = kVariableTable.entry_count();
constexpr int32_t kVariableWords = 1003;
constexpr int sWidt = kVariableTable.value("WIDT"), sDec = kVariableTable.value("DEC"),
              sVars = kVariableTable.value("VARS");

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
        const int32_t result = RDPARM(kVariableTable.words(), slots, kVariableEntries, 0, v, strings);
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
    const int32_t result = program::read_parameters(kMainTable.words(), slots, v, strings);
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
