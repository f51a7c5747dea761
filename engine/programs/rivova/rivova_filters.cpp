// Conditions of a subgroup filter, their overlap check and the subgroup of a value.
#include "engine/programs/rivova/rivova_filters.h"

#include "engine/core/message_numbers.h"

namespace korva::rivova {

namespace {

// Each ordered pair of kinds has its own test, so both orders of two kinds must agree: Range then
// Less and Less then Range both ask whether the range's low end is under the bound.
bool overlap(const Condition& i, const Condition& j) {
    using K = ConditionKind;
    // Equal, Less and Greater are judged by e or g alone; c and b matter only for a Range.
    const float e = i.low, c = i.high, g = j.low, b = j.high;
    switch (i.kind) {
    case K::Equal:
        switch (j.kind) {
        case K::Equal: return e == g;
        case K::Range: return g <= e && e <= b;
        case K::Less: return e < g;
        case K::Greater: return e > g;
        }
        break;
    case K::Range:
        switch (j.kind) {
        case K::Equal: return e <= g && g <= c;
        // Both ends belong to a range: 1-5 and 5-8 overlap since 5 >= 5 and 1 <= 8, while 1-4 and
        // 5-8 fail at 4 >= 5.
        case K::Range: return c >= g && e <= b;
        case K::Less: return e < g;
        case K::Greater: return c > g;
        }
        break;
    // A less-than and a greater-than bound of one value overlap.
    case K::Less:
        switch (j.kind) {
        case K::Equal: return g < e;
        case K::Range: return g < e;
        case K::Less: return true;
        case K::Greater: return e >= g;
        }
        break;
    case K::Greater:
        switch (j.kind) {
        case K::Equal: return g > e;
        case K::Range: return e < b;
        case K::Less: return e <= g;
        case K::Greater: return true;
        }
        break;
    }
    return true;
}

bool meets(const Condition& c, float v) {
    switch (c.kind) {
    case ConditionKind::Equal: return v == c.low;
    case ConditionKind::Range: return c.low <= v && v <= c.high;
    case ConditionKind::Less: return v < c.low;
    case ConditionKind::Greater: return v > c.low;
    }
    return false;
}

}  // namespace

// Reads the first term only; a filter without terms gives an empty list.
std::vector<Condition> filter_conditions(const FltcomRecord& filter) {
    std::vector<Condition> out;
    const int items = filter.term_count() >= 1 ? filter.item_count(1) : 0;
    for (int i = 1; i <= items && i <= kFilterItems; ++i) {
        Condition c;
        // Both ends start at the item's value, so a range low item that comes last becomes a range
        // of one value.
        c.low = c.high = filter.value(i);
        switch (filter.kind(i)) {
        case '1':
            c.kind = ConditionKind::Range;
            // The extra step consumes the high item, whose own kind is not looked at.
            if (i < items) c.high = filter.value(++i);
            break;
        case '2': c.kind = ConditionKind::Less; break;
        case '3': c.kind = ConditionKind::Greater; break;
        default: c.kind = ConditionKind::Equal; break;
        }
        out.push_back(c);
    }
    return out;
}

// The first failed check decides the message. More than one term has to be refused here because
// filter_conditions would ignore the others.
int32_t check_subgroup_filter(const FltcomRecord& filter) {
    if (filter.type() != 'I') return msg::kPscFilterNotInclude;
    if (filter.term_count() != 1) return msg::kPscFilterTerms;
    const std::vector<Condition> conditions = filter_conditions(filter);
    for (size_t i = 0; i < conditions.size(); ++i)
        for (size_t j = i + 1; j < conditions.size(); ++j)
            if (overlap(conditions[i], conditions[j])) return msg::kPscFilterOverlap;
    return 0;
}

// Numbers count conditions, not filter items. Once the overlap check has passed, at most one
// condition fits a value, so the search can stop at the first.
int32_t subgroup_of(const std::vector<Condition>& conditions, float value) {
    for (size_t k = 0; k < conditions.size(); ++k)
        if (meets(conditions[k], value)) return int32_t(k + 1);
    return 0;
}

}  // namespace korva::rivova
