// QUANTILE: N-tiles, Lorenz functions and two-sample comparisons of numeric variables. This
// frame orders the phases, deletes the analysis unit and closes the dataset on every way out,
// and sets the return code.
#include <memory>

#include "engine/cases/input_dataset.h"
#include "engine/core/listing_markup.h"
#include "engine/core/message_lines.h"
#include "engine/core/message_numbers.h"
#include "engine/core/print_service.h"
#include "engine/files/logical_units.h"
#include "engine/programs/program_entries.h"
#include "engine/programs/tabulation/quantile/quantile_state.h"

namespace korva {

namespace quantile {

namespace {

void run(QuantileState& s, Workspace& W) {
    program::open_program(program::Printing::Direct, msg::kQntHeading, msg::kQntBanner);
    QNTPRM(s, W);
    QNTOPN(s, W);
    if (QNTPAS(s, W) == 1) return;
    if (QNTANA(s, W) == 1) end_step();
}

}  // namespace

}  // namespace quantile

void QUANTILE(Workspace& W, int32_t& rc) {
    // The work arrays and tables are large: kept off the stack.
    auto s = std::make_unique<quantile::QuantileState>();
    UOPEN(quantile::kAnalysisUnit, 'W', 'U');
    program::run_then_close([&] { quantile::run(*s, W); }, [&] {
        UCLOSE(quantile::kAnalysisUnit, 'D');
        if (s->dataset_open) CLSDS(s->dataset, 1, W);
    });
    rc = 0;
}

}  // namespace korva
