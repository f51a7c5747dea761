// AGGREG's heading, keyword table and parameter statement, the checks that need no dataset,
// the parameter listing and the sorting of the variable lists into output order.
#include <array>
#include <memory>
#include <span>

#include "engine/core/keyword_reader.h"
#include "engine/programs/common/common_keywords.h"
#include "engine/programs/common/keyword_table_builder.h"
#include "engine/core/listing_markup.h"
#include "engine/core/message_lines.h"
#include "engine/core/message_numbers.h"
#include "engine/core/option_lines.h"
#include "engine/core/print_service.h"
#include "engine/core/small_sorts.h"
#include "engine/data/filter_statements.h"
#include "engine/programs/datamgmt/aggreg/aggreg_state.h"

namespace korva::aggreg {

namespace {

using program::Printing;

// Reads the filter, the title and the parameter statement and turns them into the settings of
// AggregState. AGGPRM leads: the reader fills a value array and a string buffer at positions fixed
// by the keyword table, take_settings checks and copies them, and AGGLST prints and sorts. The
// variables lie in one list with a parallel list of kinds, at first grouped as IDs, transfers and
// aggregated variables, after AGGLST ascending by number. The opening, dictionary and data steps
// depend on that sorted order.
constexpr auto kTable = program::keyword_table(
    program::integer_keyword("IDVA", kMaxIds, 0),
    program::integer_keyword("TRAN", kMaxTransfers, 0),
    program::integer_keyword("AGGV", kMaxAggregated, 0),
    program::integer_keyword("VSTA", 1, 1),
    program::integer_keyword("CUTO", 1, 100),
    program::integer_keyword("DEC", 1, 2),
    program::bare_keyword({{"SAMP", 0}, {"POPU", 1}}),
    program::word_set_keyword("STAT", {"SUM", "MEAN", "VARI", "SD", "COUN", "MIN", "MAX"}),
    program::text_keyword("PAD1", kPadWidth),
    program::text_keyword("PAD2", kPadWidth),
    program::text_keyword("PAD3", kPadWidth),
    program::text_keyword("PAD4", kPadWidth),
    program::text_keyword("PAD5", kPadWidth),
    program::output_buffer_keyword(),
    program::input_suffix_keyword(),
    program::output_suffix_keyword(),
    program::case_limit_keyword(),
    program::bad_data_keyword(),
    program::word_set_keyword("PRIN", {"MDTA", "GROU", "DATA", "CDIC", "DICT", "OUTD", "OUTC",
        "NOOU"}));
constexpr int32_t kEntries = kTable.entry_count();
constexpr int32_t kValueWords = 1500;
// The pad texts come first, then 4 characters for INFI and 4 for OUTF, the order of the text
// keywords in the table; take_settings reads them from these places.
constexpr int32_t kStringChars = kMaxPads * kPadWidth + 8;
// Positions in the value array. PAD2 to PAD5 and the single STAT words are reached by adding to
// the first position, so they must stay adjacent in the table.
constexpr int vIdva = kTable.value("IDVA"), vTran = kTable.value("TRAN"),
              vAggv = kTable.value("AGGV"), vVsta = kTable.value("VSTA"),
              vCuto = kTable.value("CUTO"), vDec = kTable.value("DEC"), vDivisor = kTable.bare_value("SAMP"),
              vStat = kTable.value("STAT"), vPad = kTable.value("PAD1"), vMaxb = kTable.value("MAXB"),
              vInfi = kTable.value("INFI"), vOutf = kTable.value("OUTF"),
              vMaxc = kTable.value("MAXC"), vBadd = kTable.value("BADD"),
              vPrin = kTable.value("PRIN");
// Offsets to add to vPrin. OUTD has none, because the output dictionary is listed anyway when
// neither NOOU nor OUTC is given.
constexpr int pMissing = kTable.offset("PRIN", "MDTA"), pGroups = kTable.offset("PRIN", "GROU"),
              pData = kTable.offset("PRIN", "DATA"), pCodeLabels = kTable.offset("PRIN", "CDIC"),
              pDictionary = kTable.offset("PRIN", "DICT"),
              pOutputLabels = kTable.offset("PRIN", "OUTC"),
              pNoOutput = kTable.offset("PRIN", "NOOU");
constexpr int32_t kLargestDecimals = 7;
constexpr int32_t kWholeCutoff = 100;
constexpr double kCutoffForAll = 0.995;

using Values = std::array<int32_t, kValueWords>;

// Appends the leading non-zero values of a list keyword with their kind; the count taken.
int32_t append(AggregState& s, const Values& v, int first, int count, int16_t kind) {
    int32_t n = 0;
    // A zero ends the list: 3, 7, 0, 9 adds 3 and 7 and returns 2. Negative numbers, the recodes,
    // are taken as well.
    while (n < count && v[size_t(first + n)] != 0) {
        s.variables[size_t(s.total)] = int16_t(v[size_t(first + n)]);
        s.kinds[size_t(s.total)] = kind;
        ++s.total;
        ++n;
    }
    return n;
}

// The settings of a parameter statement read without error; 0 or 1 after a message.
int32_t take_settings(AggregState& s, const Values& v, const std::array<char, kStringChars>& str) {
    const char* strings = str.data();
    s.input_suffix.ref().assign(v[vInfi] > 0 ? TextView(strings + kMaxPads * kPadWidth, 4)
                                             : TextView(std::string_view("IN")));
    s.output_suffix.ref().assign(v[vOutf] > 0 ? TextView(strings + kMaxPads * kPadWidth + 4, 4)
                                              : TextView(std::string_view("OUT")));
    s.total = 0;
    // IDs must be appended first: the copy into ids below reads the front of the list, and AGGLST
    // prints the three kinds as consecutive stretches.
    s.id_count = append(s, v, vIdva, kMaxIds, kIdKind);
    if (s.id_count == 0) return program::fail(Printing::Paged, msg::kAggNoIdVariables) != 0;
    for (int32_t k = 0; k < s.id_count; ++k) s.ids[size_t(k)] = s.variables[size_t(k)];
    s.base_count = 0;
    s.per_variable = 0;
    for (int32_t k = 0; k < kStatistics; ++k) {
        s.requested[size_t(k)] = v[size_t(vStat + k)] != 0;
        if (!s.requested[size_t(k)]) continue;
        ++s.per_variable;
        // COUN, MIN and MAX raise per_variable but not base_count, so a request for those alone is
        // refused below.
        if (k < kBaseStatistics) ++s.base_count;
    }
    if (s.base_count == 0) return program::fail(Printing::Paged, msg::kAggNoBaseStatistic) != 0;
    s.cutoff_percent = v[vCuto];
    // A CUTO of 75 gives 0.75, but 100 gives 0.995 instead of 1.
    s.cutoff = s.cutoff_percent == kWholeCutoff ? kCutoffForAll : s.cutoff_percent / 100.0;
    if (s.cutoff_percent < 0 || s.cutoff_percent > kWholeCutoff)
        return program::fail(Printing::Paged, msg::kAggBadCutoff) != 0;
    s.extra_decimals = v[vDec];
    if (s.extra_decimals < 0 || s.extra_decimals > kLargestDecimals)
        return program::fail(Printing::Paged, msg::kAggBadDecimals) != 0;
    // POPU stores 1 and so selects the divisor less one; SAMP stores 0.
    s.divide_less_one = v[vDivisor] == 1;
    s.block_limit = v[vMaxb];
    s.case_limit = v[vMaxc];
    s.bad_data = v[vBadd] == 0 ? 1 : v[vBadd];
    s.list_missing = v[vPrin + pMissing] != 0;
    s.list_groups = v[vPrin + pGroups] != 0;
    s.list_data = v[vPrin + pData] != 0;
    // DICT wins over CDIC when both are given. For the output NOOU wins over OUTC, and 2 adds the
    // code labels to the variables.
    s.input_listing = v[vPrin + pDictionary] != 0 ? 1 : v[vPrin + pCodeLabels] != 0 ? 2 : 0;
    s.output_listing = v[vPrin + pNoOutput] != 0 ? 0 : v[vPrin + pOutputLabels] != 0 ? 2 : 1;
    s.transfer_count = append(s, v, vTran, kMaxTransfers, kTransferKind);
    // Kind 1 just marks the entry as aggregated; AGGOPN later replaces it with the field width.
    s.aggregated_count = append(s, v, vAggv, kMaxAggregated, 1);
    if (s.aggregated_count == 0) return program::fail(Printing::Paged, msg::kAggNoAggregated) != 0;
    s.pad_count = 0;
    for (int32_t p = 0; p < kMaxPads; ++p) {
        if (v[size_t(vPad + p)] <= 0) continue;
        // Given pads close up: PAD1 and PAD3 alone become pads 0 and 1, while the text is still
        // read at the place of its own keyword.
        s.pads[size_t(s.pad_count++)].ref().assign(TextView(strings + p * kPadWidth, kPadWidth));
    }
    return 0;
}

// Sorts the variable list ascending with its kinds, by passes that stop short of the last
// exchange; false after message 545 for two equal neighbours.
bool sort_variables(AggregState& s) {
    int32_t limit = s.total;
    for (;;) {
        // From 3 1 2 the first pass gives 1 2 3 with last exchange 2; the second pass compares the
        // first pair alone, exchanges nothing and ends the sort.
        int32_t last_exchange = 0;
        for (int32_t i = 1; i < limit; ++i) {
            int16_t& a = s.variables[size_t(i - 1)];
            int16_t& b = s.variables[size_t(i)];
            // The kinds are sorted together, so a variable named under two keywords is refused
            // too. Equal numbers meet as neighbours before the sort can end.
            if (a == b) {
                program::fail(Printing::Paged, msg::kAggRepeatedVariable, {i});
                return false;
            }
            if (a > b) {
                std::swap(a, b);
                // The kinds must move along, or a variable would be treated as an ID, a transfer
                // or an aggregated one by mistake.
                std::swap(s.kinds[size_t(i - 1)], s.kinds[size_t(i)]);
                last_exchange = i;
            }
        }
        if (last_exchange == 0) return true;
        limit = last_exchange;
    }
}

// The variables of one kind in the order given.
void print_kind(const AggregState& s, int32_t first, int32_t count) {
    PRTVLS(s.variables, first, first + count - 1);
}

// Stops the build when a table change moves these positions. The one SAMP/POPU value and the seven
// STAT words fill 523 to 530, which puts PAD1 at 531.
static_assert(vDivisor == 523 && vPad == 531);  // CHECK-REWRITE
}  // namespace

int32_t AGGPRM(AggregState& s, Workspace& W) {
    program::open_centred_program(msg::kAggHeading, msg::kAggBanner, msg::kAggPurpose);
    int32_t status = 0;
    RDFILT(s.title, W, s.filter, status);
    if (status % 2 != 0) return 1;
    program::show(Printing::Paged, msg::kAggTitle, {s.title.str()});
    std::array<int32_t, kEntries> slots{};
    auto v = std::make_unique<Values>();
    std::array<char, kStringChars> strings{};
    if (!program::read_parameter_statement(msg::kAggParameters, msg::kAggNoParameters, kTable.words(),
                                           slots, *v, strings))
        return 1;
    // Must be set before AGGLST, which computes the last output number from it.
    s.first_number = (*v)[vVsta];
    if (take_settings(s, *v, strings) != 0) return 1;
    if (AGGLST(s) != 0) return 1;
    // Negative numbers are recodes and are accepted just as aggregated variables. The test follows
    // AGGLST, so the settings are already printed when it fails.
    for (int32_t k = 0; k < s.total; ++k) {
        if (s.variables[size_t(k)] >= 0) continue;
        if (s.kinds[size_t(k)] == kIdKind)
            return program::fail(Printing::Paged, msg::kAggRecodeId) != 0;
        if (s.kinds[size_t(k)] == kTransferKind)
            return program::fail(Printing::Paged, msg::kAggRecodeTransfer) != 0;
    }
    return 0;
}

// Prints before it sorts, because print_kind relies on the three kinds lying one after another;
// sort_variables mixes them.
int32_t AGGLST(AggregState& s) {
    program::show(Printing::Paged, msg::kAggOptions,
                  {s.input_suffix.str(), s.input_suffix.str(), s.output_suffix.str(),
                   s.output_suffix.str()});
    OPTRUN(s.input_listing, 0, s.case_limit, 0, s.output_listing);
    OPTBAD(s.bad_data);
    program::show(Printing::Paged, msg::kAggStatistics);
    constexpr int32_t kStatLines[kStatistics] = {
        msg::kAggStatSum,   msg::kAggStatMean,    msg::kAggStatVariance, msg::kAggStatDeviation,
        msg::kAggStatCount, msg::kAggStatMinimum, msg::kAggStatMaximum};
    for (int32_t k = 0; k < kStatistics; ++k)
        if (s.requested[size_t(k)]) program::show(Printing::Paged, kStatLines[k]);
    program::show(Printing::Paged, msg::kAggSettings,
                  {s.first_number, s.extra_decimals, s.cutoff_percent});
    program::show(Printing::Paged, s.divide_less_one ? msg::kAggDivisorLessOne : msg::kAggDivisorN);
    if (s.list_missing || s.list_groups || s.list_data) {
        program::show(Printing::Paged, msg::kAggListings);
        if (s.list_missing) program::show(Printing::Paged, msg::kAggListMissing);
        if (s.list_groups) program::show(Printing::Paged, msg::kAggListGroups);
        if (s.list_data) program::show(Printing::Paged, msg::kAggListData);
    }
    program::show(Printing::Paged, msg::kAggIdList);
    print_kind(s, 1, s.id_count);
    if (s.transfer_count > 0) {
        program::show(Printing::Paged, msg::kAggTransferList);
        print_kind(s, s.id_count + 1, s.transfer_count);
    }
    for (int32_t p = 0; p < s.pad_count; ++p)
        program::show(Printing::Paged, msg::kAggPadText, {s.pads[size_t(p)].str()});
    program::show(Printing::Paged, msg::kAggAggregatedList);
    print_kind(s, s.id_count + s.transfer_count + 1, s.aggregated_count);
    program::show(Printing::Paged, msg::kAggAggregatedCount, {s.aggregated_count});
    // In 64 bits: a VSTA near the integer limit must not wrap below 9999.
    const int64_t last = int64_t(s.first_number) + s.id_count + s.transfer_count + s.pad_count +
                         int64_t(s.aggregated_count) * s.per_variable - 1;
    // A VSTA of 9990 with 2 IDs and 3 aggregated variables of 3 statistics ends at 9990 + 2 + 9 -
    // 1 = 10000. AGGDIC repeats the sum in 32 bits and relies on this check.
    if (last > kLargestOutputNumber)
        return program::fail(Printing::Paged, msg::kAggTooManyOutputs) != 0;
    if (!sort_variables(s)) return 1;
    // ids must follow the ascending order of the main list, because AGGOPN fills id_width in that
    // order and AGGIDT pairs the two by index.
    SHLSRT(s.ids, s.id_count);
    return 0;
}

}  // namespace korva::aggreg
