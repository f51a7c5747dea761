// RIVOVA: positional scores of cases from their pairwise comparisons over ordinal variables,
// written with transfer variables as an output dataset. This frame orders the phases, closes
// the output and the input dataset on every way out and sets the return code.
#include <memory>

#include "engine/cases/input_dataset.h"
#include "engine/core/message_lines.h"
#include "engine/core/message_numbers.h"
#include "engine/core/print_service.h"
#include "engine/data/output_dataset.h"
#include "engine/programs/program_entries.h"
#include "engine/programs/rivova/rivova_state.h"

namespace korva {

namespace rivova {

void show(int32_t number, std::initializer_list<FormatValue> items) {
    write_message(kResultsUnit, number, items);
}

int32_t fail(int32_t number, std::initializer_list<FormatValue> items) {
    program::show_error(2, number, items);
    return kStepFailed;
}

namespace {

constexpr int32_t kParametersOnly = 2;

void run(RivovaRun& s, Workspace& W) {
    program::open_program(program::Printing::Direct, msg::kPscHeading, msg::kPscBanner);
    PSCPAR(s, W);
    if (PSCPAS(s, W) == kParametersOnly) {
        show(msg::kPscParametersOnly);
        return;
    }
    PSCCMP(s, W);
}

}  // namespace

}  // namespace rivova

void RIVOVA(Workspace& W, int32_t& rc) {
    auto s = std::make_unique<rivova::RivovaRun>();
    program::run_then_close([&] { rivova::run(*s, W); }, [&] {
        if (s->output_open) APCLOS();
        if (s->dataset_open) CLSDS(s->dataset, 1, W);
    });
    rc = 0;
}

}  // namespace korva
