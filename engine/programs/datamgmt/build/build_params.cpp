// BUILD's keyword table, the reading of its run title and parameter statement into the step's
// state, and the option lines printed after them.
#include <array>

#include "engine/core/keyword_reader.h"
#include "engine/core/listing_markup.h"
#include "engine/core/message_lines.h"
#include "engine/core/message_numbers.h"
#include "engine/programs/common/common_keywords.h"
#include "engine/programs/common/keyword_table_builder.h"
#include "engine/programs/common/program_frame.h"
#include "engine/programs/datamgmt/build/build_state.h"

namespace korva::build {

namespace {

using program::Printing;

// Turns the run title and the parameter statement into BuildState's options. The table describes
// the keywords, and the constants below look up at compile time where each one's value lands in
// the array that BLDPAR has filled. BLDPAR reads the title first, then the parameters; a failure
// of either sets s.error and returns before any option is stored.
constexpr auto kTable = program::keyword_table(
    program::integer_keyword("MAXE", 1, 10),
    program::output_buffer_keyword(),
    program::case_limit_keyword(kAllCases),
    program::word_set_keyword("PRIN", {"RECO", "OUTD", "OUTC", "NOOU", "DICT", "CDIC"}),
    program::integer_keyword("LREC", 1, 80),
    program::input_suffix_keyword(),
    program::output_suffix_keyword(),
    program::choice_keyword("VNUM", {{"CONT", 1}, {"NONC", 0}}));
constexpr int32_t kEntries = kTable.entry_count();
// Seven single-value keywords and the six PRIN words make 13; a keyword added to the table needs
// this raised too.
constexpr int32_t kValueWords = 13;
// Two suffixes of four characters: the input one at offset 0, the output one at 4.
constexpr int32_t kStringChars = 8;
constexpr int vMaxe = kTable.value("MAXE"), vMaxb = kTable.value("MAXB"),
              vMaxc = kTable.value("MAXC"), vPrin = kTable.value("PRIN"),
              vLrec = kTable.value("LREC"), vInfi = kTable.value("INFI"),
              vOutf = kTable.value("OUTF"), vVnum = kTable.value("VNUM");
// Positions within PRIN's own group of values, so each is added to vPrin before use.
constexpr int pReco = kTable.offset("PRIN", "RECO"), pOutd = kTable.offset("PRIN", "OUTD"),
              pOutc = kTable.offset("PRIN", "OUTC"), pNoou = kTable.offset("PRIN", "NOOU"),
              pDict = kTable.offset("PRIN", "DICT"), pCdic = kTable.offset("PRIN", "CDIC");

void print_options(const BuildState& s) {
    print_message(msg::kBldOptions, {s.max_errors, s.record_length, s.in_suffix.str(),
                                     s.out_suffix.str()});
    if (s.max_cases != kAllCases) print_message(msg::kBldCaseLimit, {s.max_cases});
    if (s.contiguous) print_message(msg::kBldContiguous);
    if (s.input_listing == 1) print_message(msg::kBldListInput);
    if (s.input_listing == 2) print_message(msg::kBldListInputLabels);
    if (s.output_listing == 1) print_message(msg::kBldListOutput);
    if (s.output_listing == 2) print_message(msg::kBldListOutputLabels);
    if (s.list_replaced) print_message(msg::kBldListReplaced);
}

}  // namespace

void BLDPAR(BuildState& s) {
    program::RunTitle title;
    if (!program::read_title(title)) {
        program::fail(Printing::Paged, msg::kBldNoTitle);
        s.error = true;
        return;
    }
    INFOUT(title);
    print_message(msg::kBldTitle, {title.str()});

    std::array<int32_t, kEntries> slots{};
    std::array<int32_t, kValueWords> v{};
    std::array<char, kStringChars> strings{};
    const int32_t result = program::read_parameters(kTable.words(), slots, v, strings);
    // Result 1 stops the step with no message from here, while result 2 is reported below.
    if (result == 1) {
        s.error = true;
        return;
    }
    if (result == 2) {
        program::fail(Printing::Paged, msg::kBldNoParameters);
        s.error = true;
        return;
    }
    s.max_errors = v[vMaxe];
    s.block_size = v[vMaxb];
    s.max_cases = v[vMaxc];
    s.list_replaced = v[vPrin + pReco] != 0;
    s.record_length = v[vLrec];
    s.contiguous = v[vVnum] == 1;
    // CDIC outranks DICT when both are given; level 2 makes BLDDIC list the C records as well as
    // the T records.
    s.input_listing = v[vPrin + pCdic] != 0 ? 2 : v[vPrin + pDict] != 0 ? 1 : 0;
    // Listing the output is the default: with no PRIN word, NOOU is 0 and the level is 1. NOOU
    // alone gives 0, but OUTD or OUTC beside it still wins.
    s.output_listing = v[vPrin + pOutc] != 0                                ? 2
                       : v[vPrin + pOutd] != 0 || v[vPrin + pNoou] == 0 ? 1
                                                                            : 0;
    // Without INFI the suffix is IN, which makes the input datasets DICTIN and DATAIN.
    s.in_suffix.ref().assign(v[vInfi] > 0 ? TextView(strings.data(), 4)
                                          : TextView(std::string_view("IN")));
    s.out_suffix.ref().assign(v[vOutf] > 0 ? TextView(strings.data() + 4, 4)
                                           : TextView(std::string_view("OUT")));
    // Runs last because it prints the options from the state just filled.
    print_options(s);
}

}  // namespace korva::build
