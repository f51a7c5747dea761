// SCAT's keyword tables, the title and run filter, the global statement with its option lines
// and the plot requests, each accepted request written to the request unit.
#include <array>

#include "engine/core/keyword_reader.h"
#include "engine/core/message_lines.h"
#include "engine/core/message_numbers.h"
#include "engine/core/option_lines.h"
#include "engine/core/print_service.h"
#include "engine/data/filter_statements.h"
#include "engine/programs/tabulation/scat/scat_state.h"

namespace korva::scat {

namespace {

// Global statement. Values: INFI 0, BADD 1, MDVA 2, MAXC 3, PRIN 4-5 (DICT CDIC), NDEC 6;
// strings: INFI 0-3.
constexpr int32_t kGlobalTable[] = {
    kKwText,
    key_word("INFI"),
    4,
    kKwChoice,
    key_word("BADD"),
    4,
    key_word("STOP"),
    1,
    key_word("SKIP"),
    2,
    key_word("MD1"),
    3,
    key_word("MD2"),
    4,
    kKwChoice,
    key_word("MDVA"),
    4,
    key_word("BOTH"),
    kBoth,
    key_word("MD1"),
    kMd1Only,
    key_word("MD2"),
    kMd2Only,
    key_word("NONE"),
    kNone,
    kKwInts,
    key_word("MAXC"),
    1,
    -999999,
    kKwSet,
    key_word("PRIN"),
    2,
    key_word("DICT"),
    key_word("CDIC"),
    kKwInts,
    key_word("NDEC"),
    1,
    0,
};
constexpr int32_t kGlobalEntries = 6;
constexpr int gInfi = 0, gBadd = 1, gMdva = 2, gMaxc = 3, gDict = 4, gCdic = 5, gNdec = 6;

// Plot request. Values: X 0, Y 1, WEIG 2, FILT 3-5, HORI 6.
constexpr int32_t kRequestTable[] = {
    kKwInts,   key_word("X"),    1, 0,
    kKwInts,   key_word("Y"),    1, 0,
    kKwInts,   key_word("WEIG"), 1, 0,
    kKwInts,   key_word("FILT"), 3, 0,
    kKwChoice, key_word("HORI"), 2, key_word("MAXR"),
    0,         key_word("X"),    1,
};
constexpr int32_t kRequestEntries = 5;
constexpr int rX = 0, rY = 1, rWeig = 2, rFilt = 3, rLow = 4, rHigh = 5, rHori = 6;

// List position of variable, added when absent; 0 when the list is full.
int32_t list_position(ScatState& s, int32_t variable) {
    for (int32_t p = 1; p <= s.variable_count; ++p)
        if (s.variables[std::size_t(p - 1)] == variable) return p;
    if (s.variable_count == kMaxVariables) return 0;
    s.variables[std::size_t(s.variable_count++)] = int16_t(variable);
    return s.variable_count;
}

int32_t weight_ordinal(ScatState& s, int32_t position) {
    for (int32_t w = 1; w <= s.weight_count; ++w)
        if (s.weights[std::size_t(w)] == position) return w;
    s.weights[std::size_t(++s.weight_count)] = position;
    return s.weight_count;
}

enum class Check { Accepted, Failed, EndReading };

Check check_request(ScatState& s, const std::array<int32_t, 7>& v, Request& r) {
    r = Request{};
    const int32_t filter = v[rFilt];
    r.low = filter != 0 ? v[rLow] : 0;
    r.high = filter != 0 ? v[rHigh] : 0;
    r.horizontal = v[rHori];
    if (v[rX] == 0 || v[rY] == 0) {
        show_error(2, msg::kSctNoPair);
        return Check::Failed;
    }
    if (v[rWeig] != 0 && (v[rWeig] == v[rX] || v[rWeig] == v[rY])) {
        show_error(2, msg::kSctWeightInPair);
        return Check::Failed;
    }
    if (filter != 0 && r.low > r.high) {
        show_error(2, msg::kSctBadRange);
        return Check::Failed;
    }
    int32_t* targets[4] = {&r.x, &r.y, &r.weight, &r.filter};
    const int32_t numbers[4] = {v[rX], v[rY], v[rWeig], filter};
    for (int k = 0; k < 4; ++k) {
        if (numbers[k] == 0) continue;
        *targets[k] = list_position(s, numbers[k]);
        if (*targets[k] == 0) {
            show_error(2, msg::kSctTooManyVariables, {int32_t(s.variable_count)});
            return Check::EndReading;
        }
    }
    if (r.weight != 0) r.weight_ordinal = weight_ordinal(s, r.weight);
    return Check::Accepted;
}

}  // namespace

// Title, global statement and requests; 0 go on, 16 fail.
int32_t read_statements(ScatState& s, Workspace& W) {
    int32_t status = 0;
    RDFILT(s.title.ref(), W, s.run_filter, status);
    if (status != 0) return kStepFailed;
    write_message(kResultsUnit, msg::kSctTitle, {s.title.str()});
    write_message(kResultsUnit, msg::kSctParameters);
    std::array<int32_t, kGlobalEntries> slots{};
    std::array<int32_t, 7> g{};
    std::array<char, 4> strings{};
    const int32_t result = program::read_parameters(kGlobalTable, slots, g, strings);
    if (result == 2) return program::fail(program::Printing::Direct, msg::kSctNoParameters);
    bool failed = result == 1;
    s.suffix.ref().assign(g[gInfi] > 0 ? TextView(strings.data(), 4)
                                       : TextView(std::string_view("IN")));
    s.dictionary_print = g[gCdic] != 0 ? 2 : g[gDict] != 0 ? 1 : 0;
    s.bad_data = g[gBadd];
    s.missing = g[gMdva];
    s.case_limit = g[gMaxc];
    s.recode_decimals = g[gNdec];
    if (s.recode_decimals < 0 || s.recode_decimals > kMaxDecimals)
        return program::fail(program::Printing::Direct, msg::kSctBadDecimals);
    write_message(kResultsUnit, msg::kSctOptions);
    OPTRNU(kResultsUnit, s.dictionary_print, s.suffix.view(), s.case_limit, 0, 0);
    OPTBDU(kResultsUnit, s.bad_data);
    OPTMDU(kResultsUnit, s.missing, std::string_view("0123"));
    write_message(kResultsUnit, msg::kSctDecimals, {s.recode_decimals});
    write_message(kResultsUnit, msg::kSctRequests);
    int32_t statements = 0;
    for (;;) {
        std::array<int32_t, kRequestEntries> request_slots{};
        std::array<int32_t, 7> v{};
        std::array<char, 1> none{};
        PARUNT(1, kResultsUnit);
        PRMRST();
        const int32_t read = RDPARM(kRequestTable, request_slots, kRequestEntries, 0, v, none);
        if (read == 2) break;
        ++statements;
        failed = failed || read == 1;
        Request r;
        const Check check = check_request(s, v, r);
        if (check == Check::EndReading) return kStepFailed;
        if (check == Check::Failed) {
            failed = true;
            continue;
        }
        write_request(r);
        ++s.requests;
    }
    if (statements == 0) return program::fail(program::Printing::Direct, msg::kSctNoRequest);
    return failed ? kStepFailed : 0;
}

}  // namespace korva::scat
