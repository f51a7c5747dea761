// ONEWAY's keyword tables and statements: the run title and filter, the global statement with
// its option lines, and the analysis statements, every one of them read and checked before
// the run fails on an erroneous one.
#include <array>
#include <span>

#include "engine/core/keyword_reader.h"
#include "engine/core/message_lines.h"
#include "engine/core/message_numbers.h"
#include "engine/core/option_lines.h"
#include "engine/core/print_service.h"
#include "engine/data/filter_statements.h"
#include "engine/programs/common/common_keywords.h"
#include "engine/programs/common/keyword_table_builder.h"
#include "engine/programs/common/program_frame.h"
#include "engine/programs/correlation/oneway/oneway_state.h"

namespace korva::oneway {

namespace {

// Turns the job's statements into the run state that the later phases work from. Two keyword
// tables, built at compile time, drive program::read_parameters, and the index constants taken
// from them locate each keyword's values in the array it fills. ONEPRM first has read_global take
// the title, filter and global options, then loops over the analysis statements and appends an
// Analysis for each valid one. A failure in the global part ends the step at once, while an error
// in an analysis statement only sets a flag, so that the statements after it are still checked.
constexpr auto kGlobalTable = program::keyword_table(
    program::input_suffix_keyword(),
    program::bad_data_keyword(),
    program::word_set_keyword("PRIN", {"DICT", "CDIC"}),
    program::case_limit_keyword());
constexpr int32_t kGlobalEntries = kGlobalTable.entry_count();
constexpr int gInfi = kGlobalTable.value("INFI"), gBadd = kGlobalTable.value("BADD"),
              gDict = kGlobalTable.value("PRIN", "DICT"),
              gCdic = kGlobalTable.value("PRIN", "CDIC"), gMaxc = kGlobalTable.value("MAXC");

// F1 and F2 each take three reals, a variable number and two bounds. CONV and DEPV each have room
// for kMaxListed integers, with 0 as the filler at which listed() stops.
constexpr auto kAnalysisTable = program::keyword_table(
    program::weight_keyword(),
    program::real_keyword("F1", 3, 0.0f),
    program::real_keyword("F2", 3, 0.0f),
    program::choice_keyword("MDHA", {{"DELE", 0}, {"KEEP", 1}}),
    program::missing_codes_keyword(
        {.both = kBoth, .md1 = kMd1Only, .md2 = kMd2Only, .none = kNone}),
    program::integer_keyword("CONV", kMaxListed, 0),
    program::integer_keyword("DEPV", kMaxListed, 0));
constexpr int32_t kAnalysisEntries = kAnalysisTable.entry_count();
constexpr int aWeig = kAnalysisTable.value("WEIG"), aF1 = kAnalysisTable.value("F1"),
              aF2 = kAnalysisTable.value("F2"), aMdha = kAnalysisTable.value("MDHA"),
              aMdva = kAnalysisTable.value("MDVA"), aConv = kAnalysisTable.value("CONV"),
              aDepv = kAnalysisTable.value("DEPV");
constexpr int kAnalysisValues = kAnalysisTable.value_count();

// Keeps the entries before the first 0, which marks the unused tail: 3, 7, 0, 0 gives 3, 7. A 0
// inside a list also ends it, so 3, 0, 7 gives only 3.
std::vector<int32_t> listed(std::span<const int32_t> values) {
    std::vector<int32_t> out;
    for (int32_t v : values) {
        if (v == 0) break;
        out.push_back(v);
    }
    return out;
}

// All three words hold reals, the variable number included, so the number is decoded as a real
// before it is cut to an integer. Words left at their 0 default give variable 0, which means no
// filter.
RangeFilter range(std::span<const int32_t> words) {
    return RangeFilter{int32_t(word_real(words[0])), word_real(words[1]), word_real(words[2])};
}

void read_global(OnewayRun& s, Workspace& W) {
    int32_t status = 0;
    RDFILT(s.title.ref(), W, s.filter, status);
    if (status != 0) end_step();
    program::show(program::Printing::Direct, msg::kOneTitle, {s.title.str()});
    program::show(program::Printing::Direct, msg::kOneParameters);
    std::array<int32_t, kGlobalEntries> slots{};
    std::array<int32_t, 5> v{};
    std::array<char, 4> strings{};
    const int32_t result = program::read_parameters(kGlobalTable.words(), slots, v, strings);
    if (result == 1) end_step();
    if (result == 2) program::fail_step(program::Printing::Direct, msg::kOneNoParameters);
    s.suffix.ref().assign(v[gInfi] > 0 ? TextView(strings.data(), 4)
                                       : TextView(std::string_view("IN")));
    s.bad_data = v[gBadd];
    // CDIC is tested first, so it wins when both print options are given.
    s.dictionary_print = v[gCdic] != 0 ? 2 : v[gDict] != 0 ? 1 : 0;
    s.case_limit = v[gMaxc];
    program::show(program::Printing::Direct, msg::kOneOptions);
    OPTRNU(kResultsUnit, s.dictionary_print, s.suffix.view(), s.case_limit, 0, 0);
    OPTBDU(kResultsUnit, s.bad_data);
    program::show(program::Printing::Direct, msg::kOneAnalyses);
}

}  // namespace

void ONEPRM(OnewayRun& s, Workspace& W) {
    read_global(s, W);
    bool erroneous = false;
    for (;;) {
        // The arrays are declared inside the loop so that each statement starts from zeros and
        // inherits nothing from the one before.
        std::array<int32_t, kAnalysisEntries> slots{};
        std::array<int32_t, kAnalysisValues> v{};
        std::array<char, 4> strings{};
        const int32_t result = program::read_parameters(kAnalysisTable.words(), slots, v, strings);
        if (result == 2) break;
        if (result == 1) {
            erroneous = true;
            continue;
        }
        Analysis a;
        a.weight = v[aWeig];
        a.f1 = range(std::span<const int32_t>(v).subspan(aF1, 3));
        a.f2 = range(std::span<const int32_t>(v).subspan(aF2, 3));
        a.keep_missing_controls = v[aMdha];
        a.missing = v[aMdva];
        a.controls = listed(std::span<const int32_t>(v).subspan(aConv, kMaxListed));
        a.dependents = listed(std::span<const int32_t>(v).subspan(aDepv, kMaxListed));
        // The control list is tested first, so a statement lacking both lists gets only the
        // message about controls.
        if (a.controls.empty()) {
            program::show_error(2, msg::kOneNoControl);
            erroneous = true;
        } else if (a.dependents.empty()) {
            program::show_error(2, msg::kOneNoDependent);
            erroneous = true;
        } else {
            s.analyses.push_back(std::move(a));
        }
    }
    // This test comes before the one for an empty list: when the only statements were erroneous,
    // their own messages stand and the step is not also reported as having no statement.
    if (erroneous) end_step();
    if (s.analyses.empty()) program::fail_step(program::Printing::Direct, msg::kOneNoStatement);
}

}  // namespace korva::oneway
