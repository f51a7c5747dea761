// SCAT's keyword tables, the title and run filter, the global statement with its option lines
// and the plot requests, each accepted request written to the request unit.
#include <array>

#include "engine/core/keyword_reader.h"
#include "engine/programs/common/common_keywords.h"
#include "engine/programs/common/keyword_table_builder.h"
#include "engine/core/message_lines.h"
#include "engine/core/message_numbers.h"
#include "engine/core/option_lines.h"
#include "engine/core/print_service.h"
#include "engine/data/filter_statements.h"
#include "engine/programs/tabulation/scat/scat_state.h"

namespace korva::scat {

namespace {

// Global statement.
constexpr auto kGlobalTable = program::keyword_table(
    program::input_suffix_keyword(),
    program::bad_data_keyword(),
    program::missing_codes_keyword(
        {.both = kBoth, .md1 = kMd1Only, .md2 = kMd2Only, .none = kNone}),
    program::case_limit_keyword(),
    program::word_set_keyword("PRIN", {"DICT", "CDIC"}),
    program::integer_keyword("NDEC", 1, 0));
// Worked out at compile time, so the slot array that read_statements hands to the reader has the
// size the table needs.
constexpr int32_t kGlobalEntries = kGlobalTable.entry_count();
// Each name is an index into the array g of read_statements. PRIN has one index for each of its
// words, so DICT and CDIC can both be set.
constexpr int gInfi = kGlobalTable.value("INFI"), gBadd = kGlobalTable.value("BADD"),
              gMdva = kGlobalTable.value("MDVA"), gMaxc = kGlobalTable.value("MAXC"),
              gDict = kGlobalTable.value("PRIN", "DICT"),
              gCdic = kGlobalTable.value("PRIN", "CDIC"), gNdec = kGlobalTable.value("NDEC");

// Plot request.
constexpr auto kRequestTable = program::keyword_table(
    program::integer_keyword("X", 1, 0),
    program::integer_keyword("Y", 1, 0),
    program::weight_keyword(),
    program::integer_keyword("FILT", 3, 0),
    program::choice_keyword("HORI", {{"MAXR", 0}, {"X", 1}}));
constexpr int32_t kRequestEntries = kRequestTable.entry_count();
// FILT takes three values in a row: the filter variable, then its low and high bound.
constexpr int rX = kRequestTable.value("X"), rY = kRequestTable.value("Y"),
              rWeig = kRequestTable.value("WEIG"), rFilt = kRequestTable.value("FILT"), rLow = kRequestTable.value("FILT") + 1,
              rHigh = kRequestTable.value("FILT") + 2, rHori = kRequestTable.value("HORI");

// List position of variable, added when absent; 0 when the list is full.
int32_t list_position(ScatState& s, int32_t variable) {
    // Positions count from 1, which leaves 0 free to mean no variable; a variable used by several
    // requests keeps its one place.
    for (int32_t p = 1; p <= s.variable_count; ++p)
        if (s.variables[std::size_t(p - 1)] == variable) return p;
    // Tested only after the search, so a variable already listed is still found when the list is
    // full.
    if (s.variable_count == kMaxVariables) return 0;
    // The old count is the index and the new count the position: with 2 variables listed, the next
    // goes to element 2 and has position 3.
    s.variables[std::size_t(s.variable_count++)] = int16_t(variable);
    return s.variable_count;
}

// Ordinal, from 1, of the weight at this list position, added when it is new. The weights array
// holds list positions rather than variable numbers, and its element 0 is unused.
int32_t weight_ordinal(ScatState& s, int32_t position) {
    for (int32_t w = 1; w <= s.weight_count; ++w)
        if (s.weights[std::size_t(w)] == position) return w;
    s.weights[std::size_t(++s.weight_count)] = position;
    return s.weight_count;
}

// Failed lets the caller go on to the next request, so that later errors are also shown;
// EndReading ends the step at once.
enum class Check { Accepted, Failed, EndReading };

// Turns the values of one request into list positions in r. With an empty list, X=12, Y=7 and FILT
// on 12 give x = 1, y = 2 and filter = 1. The tests of the values come before the first
// list_position, so a request they reject takes no place in the list.
Check check_request(ScatState& s, const std::array<int32_t, 7>& v, Request& r) {
    r = Request{};
    const int32_t filter = v[rFilt];
    // Without a filter variable the bounds are dropped and the range test below is skipped.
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
    // Equal bounds pass and select a single value.
    if (filter != 0 && r.low > r.high) {
        show_error(2, msg::kSctBadRange);
        return Check::Failed;
    }
    // The two arrays run in parallel: number k is looked up and its position goes to target k.
    int32_t* targets[4] = {&r.x, &r.y, &r.weight, &r.filter};
    const int32_t numbers[4] = {v[rX], v[rY], v[rWeig], filter};
    for (int k = 0; k < 4; ++k) {
        // A variable not given keeps position 0 in r.
        if (numbers[k] == 0) continue;
        *targets[k] = list_position(s, numbers[k]);
        if (*targets[k] == 0) {
            show_error(2, msg::kSctTooManyVariables, {int32_t(s.variable_count)});
            return Check::EndReading;
        }
    }
    // Needs the list position found by the loop above.
    if (r.weight != 0) r.weight_ordinal = weight_ordinal(s, r.weight);
    return Check::Accepted;
}

// check_request reads the bounds through these indexes, so a change in the order of the request
// keywords stops the build here.
static_assert(rLow == 4 && rHigh == 5);  // CHECK-REWRITE
}  // namespace

// Title, global statement and requests; the step ends when one failed.
void read_statements(ScatState& s, Workspace& W) {
    int32_t status = 0;
    RDFILT(s.title.ref(), W, s.filter, status);
    if (status != 0) end_step();
    write_message(kResultsUnit, msg::kSctTitle, {s.title.str()});
    write_message(kResultsUnit, msg::kSctParameters);
    std::array<int32_t, kGlobalEntries> slots{};
    std::array<int32_t, 7> g{};
    std::array<char, 4> strings{};
    // Result 1 only marks the step as failed, so the requests are still read and their errors
    // shown; result 2 ends it here.
    const int32_t result = program::read_parameters(kGlobalTable.words(), slots, g, strings);
    if (result == 2) program::fail_step(program::Printing::Direct, msg::kSctNoParameters);
    bool failed = result == 1;
    s.suffix.ref().assign(g[gInfi] > 0 ? TextView(strings.data(), 4)
                                       : TextView(std::string_view("IN")));
    // CDIC wins when both words are given.
    s.dictionary_print = g[gCdic] != 0 ? 2 : g[gDict] != 0 ? 1 : 0;
    s.bad_data = g[gBadd];
    s.missing = g[gMdva];
    s.case_limit = g[gMaxc];
    // The range is checked here because open_dataset gives this number to the variables with
    // negative numbers, and power_of_ten later scales by it.
    s.recode_decimals = g[gNdec];
    if (s.recode_decimals < 0 || s.recode_decimals > kMaxDecimals)
        program::fail_step(program::Printing::Direct, msg::kSctBadDecimals);
    write_message(kResultsUnit, msg::kSctOptions);
    OPTRNU(kResultsUnit, s.dictionary_print, s.suffix.view(), s.case_limit, 0, 0);
    OPTBDU(kResultsUnit, s.bad_data);
    OPTMDU(kResultsUnit, s.missing, std::string_view("0123"));
    write_message(kResultsUnit, msg::kSctDecimals, {s.recode_decimals});
    write_message(kResultsUnit, msg::kSctRequests);
    int32_t statements = 0;
    for (;;) {
        // Declared inside the loop, so no value of the previous request carries over.
        std::array<int32_t, kRequestEntries> request_slots{};
        std::array<int32_t, 7> v{};
        std::array<char, 1> none{};
        PARUNT(1, kResultsUnit);
        PRMRST();
        const int32_t read = RDPARM(kRequestTable.words(), request_slots, kRequestEntries, 0, v, none);
        if (read == 2) break;
        // Statements with errors count too, so the message for no request appears only when there
        // was none at all.
        ++statements;
        // A statement with errors holds values it did not give: no check of them is said.
        if (read == 1) {
            failed = true;
            continue;
        }
        Request r;
        const Check check = check_request(s, v, r);
        if (check == Check::EndReading) end_step();
        if (check == Check::Failed) {
            failed = true;
            continue;
        }
        // Accepted requests are written even after an earlier one failed; the step then ends
        // below, once all have been read.
        write_request(r);
        ++s.requests;
    }
    if (statements == 0) program::fail_step(program::Printing::Direct, msg::kSctNoRequest);
    if (failed) end_step();
}

}  // namespace korva::scat
