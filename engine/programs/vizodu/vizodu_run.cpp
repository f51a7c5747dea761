// VIZODU: segmentation of a sample into groups, two at a time, by the codes of predictors. The
// frame checks the work units, runs the parameters, the data pass and the tree growing with the
// space checks between them, and removes every work file on every way out.
#include <memory>

#include "engine/cases/input_dataset.h"
#include "engine/core/listing_markup.h"
#include "engine/core/message_lines.h"
#include "engine/core/message_numbers.h"
#include "engine/core/print_service.h"
#include "engine/files/logical_units.h"
#include "engine/programs/common/program_frame.h"
#include "engine/programs/program_entries.h"
#include "engine/programs/vizodu/vizodu_state.h"
#include "engine/programs/vizodu/vizodu_work_files.h"

namespace korva {

namespace {

using namespace vizodu;

constexpr std::string_view kPrefixSpaceDataPass = "0***E* SRC126 --- ";
constexpr std::string_view kPrefixSpaceTree = "0***E* SRC127 --- ";
constexpr std::string_view kPrefixSpaceLabels = "0***E* SRC128 --- ";
constexpr std::string_view kPrefixSpaceOutput = "0***E* SRC129 --- ";
constexpr std::string_view kTraceHeadingLead = "1            ";
constexpr int kHeadingSpan = 130;

// Removes what a run leaves: the dataset, the split file, the ISR files and the case vectors.
void clean_up(Run& s, Workspace& W) {
    if (s.dataset_open) CLSDS(s.dataset, 1, W);
    s.dataset_open = false;
    remove_isr_files();
    UCLOSE(kSplitUnit, 'D');
    UOPEN(kCaseVectorUnit, 'W', 'U');
    UCLOSE(kCaseVectorUnit, 'D');
}

void open_trace() {
    program::open_section(msg::kVizTraceSection);
    HBEGIN(2);
    PRTLIN(std::string(kTraceHeadingLead) + message_text(msg::kVizTraceHeading));
    HEND();
}

// Steps 3 to 10, to the end of the tree growing: 0 grown, 1 failed, 2 nothing to grow (MAXC=0).
int32_t grow(Run& s, Workspace& W) {
    const int32_t parameters = SRCPAR(s, W);
    if (parameters != 0) return parameters;
    UCLOSE(kSplitUnit, 'K');
    UOPEN(kSplitUnit, 'R', 'U');
    const WorkLayout layout = work_layout(s);
    if (!data_pass_fits(layout)) return fail_prefixed(kPrefixSpaceDataPass, msg::kVizSpaceDataPass);
    if (SRCDAT(s, W) != 0) return 1;
    if (!tree_fits(layout)) return fail_prefixed(kPrefixSpaceTree, msg::kVizSpaceTree);
    if (s.trace > 0) open_trace();
    if (SRCTRE(s) != 0) return 1;
    // Cannot fail once the tree's tables fit; kept with the others.
    if (!labels_fit(layout, s)) return fail_prefixed(kPrefixSpaceLabels, msg::kVizSpaceLabels);
    return 0;
}

void open_tree_listing() {
    program::open_section(msg::kVizTreeSection);
    const std::string heading = message_text(msg::kVizTreeHeading);
    const int length = TextView(heading).trimmed_size();
    HBEGIN(2);
    PRTLIN("1" + std::string(size_t(std::max(1, (kHeadingSpan - length) / 2)), ' ') +
           heading.substr(0, size_t(length)));
    HEND();
    SPACE(1);
}

// Steps 11 to 14: the summary, the group tables, the tree and the output dataset.
int32_t report(Run& s, Workspace& W, const WorkLayout& layout) {
    program::open_section(msg::kVizSummarySection);
    if (SRCSUM(s, W) != 0) return 1;
    if (s.tables != 0) {
        program::open_section(msg::kVizGroupTablesSection);
        HBEGIN(2);
        PRTLIN(std::string(kTraceHeadingLead) + message_text(msg::kVizGroupTablesHeading));
        HEND();
        if (SRCGTB(s) != 0) return 1;
    }
    if (s.tree != 0) {
        open_tree_listing();
        SRCDGM(s);
    }
    if (s.nout > 0) {
        if (!output_fits(layout, s)) return fail_prefixed(kPrefixSpaceOutput, msg::kVizSpaceOutput);
        if (SRCOUT(s, W) != 0) return 1;
    }
    return 0;
}

}  // namespace

void VIZODU(Workspace& W, int32_t& rc) {
    program::open_centred_program(msg::kVizHeading, msg::kVizBanner, msg::kVizPurpose);
    // Work units are opened by number and deleted at the end: a unit whose file a symbolic name
    // took would lose that file.
    if (const int32_t unit = unusable_work_unit(); unit != 0)
        program::fail_step(program::Printing::Paged, msg::kVizWorkUnitNotOwn, {unit, unit});
    rc = 0;
    auto s = std::make_unique<Run>();
    UOPEN(kSplitUnit, 'W', 'U');
    int32_t result = grow(*s, W);
    if (result == 0) result = report(*s, W, work_layout(*s));
    if (result == 2) {
        UCLOSE(kSplitUnit, 'D');
        return;
    }
    clean_up(*s, W);
    if (result != 0) end_step();
}

}  // namespace korva
