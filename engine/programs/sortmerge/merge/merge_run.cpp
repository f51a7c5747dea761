// MERGE: combines datasets A and B, both sorted on their match variables, case by case into a
// new dataset. This frame reads the filters (labelled A or B, or unlabelled for both) and the
// title, refuses recode statements, orders the phases and sets the return code; the datasets
// are closed on every path.
#include <array>
#include <cstring>
#include <memory>
#include <string>

#include "engine/cases/input_dataset.h"
#include "engine/core/listing_markup.h"
#include "engine/core/message_lines.h"
#include "engine/core/message_numbers.h"
#include "engine/core/print_service.h"
#include "engine/core/run_flags.h"
#include "engine/core/workspace_allocator.h"
#include "engine/data/compiled_filter.h"
#include "engine/data/filter_statements.h"
#include "engine/programs/program_entries.h"
#include "engine/programs/sortmerge/merge/merge_state.h"

namespace korva {

namespace {

using program::Printing;
constexpr int32_t kMaxFilters = 2;

void print_heading() {
    PAGBRK();
    HBEGIN(3);
    CENTRE(format_message(msg::kMrgHeading));
    HEND();
    CENTRE(format_message(msg::kMrgBanner));
    CENTRE(format_message(msg::kMrgMatching));
}

// The labelled filters and the title; false after an error.
bool read_filters(merge::MergeState& m, Workspace& W) {
    FixedText<kMaxFilters> labels;
    std::array<int32_t, kMaxFilters> locations{};
    int32_t status = 0;
    RDMFLT(m.title, kMaxFilters, labels, locations, status, W);
    if (status != 0) return false;
    // The first filter labelled with a side's letter selects that side's cases, and the first
    // filter without a label the cases of a side without one of its own.
    for (const char wanted : {kBlank, 'A', 'B'}) {
        for (int32_t k = kMaxFilters; k >= 1; --k) {
            for (merge::Side& side : m.side) {
                if (labels(k) == wanted && (wanted == kBlank || wanted == side.letter) &&
                    locations[size_t(k - 1)] != 0)
                    side.filter = locations[size_t(k - 1)];
            }
        }
    }
    // Opening a dataset writes its variables' positions into its filter: a filter both sides
    // take is copied for the second.
    if (m.side[0].filter != 0 && m.side[1].filter == m.side[0].filter) {
        int32_t nbytes = kFilterBytes;
        m.side[1].filter = WSGET(nbytes, 1);
        std::memcpy(W.bytes(m.side[1].filter, kFilterBytes), W.bytes(m.side[0].filter, kFilterBytes),
                    kFilterBytes);
    }
    // Another label, or a second filter of a side, would be read and never applied.
    for (int32_t k = 1; k <= kMaxFilters; ++k) {
        const int32_t location = locations[size_t(k - 1)];
        if (location == 0) continue;
        bool used = false;
        for (const merge::Side& side : m.side) used = used || side.filter == location;
        if (!used) {
            const std::string label(1, labels(k));
            program::fail(Printing::Paged, msg::kMrgFilterUnused, {std::string_view(label)});
            return false;
        }
    }
    return true;
}

void run(merge::MergeState& m, Workspace& W) {
    print_heading();
    if (!read_filters(m, W)) end_step();
    program::show(Printing::Paged, msg::kMrgTitle, {m.title.str()});
    INFOUT(m.title);
    // The compiled recode program can serve one dataset only, and its statements could name
    // no variable of the two: labelled filters select the cases instead.
    if (RUNFLG.recode_active != 0) program::fail_step(Printing::Paged, msg::kMrgRecodeRefused);
    merge::MRGPAR(m);
    merge::MRGDIC(m, W);
    program::run_then_close([&] {
        if (m.case_limit == 0) {
            program::show(Printing::Paged, msg::kMrgNothingMatched);
        } else if (!m.error) {
            merge::MRGSEG(m);
            merge::MRGLOP(m, W);
        }
    }, [&] { merge::MRGEND(m, W); });
    if (m.error) end_step();
}

}  // namespace

void MERGE(Workspace& W, int32_t& rc) {
    auto m = std::make_unique<merge::MergeState>();
    run(*m, W);
    rc = 0;
}

}  // namespace korva
