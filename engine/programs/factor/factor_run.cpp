// FACTOR: correspondence analysis and principal-component style analyses of the cases of a
// dataset. This frame (FACTOR) prints the heading, reads the title, filter and parameters,
// checks the variable list, runs the asked analyses in their fixed order on one data pass,
// closes the dataset on every path after it was opened and sets the return code.
#include <algorithm>
#include <memory>

#include "engine/cases/input_dataset.h"
#include "engine/core/listing_markup.h"
#include "engine/core/message_lines.h"
#include "engine/core/message_numbers.h"
#include "engine/core/print_service.h"
#include "engine/data/filter_statements.h"
#include "engine/programs/common/program_frame.h"
#include "engine/programs/factor/factor_state.h"
#include "engine/programs/program_entries.h"

namespace korva {

namespace {

using namespace factor;

constexpr int32_t kTitleMessages[] = {msg::kFacTitleCorrespondence, msg::kFacTitleMoments,
                                      msg::kFacTitleNormalised, msg::kFacTitleCovariances,
                                      msg::kFacTitleCorrelations};

std::string sixteen(std::string text) {
    text.resize(kTitleChars, ' ');
    return text;
}

// The weight may be neither the identifier nor analysed; the identifier is not analysed; no
// analysed variable occurs twice. Result 1 after the first error found.
int32_t check_variable_list(const FactorRun& s) {
    const int32_t id = s.vl[0];
    const int32_t first = s.ntran + 1;
    const int32_t last = s.ntran + s.nv;
    if (s.weight != 0 && s.weight == id)
        return program::fail_phase(program::Printing::Layout, msg::kFacWeightInList);
    for (int32_t i = first; i <= last; ++i) {
        const int32_t v = s.vl[size_t(i)];
        if (s.weight != 0 && v == s.weight)
            return program::fail_phase(program::Printing::Layout, msg::kFacWeightInList);
        if (v == id) return program::fail_phase(program::Printing::Layout, msg::kFacIdInList);
    }
    for (int32_t i = first; i <= last; ++i)
        for (int32_t j = i + 1; j <= last; ++j)
            if (s.vl[size_t(i)] == s.vl[size_t(j)])
                return program::fail_phase(program::Printing::Layout, msg::kFacDuplicate,
                                           {s.vl[size_t(i)]});
    return 0;
}

// One analysis after its matrix: decomposition, coordinates, tables, plots and rotation.
int32_t analyse(FactorRun& s, Workspace& W) {
    if (FAEIGN(s) != 0) return 1;
    if (FASCOR(s, W) != 0) return 1;
    if (s.ofcode > 0 || s.vfcode > 0) {
        open_section(4, msg::kFacTablesSection);
        s.table_lines = 0;
        if (s.ofcode > 0) FATABL(s, 1);
        if (s.vfcode > 0) FATABL(s, 2);
    }
    if (s.plotn > 0) {
        open_section(4, msg::kFacPlotsSection);
        if (FAPLOT(s) != 0) s.plots_left_out = true;
    }
    if (s.nrotf > 1 && s.kind != kCrsp) {
        open_section(4, msg::kFacRotationSection);
        FAROTA(s);
    }
    program::show(program::Printing::Layout, msg::kFacAnalysisEnd,
                  {std::string_view(s.analysis_title)});
    return 0;
}

int32_t run_analyses(FactorRun& s, Workspace& W) {
    for (int32_t k = 1; k <= kAnalysisKinds; ++k) {
        if (!s.analyses[size_t(k)]) continue;
        ++s.analysis_count;
        // Output datasets hold the first analysis only.
        if (s.analysis_count > 1) s.writ = kNoOutput;
        s.kind = k;
        s.analysis_title = s.titles[size_t(k)];
        if (FACOMP(s, W) != 0) return 1;
        if (s.case_limit == 0) {
            program::show(program::Printing::Layout, msg::kFacNoCases);
            return 0;
        }
        // The correspondence analysis drops its trivial first factor; a later analysis does not.
        if (k == kCrsp) ++s.skip;
        if (s.analyses[kCrsp] && s.analysis_count == 2) --s.skip;
        s.skip = std::max(s.skip, 0);
        s.nfac = std::min(s.nfac, s.npv - s.skip);
        if (analyse(s, W) != 0) return 1;
    }
    return 0;
}

}  // namespace

void FACTOR(Workspace& W, int32_t& rc) {
    rc = 0;
    auto s = std::make_unique<FactorRun>();
    for (int32_t k = 1; k <= kAnalysisKinds; ++k)
        s->titles[size_t(k)] = sixteen(message_text(kTitleMessages[k - 1]));
    PAGBRK();
    HBEGIN(3);
    program::show(program::Printing::Layout, msg::kFacHeading);
    HEND();
    program::show(program::Printing::Layout, msg::kFacBanner);
    int32_t status = 0;
    RDFILT(s->title, W, s->filter, status);
    if ((status & 1) != 0) end_step();
    program::show(program::Printing::Layout, msg::kFacTitle, {s->title.str()});
    if (FAPARM(*s) != 0 || check_variable_list(*s) != 0) end_step();
    const int32_t failed = run_analyses(*s, W);
    if (s->dataset_open) CLSDS(s->dataset, 1, W);
    if (failed != 0 || s->plots_left_out) end_step();
}

}  // namespace korva
