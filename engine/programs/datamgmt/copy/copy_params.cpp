// COPY's keyword table, the reading of its parameter statement and the echo of its options.
#include "engine/core/message_numbers.h"
#include "engine/programs/datamgmt/copy/copy_options.h"
#include "engine/programs/common/common_keywords.h"
#include "engine/programs/common/keyword_table_builder.h"

namespace korva::copy {

namespace {

using program::Printing;

// The order of the entries fixes the indexes read_copy_options uses: LIST, COPI and MAXR fill
// values 0 to 2, the four PRIN words 4 to 7, and INDD's given flag is value 8.
constexpr auto kTable = program::keyword_table(
    program::integer_keyword("LIST", 1, 0),
    program::integer_keyword("COPI", 1, 0),
    program::integer_keyword("MAXR", 1, -9999),
    program::output_buffer_keyword(),
    program::word_set_keyword("PRIN", {"SING", "DOUB", "HEAD", "SEQN"}),
    program::text_keyword("INDD", 8));
constexpr int kEntries = 6;
// One word for each of the five other entries and four for PRIN, one per choice; a change to the
// table must change this too.
constexpr int kValueWords = 9;
constexpr int kNameWidth = 8;
// A numbered unit's name keeps only its FTnn part.
constexpr int kUnitNameWidth = 4;

// Spacing, ruler and sequence numbers are shown only when a listing is asked for. A record limit
// of 0 prints neither of the last two messages.
void echo(const CopyOptions& o) {
    program::show(Printing::Paged, msg::kCopyOptions);
    if (o.input_given) program::show(Printing::Paged, msg::kCopyInputName, {o.input.str()});
    if (o.copy > 0) program::show(Printing::Paged, msg::kCopyCopying, {o.copy});
    if (o.list > 0) {
        program::show(Printing::Paged, msg::kCopyListing, {o.list});
        if (o.ruler) program::show(Printing::Paged, msg::kCopyRuler);
        program::show(Printing::Paged,
                      o.double_spacing ? msg::kCopyDoubleSpacing : msg::kCopySingleSpacing);
        if (o.sequence_numbers) program::show(Printing::Paged, msg::kCopySequenceNumbers);
    }
    if (o.max_records > 0) program::show(Printing::Paged, msg::kCopyAtMost, {o.max_records});
    if (o.max_records < 0) program::show(Printing::Paged, msg::kCopyAllRecords);
}

}  // namespace

void read_copy_options(CopyOptions& o) {
    std::array<int32_t, kEntries> slots{};
    std::array<int32_t, kValueWords> values{};
    std::array<char, kNameWidth> strings{};
    const int32_t result = program::read_parameters(kTable.words(), slots, values, strings);
    if (result == 1) end_step();
    if (result == 2) program::fail_step(Printing::Paged, msg::kCopyNoParameters);

    o.list = values[0];
    o.copy = values[1];
    o.max_records = values[2];
    // Value 4, SING, is not read: single spacing is simply the absence of DOUB, and DOUB wins when
    // both are given.
    o.double_spacing = values[5] != 0;
    o.ruler = values[6] != 0;
    o.sequence_numbers = values[7] != 0;
    o.input_given = values[8] != 0;
    o.input.ref().assign(o.input_given ? TextView(strings.data(), kNameWidth)
                                       : TextView(std::string_view("DATAIN")));
    // Blanks columns 5 to 8, so FT05F001 becomes FT05. This comes before the echo, which therefore
    // shows the name that will be opened.
    if (o.input(1) == 'F' && o.input(2) == 'T') {
        o.input.ref().sub(kUnitNameWidth + 1, kNameWidth - kUnitNameWidth).fill(kBlank);
    }
    echo(o);

    // Both checks follow the echo, so the listing shows the options that ended the step. Zero or
    // negative counts as not asked, and above 1 is refused: LIST=2 with COPI=0 passes here and
    // fails on the next check.
    if (o.list <= 0 && o.copy <= 0) program::fail_step(Printing::Paged, msg::kCopyNothingAsked);
    if (o.list > 1 || o.copy > 1) program::fail_step(Printing::Paged, msg::kCopyBadChoice);
}

}  // namespace korva::copy
