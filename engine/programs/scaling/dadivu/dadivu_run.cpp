// DADIVU: non-metric multidimensional scaling of a similarity or dissimilarity matrix by
// Kruskal's stress. The frame runs the statements and input, the selection and the scaling,
// stopping at the first that fails, and closes the run's units on every path.
#include <memory>

#include "engine/programs/common/program_frame.h"
#include "engine/programs/program_entries.h"
#include "engine/programs/scaling/dadivu/dadivu_state.h"

namespace korva {

void DADIVU(int32_t& rc) {
    using namespace dadivu;
    // A configuration file left open by an earlier step is kept as it was; this run writes anew.
    close_kept(kConfigurationOutputUnit);
    auto run = std::make_unique<ScalingRun>();
    const bool failed = MDPARM(*run) != 0 || MDSELV(*run) != 0 || MDITER(*run) != 0;
    if (run->start_unit_opened) close_kept(kStartFileUnit);
    for (const int32_t unit :
         {kConfigurationOutputUnit, kWeightFileUnit, kDataFileUnit, kMatrixUnit})
        close_kept(unit);
    if (failed) end_step();
    rc = 0;
}

}  // namespace korva
