// Planned faults of the file systems, counted per kind of call.
#include "platform/fault_table.h"

namespace korva {

namespace {
std::size_t index_of(FaultCall call) { return static_cast<std::size_t>(call); }
}  // namespace

void FaultTable::fail_nth(FaultCall call, std::int64_t nth, int error) {
    Plan& plan = plans_[index_of(call)];
    plan.first = plan.count + nth;
    plan.sticky = false;
    plan.error = error;
}

void FaultTable::fail_from(FaultCall call, std::int64_t nth, int error) {
    fail_nth(call, nth, error);
    plans_[index_of(call)].sticky = true;
}

void FaultTable::clear() { plans_ = {}; }

int FaultTable::next(FaultCall call) {
    Plan& plan = plans_[index_of(call)];
    ++plan.count;
    if (plan.first == 0) return 0;
    if (plan.count == plan.first || (plan.sticky && plan.count > plan.first)) return plan.error;
    return 0;
}

std::int64_t FaultTable::calls(FaultCall call) const { return plans_[index_of(call)].count; }

}  // namespace korva
