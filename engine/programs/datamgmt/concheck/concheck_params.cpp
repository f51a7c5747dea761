// CONCHECK's set-up: the keyword tables of the parameter statement and of the test
// statements, the needed list that every named variable joins, the option lines and the
// opening of the dataset. Each test goes to the scratch unit as it is read.
#include <array>
#include <span>

#include "engine/cases/input_dataset.h"
#include "engine/core/keyword_reader.h"
#include "engine/programs/common/common_keywords.h"
#include "engine/programs/common/keyword_table_builder.h"
#include "engine/core/listing_markup.h"
#include "engine/core/message_lines.h"
#include "engine/core/message_numbers.h"
#include "engine/core/option_lines.h"
#include "engine/core/print_service.h"
#include "engine/core/text_search.h"
#include "engine/core/workspace_allocator.h"
#include "engine/data/dictionary_records.h"
#include "engine/data/filter_statements.h"
#include "engine/files/logical_units.h"
#include "engine/programs/datamgmt/concheck/concheck_scratch.h"
#include "engine/programs/datamgmt/concheck/concheck_state.h"

namespace korva::concheck {

namespace {

using program::Printing;

// Main table. Value words (from 0): BADD 0, R 1, IDVA 2-6, MAXE 7, PRIN 8-10 (DICT CDIC VNAM),
// VARS 11-30, MAXC 31, FILL 32, INFI 33. Strings: FILL 1-8, INFI 9-12.
constexpr int32_t kAllCases = -999999;
// The order of the keywords here fixes each one's value words, so adding, moving or resizing one
// shifts all that follow it.
constexpr auto kMainTable = program::keyword_table(
    program::bad_data_keyword(),
    program::integer_keyword("R", 1, 0),
    program::integer_keyword("IDVA", kMaxIdentifiers, 0),
    program::integer_keyword("MAXE", 1, 999),
    program::word_set_keyword("PRIN", {"DICT", "CDIC", "VNAM"}),
    program::integer_keyword("VARS", kMaxShown, 0),
    program::case_limit_keyword(kAllCases),
    program::text_keyword("FILL", kFillWidth),
    program::input_suffix_keyword());
constexpr int32_t kMainEntries = kMainTable.entry_count();
constexpr int vBadd = kMainTable.value("BADD"), vIdva = kMainTable.value("IDVA"),
              vMaxe = kMainTable.value("MAXE"), vPrin = kMainTable.value("PRIN"),
              vVars = kMainTable.value("VARS"), vMaxc = kMainTable.value("MAXC"),
              vFill = kMainTable.value("FILL");
constexpr int vInfi = kMainTable.value("INFI");
// One more than the last value word, INFI's 33. It is written by hand, so it must follow any
// change in the table's size.
constexpr int32_t kMainWords = 34;

// Test table.
constexpr auto kTestTable = program::keyword_table(
    program::integer_keyword("CVAR", kMaxShown, 0),
    program::integer_keyword("TEST", 1, 0),
    program::text_keyword("CNAM", kNameWidth),
    program::integer_keyword("CNUM", 1, 0));
constexpr int32_t kTestEntries = kTestTable.entry_count();
constexpr int tCvar = kTestTable.value("CVAR"), tTest = kTestTable.value("TEST"), tName = kTestTable.value("CNAM"),
              tNumber = kTestTable.value("CNUM");
// CVAR fills words 0-19, TEST is 20, CNAM 21 and CNUM 22, which makes 23 words.
constexpr int32_t kTestWords = 23;

constexpr std::string_view kOpenOptions = "111011";

// Passes on the result of the message call, so that a caller can report and end the step in one
// expression, as in end_step(failed(...)).
int32_t failed(int32_t number, std::initializer_list<FormatValue> items = {}) {
    return program::fail(Printing::Paged, number, items);
}

// Adds number to the needed list; false after message 776 when the list is full.
bool need(ConcheckState& s, int32_t number) {
    // The limit counts only for a number not yet listed: with a full list, a variable named a
    // second time is still accepted.
    if (FNDI2(s.needed, s.needed_count, int16_t(number)) == 0 && s.needed_count == kMaxNeeded) {
        failed(msg::kCckTooManyVariables, {kMaxNeeded});
        return false;
    }
    INSSRT(s.needed, s.needed_count, int16_t(number));
    return true;
}

// The values of a list keyword up to its first 0 into list; count OUT.
template <size_t N>
void take_list(std::span<const int32_t> values, std::array<int16_t, N>& list, int32_t& count) {
    // Callers pass a span that runs on to the end of all value words; N, the size of the target
    // list, keeps the loop inside the keyword's own words. IDVA=5,9 leaves 5 9 0 0 0 and gives
    // count 2; with all five given, the loop stops before it would take MAXE as a sixth.
    count = 0;
    for (const int32_t v : values.first(N)) {
        if (v == 0) break;
        list[size_t(count++)] = int16_t(v);
    }
}

// Turns the value words into state fields and starts the needed list with the identification and
// shown variables, so these use up places in it before any test is read.
void read_main(ConcheckState& s) {
    std::array<int32_t, kMainEntries> slots{};
    std::array<int32_t, kMainWords> v{};
    std::array<char, kFillWidth + 4> strings{};
    const int32_t result = program::read_parameters(kMainTable.words(), slots, v, strings);
    if (result == 1) end_step();
    if (result == 2) end_step(failed(msg::kCckNoParameters));
    const std::span<const int32_t> values(v);
    s.bad_data = v[vBadd];
    take_list(values.subspan(vIdva), s.ids, s.id_count);
    s.max_errors = v[vMaxe];
    // CDIC outranks DICT: with both given the mode is 2, with DICT alone 1, with neither 0.
    s.listing_mode = v[vPrin + 1] != 0 ? 2 : v[vPrin] != 0 ? 1 : 0;
    s.names = v[vPrin + 2] != 0;
    take_list(values.subspan(vVars), s.shown, s.shown_count);
    // The default marker becomes -1, so a MAXC of 0 given by the user stays distinct from no
    // limit.
    s.case_limit = v[vMaxc] == kAllCases ? -1 : v[vMaxc];
    s.fill.ref().assign(v[vFill] > 0 ? TextView(strings.data(), kFillWidth) : TextView());
    // The length is at least 1, so a blank or omitted FILL still counts as one blank character.
    s.fill_length = std::max(s.fill.view().trimmed_size(), 1);
    s.suffix.ref().assign(v[vInfi] > 0 ? TextView(strings.data() + kFillWidth, 4) : TextView());
    // Applies to an omitted suffix and to one given as blanks alike.
    if (s.suffix.view().trimmed_size() == 0) s.suffix.ref().assign(std::string_view("IN"));
    for (int32_t i = 0; i < s.id_count; ++i)
        if (!need(s, s.ids[size_t(i)])) end_step();
    for (int32_t i = 0; i < s.shown_count; ++i)
        if (!need(s, s.shown[size_t(i)])) end_step();
}

int32_t take_block(int32_t bytes) {
    // A size of 0 is possible, as when no test has a CVAR; the minimum of one word means a block
    // is asked for even then.
    int32_t n = std::max(bytes, 4);
    return WSGET(n, 1);
}

// Reads the test statements up to the end of the setup; the step ends after the messages.
void read_tests(ConcheckState& s, Workspace& W) {
    // These four tables are taken at full size, 2 bytes for each of kMaxTests, because the number
    // of tests is known only when the reading ends.
    TestTables& t = s.tables;
    for (int32_t* table : {&t.first_cvar, &t.cvar_count, &t.number, &t.variable})
        *table = take_block(kMaxTests * 2);
    while (true) {
        // Slots, values and name are new for each statement, so nothing carries over from the test
        // before.
        std::array<int32_t, kTestEntries> slots{};
        std::array<int32_t, kTestWords> v{};
        FixedText<kNameWidth> name;
        PRMRST();
        const int32_t result =
            RDPARM(kTestTable.words(), slots, kTestEntries, 0, v, std::span<char>(name.data(), kNameWidth));
        if (result == 1) end_step();
        if (result == 2) break;
        if (v[tTest] == 0) end_step(failed(msg::kCckNoTestVariable));
        // Tested before the count goes up, so exactly kMaxTests tests are accepted and the next
        // one ends the step.
        if (s.test_count == kMaxTests) end_step(failed(msg::kCckTooManyTests, {kMaxTests}));
        const int32_t i = ++s.test_count;
        std::array<int16_t, kMaxShown> cvars{};
        int32_t count = 0;
        take_list(std::span<const int32_t>(v).subspan(tCvar), cvars, count);
        for (int32_t c = 0; c < count; ++c)
            if (!need(s, cvars[size_t(c)])) end_step();
        if (!need(s, v[tTest])) end_step();
        // First place, from 1, of this test's variables in the list shared by all tests. With 3
        // variables in test 1 and 2 in test 2, the first places are 1 and 4 and the total becomes
        // 5.
        W.set_i16(t.first_cvar, i, int16_t(s.cvar_total + 1));
        W.set_i16(t.cvar_count, i, int16_t(count));
        // A test without CNUM, or with CNUM=0, is numbered by its place among the statements.
        W.set_i16(t.number, i, int16_t(v[tNumber] != 0 ? v[tNumber] : i));
        // Holds the variable number for now; CCKRES replaces it by a position in the needed list.
        W.set_i16(t.variable, i, int16_t(v[tTest]));
        s.cvar_total += count;
        if (v[tName] <= 0) name.ref().fill(kBlank);
        // The variables and the name wait on the scratch unit because their tables are sized from
        // totals known only after the last test.
        write_test(int16_t(v[tTest]), name, std::span<const int16_t>(cvars.data(), size_t(count)));
    }
    if (s.test_count == 0) end_step(failed(msg::kCckNoTests));
    // CCKRES reads the tests back from the first one, in the order written.
    rewind_tests();
}

// Has to run before CCKRES, while the identification and shown lists still hold variable numbers
// and not positions.
void print_options(const ConcheckState& s) {
    SPACE(1);
    program::show(Printing::Paged, msg::kCckOptions);
    OPTRUN(s.listing_mode, 0, s.case_limit, 0, 0);
    OPTBAD(s.bad_data);
    program::show(Printing::Paged, msg::kCckMaxe, {s.max_errors});
    if (s.id_count > 0) {
        program::show(Printing::Paged, msg::kCckIdVariables);
        PRTVLS(s.ids, 1, s.id_count);
    }
    if (s.shown_count > 0) {
        program::show(Printing::Paged, msg::kCckShownVariables);
        PRTVLS(s.shown, 1, s.shown_count);
    }
}

void open_dataset(ConcheckState& s, Workspace& W) {
    DICCOM.failed = DICCOM.failed2 = false;
    if (s.listing_mode != 0) {
        int32_t tag = 0;
        int32_t parent = 0;
        TAGNEW(3, tag, parent);
        SECOUT(tag, 3, parent, message_text(msg::kCckDictionarySection), 0, 0);
    }
    int32_t dataset = dataset_suffix(s.suffix);
    int32_t length = 0;
    int32_t recode = 0;
    // A copy, so s.needed_count keeps its value whatever happens to count.
    int32_t count = s.needed_count;
    OPNDIC(dataset, kOpenOptions, s.listing_mode, length, count, s.needed, 'F', s.bad_data, 0,
           s.filter, recode, W);
    if (dataset <= 0) end_step();
    // Set only after a successful opening; when the step ends above, s.dataset is left as it was.
    s.dataset = dataset;
    int32_t record_length = 0;
    SETDIC(s.dataset, record_length, W);
}

// Stops the build if a change to the test table moves these words, on which the handwritten
// kTestWords depends.
static_assert(tName == 21 && tNumber == 22);  // CHECK-REWRITE
}  // namespace

// The order matters: both reading steps add to the needed list, which must be complete when
// open_dataset hands it over to choose the variables.
void CCKSET(ConcheckState& s, Workspace& W) {
    int32_t status = 0;
    RDFILT(s.title, W, s.filter, status);
    if (status != 0) end_step();
    program::show(Printing::Paged, msg::kCckTitle, {s.title.str()});
    program::show(Printing::Paged, msg::kCckParameters);
    SPACE(1);
    read_main(s);
    read_tests(s, W);
    print_options(s);
    open_dataset(s, W);
}

// A 0 stands for no block. Each word is cleared once its block is freed, so a second call does not
// free it again.
void free_tables(TestTables& tables) {
    for (int32_t* block : {&tables.first_cvar, &tables.cvar_count, &tables.number,
                           &tables.variable, &tables.cvars, &tables.names, &tables.failures}) {
        if (*block != 0) WSFREE(*block);
        *block = 0;
    }
}

// Replaces variable numbers by positions in the needed list: with 3, 7, 12 needed, number 7
// becomes 2. It needs the finished list and the rewound scratch unit, and must run only once,
// since a second run would look up positions as if they were numbers.
void CCKRES(ConcheckState& s, Workspace& W) {
    TestTables& t = s.tables;
    auto position = [&](int16_t number) { return int16_t(FNDI2(s.needed, s.needed_count, number)); };
    for (int32_t i = 0; i < s.id_count; ++i) s.ids[size_t(i)] = position(s.ids[size_t(i)]);
    for (int32_t i = 0; i < s.shown_count; ++i) s.shown[size_t(i)] = position(s.shown[size_t(i)]);
    t.cvars = take_block(s.cvar_total * 2);
    t.names = take_block(s.test_count * kNameWidth);
    t.failures = take_block(s.test_count * 4);
    for (int32_t i = 1; i <= s.test_count; ++i) {
        ScratchTest test;
        read_test(test);
        // Blocks are addressed in 4-byte words, hence the division of the byte offset by 4.
        W.text(t.names + (i - 1) * kNameWidth / 4, kNameWidth).assign(test.name);
        W.set_i16(t.variable, i, position(test.variable));
        // Set by read_tests; the variables of test i go to the places from first onwards, which
        // fill the shared list without gaps.
        const int32_t first = W.i16(t.first_cvar, i);
        for (size_t c = 0; c < test.cvars.size(); ++c)
            W.set_i16(t.cvars, first + int32_t(c), position(test.cvars[c]));
        W.set_i32(t.failures + i - 1, 0);
    }
}

}  // namespace korva::concheck
