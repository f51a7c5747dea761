// Headings of the setup listing: the framed job heading RUNHDR and the heading of each step
// (its two section lines and the dated banner line in a heading block).
#include <string>

#include "engine/core/job_state.h"
#include "engine/core/listing_markup.h"
#include "engine/core/message_lines.h"
#include "engine/core/print_service.h"
#include "engine/core/text_edit.h"
#include "engine/files/formatted_io.h"
#include "engine/jobs/setup_interpreter.h"
#include "engine/jobs/setup_listing.h"

namespace korva {

using namespace std::string_view_literals;

namespace {

// Builds the heading lines from catalogue messages and sends them through the copying printers, so
// the copy unit can replay them. RUNHDR composes its frame in the shared PRTBUF and relies on
// frame_line leaving its text there. step_heading writes two section lines and then the banner
// between markup lines, and keeps the first section's tag in SETCOM, where the $RUN information
// line picks it up.
enum : int32_t {
    kMsgStepSection = 17,
    kMsgSetupSection = 18,
    kMsgStepHeading = 19,
    kMsgFrameTop = 35,
    kMsgFrameSide = 36,
    kMsgFrameBanner = 37,
    kMsgFrameSubtitle = 39,
    kMsgFrameBottom = 40,
};

// The framed heading: 74 columns, its texts in columns 5-74.
constexpr int kFrameFirst = 5;
constexpr int kFrameLast = 74;
// Both end columns count: 74 - 5 + 1 = 70.
constexpr int kFrameWidth = kFrameLast - kFrameFirst + 1;
constexpr int kSectionWidth = 132;
constexpr int kMarkupWidth = 120;

std::span<char> frame_columns() {
    // Columns count from 1 but data() from 0, so column 5 is data() + 4.
    return std::span<char>(PRTBUF.data() + kFrameFirst - 1, kFrameWidth);
}

void frame_line(int32_t number) {
    // The text goes only into columns 5 to 74; without the fill, columns 1 to 4 would print
    // whatever PRTBUF held before.
    PRTBUF.ref().fill(' ');
    write_text(frame_columns(), message_format(number), {});
    setup::print_copied(PRTBUF.view().sub(1, kFrameLast));
}

// A message formatted into the frame, centred and put between two frame characters.
void centred_frame_line(int32_t number, std::initializer_list<FormatValue> items, char frame) {
    FixedText<kFrameWidth> text;
    write_text(std::span<char>(text.data(), kFrameWidth), message_format(number), items);
    const int n = text.view().trimmed_size();
    PRTBUF.ref().fill(' ');
    CENTXT(PRTBUF, kFrameFirst, kFrameWidth, text, n);
    // Set after centring, so that the frame stays closed even when a text fills all 70 columns.
    PRTBUF.set(kFrameFirst, frame);
    PRTBUF.set(kFrameLast, frame);
    setup::print_copied(PRTBUF.view().sub(1, kFrameLast));
}

void section_copied(int32_t level, int32_t number, int32_t& tag) {
    int32_t parent = 0;
    TAGNEW(level, tag, parent);
    FixedText<kSectionWidth> line;
    int32_t length = 0;
    SECLIN(tag, level, parent, message_text(number), 0, 0, line, length);
    setup::record_copied(line.view().sub(1, length));
}

}  // namespace

void RUNHDR() {
    frame_line(kMsgFrameTop);
    frame_line(kMsgFrameSide);
    // Column 5 of the side line is still in PRTBUF here; it must be read before the next call
    // blanks the buffer.
    const char frame = PRTBUF(kFrameFirst);
    centred_frame_line(kMsgFrameBanner, {FormatValue(SETCOM.banner.str())}, frame);
    centred_frame_line(kMsgFrameSubtitle, {}, frame);
    PRTBUF.ref().fill(' ');
    PRTBUF.set(kFrameFirst, frame);
    PRTBUF.set(kFrameLast, frame);
    setup::print_copied(PRTBUF.view().sub(1, kFrameLast));
    frame_line(kMsgFrameBottom);
    SPACE(1);
    // SPACE does not go through print_copied, so the copy needs its own blank line.
    setup::copy_line(" "sv);
}

namespace setup {

void step_heading(bool first_call, int16_t hour, int16_t minute, int16_t second) {
    if (!first_call) PAGBRK();
    int32_t tag = 0;
    section_copied(2, kMsgStepSection, tag);
    TAGLEV(3);
    // Saved before the next section line, which reuses tag for its own number.
    SETCOM.setup_tag = tag;
    section_copied(3, kMsgSetupSection, tag);
    FixedText<kMarkupWidth> markup;
    HBGLIN(3, markup);
    record_copied(markup.view().sub(1, markup.view().trimmed_size()));
    const TextView banner = SETCOM.banner.view();
    write_text(std::span<char>(PRTBUF.data(), PRTBUF.size()), message_format(kMsgStepHeading),
               {FormatValue(banner.sub(1, banner.trimmed_size()).str()), SETCOM.day, SETCOM.month,
                SETCOM.year, hour, minute, second, FormatValue(std::string_view("\n\0", 2))});
    print_copied(PRTBUF);
    HENLIN(markup);
    record_copied(markup.view().sub(1, markup.view().trimmed_size()));
}

}  // namespace setup

}  // namespace korva
