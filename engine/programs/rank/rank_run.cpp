// RANK: collective rankings and classes of alternatives from choice codes or ranks. This frame
// orders the phases, releases the dataset on every way out and sets the return code; the
// ranked cases are held in memory and end with the run.
#include <memory>

#include "engine/cases/input_dataset.h"
#include "engine/core/message_numbers.h"
#include "engine/programs/program_entries.h"
#include "engine/programs/rank/rank_state.h"

namespace korva {

namespace rank {

namespace {

void run(RankRun& s, Workspace& W) {
    program::open_program(program::Printing::Direct, msg::kRnkHeading, msg::kRnkBanner);
    RNKPAR(s, W);
    RNKDAT(s, W);
}

}  // namespace

}  // namespace rank

void RANK(Workspace& W, int32_t& rc) {
    auto s = std::make_unique<rank::RankRun>();
    program::run_then_close([&] { rank::run(*s, W); }, [&] {
        if (s->dataset_open) CLSDS(s->dataset, 1, W);
    });
    rc = 0;
}

}  // namespace korva
