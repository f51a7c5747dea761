// BUILD's keyword table, the reading of its run title and parameter statement into the step's
// state, and the option lines printed after them.
#include <array>

#include "engine/core/keyword_reader.h"
#include "engine/core/listing_markup.h"
#include "engine/core/message_lines.h"
#include "engine/core/message_numbers.h"
#include "engine/programs/common/program_frame.h"
#include "engine/programs/datamgmt/build/build_state.h"

namespace korva::build {

namespace {

using program::Printing;

// Value words (from 0): MAXE 0, MAXB 1, MAXC 2, PRIN 3-8 (RECO OUTD OUTC NOOU DICT CDIC),
// LREC 9, INFI 10, OUTF 11, VNUM 12. Strings: INFI 1-4, OUTF 5-8.
constexpr int32_t kTable[] = {
    kKwInts,  key_word("MAXE"), 1, 10,
    kKwInts,  key_word("MAXB"), 1, 3520,
    kKwInts,  key_word("MAXC"), 1, kAllCases,
    kKwSet,   key_word("PRIN"), 6, key_word("RECO"), key_word("OUTD"), key_word("OUTC"),
    key_word("NOOU"), key_word("DICT"), key_word("CDIC"),
    kKwInts,  key_word("LREC"), 1, 80,
    kKwText,  key_word("INFI"), 4,
    kKwText,  key_word("OUTF"), 4,
    kKwChoice, key_word("VNUM"), 2, key_word("CONT"), 1, key_word("NONC"), 0,
};
constexpr int32_t kEntries = 8;
constexpr int32_t kValueWords = 13;
constexpr int32_t kStringChars = 8;
constexpr int vMaxe = 0, vMaxb = 1, vMaxc = 2, vPrin = 3, vLrec = 9, vInfi = 10, vOutf = 11,
              vVnum = 12;
constexpr int pReco = 0, pOutd = 1, pOutc = 2, pNoou = 3, pDict = 4, pCdic = 5;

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
    const int32_t result = program::read_parameters(kTable, slots, v, strings);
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
    s.input_listing = v[vPrin + pCdic] != 0 ? 2 : v[vPrin + pDict] != 0 ? 1 : 0;
    s.output_listing = v[vPrin + pOutc] != 0                                ? 2
                       : v[vPrin + pOutd] != 0 || v[vPrin + pNoou] == 0 ? 1
                                                                            : 0;
    s.in_suffix.ref().assign(v[vInfi] > 0 ? TextView(strings.data(), 4)
                                          : TextView(std::string_view("IN")));
    s.out_suffix.ref().assign(v[vOutf] > 0 ? TextView(strings.data() + 4, 4)
                                           : TextView(std::string_view("OUT")));
    print_options(s);
}

}  // namespace korva::build
