// Planned faults of the file systems, counted per kind of call, of every file and of one.
#include "platform/fault_table.h"

namespace korva {

namespace {
std::size_t index_of(FaultCall call) { return static_cast<std::size_t>(call); }
}  // namespace

void FaultTable::plan_nth(Plan& plan, std::int64_t nth, int error) {
    plan.first = plan.count + nth;
    plan.sticky = false;
    plan.error = error;
}

void FaultTable::fail_nth(FaultCall call, std::int64_t nth, int error) {
    std::lock_guard<std::mutex> lock(mutex_);
    plan_nth(plans_[index_of(call)], nth, error);
}

void FaultTable::fail_from(FaultCall call, std::int64_t nth, int error) {
    // Planned and made sticky under one lock: a worker's call never sees the plan half made.
    std::lock_guard<std::mutex> lock(mutex_);
    Plan& plan = plans_[index_of(call)];
    plan_nth(plan, nth, error);
    plan.sticky = true;
}

void FaultTable::fail_nth_of(const std::string& path, FaultCall call, std::int64_t nth,
                             int error) {
    std::lock_guard<std::mutex> lock(mutex_);
    plan_nth(file_plans_[path][index_of(call)], nth, error);
}

void FaultTable::clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    plans_ = {};
    file_plans_.clear();
}

int FaultTable::count(Plan& plan) {
    ++plan.count;
    if (plan.first == 0) return 0;
    if (plan.count == plan.first || (plan.sticky && plan.count > plan.first)) return plan.error;
    return 0;
}

int FaultTable::next(FaultCall call, std::string_view path) {
    std::lock_guard<std::mutex> lock(mutex_);
    const int error = count(plans_[index_of(call)]);
    if (file_plans_.empty() || path.empty()) return error;
    const auto file = file_plans_.find(path);
    if (file == file_plans_.end()) return error;
    const int own = count(file->second[index_of(call)]);
    return error != 0 ? error : own;
}

std::int64_t FaultTable::calls(FaultCall call) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return plans_[index_of(call)].count;
}

}  // namespace korva
