// QUANTILE's keyword tables and its statements: the title and run filter, the global parameter
// statement with its option lines, the named local filters, the separator and the analysis
// statements, each accepted analysis written as a record of the analysis unit.
#include <array>
#include <span>

#include "engine/core/keyword_reader.h"
#include "engine/programs/common/common_keywords.h"
#include "engine/programs/common/keyword_table_builder.h"
#include "engine/core/listing_markup.h"
#include "engine/core/message_lines.h"
#include "engine/core/message_numbers.h"
#include "engine/core/option_lines.h"
#include "engine/core/print_service.h"
#include "engine/core/statement_reader.h"
#include "engine/data/filter_statements.h"
#include "engine/files/scratch_units.h"
#include "engine/programs/tabulation/quantile/quantile_records.h"
#include "engine/programs/tabulation/quantile/quantile_state.h"

namespace korva::quantile {

namespace {

// Global statement.
constexpr auto kGlobalTable = program::keyword_table(
    program::input_suffix_keyword(),
    program::missing_codes_keyword(
        {.both = kBoth, .md1 = kMd1Only, .md2 = kMd2Only, .none = kNone}),
    program::word_set_keyword("PRIN", {"DICT", "CDIC"}),
    program::bad_data_keyword(),
    program::case_limit_keyword());
constexpr int32_t kGlobalEntries = kGlobalTable.entry_count();
// Indexes into the values array v, taken from the table at compile time, so they follow when a
// keyword is added or moved.
constexpr int gInfi = kGlobalTable.value("INFI"), gMdva = kGlobalTable.value("MDVA"),
              gDict = kGlobalTable.value("PRIN", "DICT"),
              gCdic = kGlobalTable.value("PRIN", "CDIC"), gBadd = kGlobalTable.value("BADD"),
              gMaxc = kGlobalTable.value("MAXC");

// Analysis statement.
constexpr auto kAnalysisTable = program::keyword_table(
    program::word_set_keyword("PRIN", {"FLOR", "CLOR"}),
    program::integer_keyword("VAR", 1, 0),
    program::weight_keyword(),
    program::integer_keyword("N", 1, 20),
    program::text_keyword("KS", 8),
    program::text_keyword("ANAL", 8),
    program::text_keyword("FILT", 8));
constexpr int32_t kAnalysisEntries = kAnalysisTable.entry_count();
constexpr int aFlor = kAnalysisTable.offset("PRIN", "FLOR"),
              aClor = kAnalysisTable.offset("PRIN", "CLOR"), aVar = kAnalysisTable.value("VAR"),
              aWeig = kAnalysisTable.value("WEIG"), aN = kAnalysisTable.value("N"),
              aKs = kAnalysisTable.value("KS"), aAnal = kAnalysisTable.value("ANAL"),
              aFilt = kAnalysisTable.value("FILT");
// Length of each of the three text keywords of an analysis statement. Their texts lie end to end
// in one array of 24 characters.
constexpr int32_t kNameChars = 8;

constexpr std::string_view kSeparator = "QUANTILE";

// The text keyword number which (0 KS, 1 ANAL, 2 FILT), cut from the shared array: FILT starts at
// character 2 * 8 = 16. The numbers follow the order of the text keywords in kAnalysisTable and
// must change with it. A value of 0 or less gives the default name, without looking at the
// characters.
Name text_of(const std::array<char, 3 * kNameChars>& strings, int32_t value, int which) {
    return value > 0 ? Name(TextView(strings.data() + which * kNameChars, kNameChars)) : Name();
}

// Title, run filter and the global statement with its option lines; the step ends after a
// failure.
void read_global(QuantileState& s, Workspace& W) {
    int32_t status = 0;
    RDFILT(s.title.ref(), W, s.filter, status);
    if (status != 0) end_step();
    print_message(msg::kQntTitle, {s.title.str()});
    print_message(msg::kQntParameters);
    std::array<int32_t, kGlobalEntries> slots{};
    std::array<int32_t, 6> v{};
    std::array<char, 4> strings{};
    const int32_t result = program::read_parameters(kGlobalTable.words(), slots, v, strings);
    if (result == 1) end_step();
    if (result == 2) program::fail_step(program::Printing::Paged, msg::kQntNoParameters);
    // With no INFI text the suffix is IN.
    s.suffix.ref().assign(v[gInfi] > 0 ? TextView(strings.data(), 4)
                                       : TextView(std::string_view("IN")));
    s.missing = v[gMdva];
    // The pass and the case accounting look at these two flags, not at the MDVA choice. With kNone
    // both are false, but weights are still tested on their own codes.
    s.test_md1 = s.missing == kBoth || s.missing == kMd1Only;
    s.test_md2 = s.missing == kBoth || s.missing == kMd2Only;
    // CDIC outranks DICT: with both given the level is 2.
    s.dictionary_print = v[gCdic] != 0 ? 2 : v[gDict] != 0 ? 1 : 0;
    s.bad_data = v[gBadd];
    s.case_limit = v[gMaxc];
    print_message(msg::kQntOptions);
    OPTRNU(kResultsUnit, s.dictionary_print, s.suffix.view(), s.case_limit, 0, 0);
    OPTBDU(kResultsUnit, s.bad_data);
    OPTMDU(kResultsUnit, s.missing, std::string_view("1234"));
}

// Local filters up to the separator; the step ends after a failure.
void read_filters(QuantileState& s) {
    // A filter that does not compile is only noted here, so the later filters are still read and
    // compiled before the step ends.
    bool compile_error = false;
    for (;;) {
        FixedText<8> label;
        int32_t print_flag = -1;
        int32_t length = 0;
        int32_t status = 0;
        LOCFLT(label.ref(), print_flag, length, status);
        if (status == 3) program::fail_step(program::Printing::Paged, msg::kQntNoSeparator);
        // Left out, it would leave the analyses every case the filter was meant to exclude.
        if (status == 1) program::fail_step(program::Printing::Paged, msg::kQntFilterNoLabel);
        // The statement that ended the filters is still in STMCOM and is checked against the
        // separator after the loop.
        if (status == 2) break;
        // Entries are numbered from 1, since 0 in an analysis means no filter; the last usable
        // index is kMaxFilters. The test comes before the search for a repeated label, so even a
        // repeat ends the step once the table is full.
        if (s.filter_count == kMaxFilters)
            program::fail_step(program::Printing::Paged, msg::kQntTooManyFilters);
        bool known = false;
        for (int32_t f = 1; f <= s.filter_count; ++f)
            known = known || s.filters[std::size_t(f)].name.str() == label.str();
        // The first filter of a label stays in force; the repeat takes no entry and is not
        // compiled.
        if (known) {
            show_error(1, msg::kQntFilterTwice);
            continue;
        }
        LocalFilter& filter = s.filters[std::size_t(++s.filter_count)];
        filter.name = label;
        int32_t compiled = 0;
        FLTSTR(filter.compiled, length, compiled);
        compile_error = compile_error || compiled != 0;
    }
    // Tested before the separator, so a setup with both errors ends without the separator message.
    if (compile_error) end_step();
    if (std::string_view(STMCOM.text.data(), kSeparator.size()) != kSeparator)
        program::fail_step(program::Printing::Paged, msg::kQntNotSeparator);
}

// Adds variable to the list unless present; its position, or 0 after reporting a full list.
int32_t list_variable(QuantileState& s, int32_t variable) {
    // Positions count from 1 while the array counts from 0, which leaves 0 free to mean a full
    // list. A variable already listed is found even when the list is full.
    for (int32_t p = 1; p <= s.variable_count; ++p)
        if (s.variables[std::size_t(p - 1)] == variable) return p;
    // Variables and weights share the one limit kMaxListed.
    if (s.variable_count + s.weight_count > kMaxListed - 1) return 0;
    s.variables[std::size_t(s.variable_count++)] = int16_t(variable);
    return s.variable_count;
}

// Ordinal from 1 of a weight variable, entered on first use, or 0 when there is no room. A new
// weight variable counts twice towards kMaxListed, once in the list and once here: with 3
// variables and no weights so far, it brings the sum to 5. The position lets the pass find the
// weight's value among the list values.
int32_t weight_ordinal(QuantileState& s, int32_t variable, int32_t position) {
    for (int32_t w = 1; w <= s.weight_count; ++w)
        if (s.weight_numbers[std::size_t(w)] == variable) return w;
    if (s.variable_count + s.weight_count > kMaxListed - 1) return 0;
    ++s.weight_count;
    s.weight_numbers[std::size_t(s.weight_count)] = variable;
    s.weight_positions[std::size_t(s.weight_count)] = position;
    return s.weight_count;
}

// Failed lets the remaining statements be checked before the step ends; EndRun ends it at once.
enum class Check { Accepted, Failed, EndRun };

// Checks one analysis statement (ordinal a) and enters its variables.
Check check_analysis(QuantileState& s, int32_t a, const std::array<int32_t, 8>& v,
                     const std::array<char, 3 * kNameChars>& strings, AnalysisRecord& record) {
    Analysis& analysis = s.analyses[std::size_t(a)];
    const Name ks = text_of(strings, v[aKs], 0);
    const Name anal = text_of(strings, v[aAnal], 1);
    const Name filt = text_of(strings, v[aFilt], 2);
    record = AnalysisRecord{};
    record.flor = v[aFlor];
    record.clor = v[aClor];
    record.variable = v[aVar];
    record.weight = v[aWeig];
    record.parts = v[aN];
    if (v[aKs] <= 0 && v[aWeig] != 0 && v[aVar] == v[aWeig]) {
        show_error(2, msg::kQntWeightIsVariable);
        return Check::Failed;
    }
    if (v[aKs] > 0) {
        // Only earlier analyses are searched, and the first of that name wins. Ordinals start at
        // 1, so 0 still means no comparison.
        for (int32_t k = 1; k < a && record.compare == 0; ++k)
            if (s.analyses[std::size_t(k)].name.str() == ks.str()) record.compare = k;
        if (record.compare == 0) {
            show_error(2, msg::kQntNoSuchComparison, {ks.str()});
            return Check::Failed;
        }
    }
    analysis.name = anal;
    record.name = anal;
    if (v[aAnal] > 0) {
        bool twice = false;
        for (int32_t k = 1; k < a; ++k)
            twice = twice || s.analyses[std::size_t(k)].name.str() == anal.str();
        // A repeated name is reported but accepted; a later KS naming it gets the first analysis.
        if (twice) show_error(1, msg::kQntAnalysisTwice, {anal.str()});
    }
    if (v[aFilt] > 0) {
        for (int32_t f = 1; f <= s.filter_count && analysis.filter == 0; ++f)
            if (s.filters[std::size_t(f)].name.str() == filt.str()) analysis.filter = f;
        if (analysis.filter == 0) {
            show_error(2, msg::kQntNoSuchFilter, {filt.str()});
            return Check::Failed;
        }
    }
    // The comparison wins over the Lorenz output. The analysis returns as soon as Lorenz output is
    // printed, so a flag left on would skip the comparison.
    if (record.compare != 0 && (record.flor != 0 || record.clor != 0)) {
        show_error(1, msg::kQntComparisonNoLorenz);
        record.flor = record.clor = 0;
    }
    if (record.variable == 0) {
        show_error(2, msg::kQntNoVariable);
        return Check::Failed;
    }
    // Both hold the variable number for now. For a filtered analysis QNTOPN turns the first into a
    // list position, while variable_number keeps the number.
    analysis.variable = analysis.variable_number = record.variable;
    if (list_variable(s, record.variable) == 0) {
        show_error(2, msg::kQntTooManyVariables);
        return Check::EndRun;
    }
    if (record.weight != 0) {
        // A weight needs a place in the variable list, where its value is read, before it can get
        // an ordinal. Lack of room in either gives the same message.
        const int32_t position = list_variable(s, record.weight);
        const int32_t ordinal = position == 0 ? 0 : weight_ordinal(s, record.weight, position);
        if (ordinal == 0) {
            show_error(2, msg::kQntTooManyVariables);
            return Check::EndRun;
        }
        analysis.weight_ordinal = ordinal;
    }
    return Check::Accepted;
}

// Analysis statements to the end of the setup; the step ends after a failure.
void read_analyses(QuantileState& s) {
    print_message(msg::kQntAnalyses);
    bool failed = false;
    // The ordinal counts failed statements too, though they write no record. Any failure ends the
    // step below, so whenever the step goes on, record k of the analysis unit belongs to
    // analyses[k].
    for (int32_t a = 1;; ++a) {
        std::array<int32_t, kAnalysisEntries> slots{};
        std::array<int32_t, 8> v{};
        std::array<char, 3 * kNameChars> strings{};
        PARUNT(1, kResultsUnit);
        PRMRST();
        const int32_t result = RDPARM(kAnalysisTable.words(), slots, kAnalysisEntries, 0, v, strings);
        // The end of the setup is tested before the limit, so exactly kMaxAnalyses statements are
        // accepted.
        if (result == 2) break;
        if (a > kMaxAnalyses)
            program::fail_step(program::Printing::Paged, msg::kQntTooManyAnalyses);
        s.analysis_count = a;
        if (result == 1) {
            failed = true;
            continue;
        }
        AnalysisRecord record;
        const Check check = check_analysis(s, a, v, strings, record);
        if (check == Check::EndRun) end_step();
        if (check == Check::Failed) {
            failed = true;
            continue;
        }
        write_analysis(record);
    }
    // Closed and rewound here, the unit is ready for QNTANA to read from its first record.
    unit_end_file(kAnalysisUnit);
    unit_rewind(kAnalysisUnit);
    if (failed) end_step();
    if (s.analysis_count == 0) program::fail_step(program::Printing::Paged, msg::kQntNoAnalysis);
    // Fixes the number of list variables that get value slots, weights included. The slots of the
    // filtered copies and then of the weights follow it, so variables listed later for the filters
    // must not change it.
    s.analysis_list = s.variable_count;
}

}  // namespace

// The three parts read one run of statements, so their order is that of the setup. The filters
// must also be entered before the analyses, whose FILT names are looked up among them.
void QNTPRM(QuantileState& s, Workspace& W) {
    read_global(s, W);
    read_filters(s);
    read_analyses(s);
}

}  // namespace korva::quantile
