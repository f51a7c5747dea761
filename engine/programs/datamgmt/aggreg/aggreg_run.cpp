// AGGREG: one output case per run of consecutive cases with equal ID variables, holding the ID
// and transferred values, statistics of the aggregated variables and pad fields. This frame
// orders the phases, closes the dataset on every path, deletes the work file and sets the
// return code.
#include <memory>

#include "engine/cases/input_dataset.h"
#include "engine/core/message_numbers.h"
#include "engine/files/logical_units.h"
#include "engine/programs/datamgmt/aggreg/aggreg_state.h"
#include "engine/programs/program_entries.h"

namespace korva {

namespace aggreg {

namespace {

// The phases after the parameters; 0 done, 1 stop, 2 nothing to do.
int32_t run_phases(AggregState& s, Workspace& W) {
    if (AGGPRM(s, W) != 0) return 1;
    const int32_t opened = AGGOPN(s, W);
    if (opened != 0) return opened;
    if (AGGPAS(s, W) != 0 || AGGDIC(s, W) != 0 || AGGDAT(s, W) != 0) return 1;
    return 0;
}

}  // namespace

}  // namespace aggreg

void AGGREG(Workspace& W, int32_t& rc) {
    // The accumulators of 400 variables and the records are kept off the stack.
    auto s = std::make_unique<aggreg::AggregState>();
    UOPEN(aggreg::kWorkUnit, 'W', 'U');
    const int32_t result = aggreg::run_phases(*s, W);
    // Nothing to do (MAXC=0) has closed the dataset already.
    if (result != 2 && s->dataset > 0) {
        if (const int32_t bad = CLSDS(s->dataset, 1, W); bad > 0)
            program::show(program::Printing::Paged, msg::kAggBadDataCases, {bad});
    }
    UCLOSE(aggreg::kWorkUnit, 'D');
    if (result == 1) end_step();
    rc = 0;
}

}  // namespace korva
