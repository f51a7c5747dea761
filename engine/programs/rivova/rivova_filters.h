// The local filters of RIVOVA as subgroup definitions: the conditions of a one-variable INCLUDE
// filter, the check that no two of them overlap (check_subgroup_filter), and the subgroup
// of a value (subgroup_of). Pure over the compiled filter; the caller reports the message.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/data/compiled_filter.h"

namespace korva::rivova {

enum class ConditionKind { Equal, Range, Less, Greater };

struct Condition {
    ConditionKind kind = ConditionKind::Equal;
    float low = 0;   // the value, or the range's low end
    float high = 0;  // the range's high end; the value for other kinds
};

// The filter's items as conditions in their order: a range low item takes the next item as
// its high end.
std::vector<Condition> filter_conditions(const FltcomRecord& filter);

// 0 when the filter defines subgroups; else the message that rejects it: not an
// INCLUDE, not one term, or two overlapping conditions.
int32_t check_subgroup_filter(const FltcomRecord& filter);

// The number (from 1) of the first condition that value meets, 0 when none.
int32_t subgroup_of(const std::vector<Condition>& conditions, float value);

}  // namespace korva::rivova
