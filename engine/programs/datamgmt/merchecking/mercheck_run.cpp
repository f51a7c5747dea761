// MERCHECK: checks and repairs the record structure of a raw data file whose cases hold one
// record of each of several types. The set-up and the checking pass each end the step early.
#include <memory>

#include "engine/programs/datamgmt/merchecking/mercheck_state.h"
#include "engine/programs/program_entries.h"

namespace korva {

void MERCHECK(int32_t& rc) {
    // The slots and the type table are a few dozen kilobytes: kept off the stack.
    auto s = std::make_unique<mercheck::MercheckState>();
    rc = 0;
    if (mercheck::set_up(*s) == -1) return;
    mercheck::check_records(*s);
}

}  // namespace korva
