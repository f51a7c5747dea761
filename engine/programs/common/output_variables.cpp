// Output variable lists and their working attributes.
#include "engine/programs/common/output_variables.h"

#include <vector>

#include "engine/core/print_fields.h"
#include "engine/core/small_sorts.h"
#include "engine/data/dictionary_access.h"

namespace korva::program {

namespace {
// Prepares the variables of an output dataset: puts their list in order, sets the working width,
// decimals and type of each, and checks that a new numbering stays within four digits.
constexpr int32_t kLargestNumber = 9999;
}

bool order_output_list(std::span<int16_t> list, int32_t n, int32_t& twice) {
    std::vector<bool> recode(size_t(n), false);
    std::vector<int16_t> noted;
    for (int32_t k = 0; k < n; ++k) {
        if (list[size_t(k)] < 0) {
            // Signs are taken off before sorting so that recode variables sort by number, then put
            // back: 5, -3 becomes -3, 5. With -3 and 3 together, the first 3 gets the sign, the
            // second is found next to it, and 3 is reported in twice.
            noted.push_back(int16_t(-list[size_t(k)]));
            list[size_t(k)] = int16_t(-list[size_t(k)]);
        }
    }
    SHLSRT(list, n);
    for (const int16_t number : noted) {
        for (int32_t k = 0; k < n; ++k) {
            if (list[size_t(k)] != number || recode[size_t(k)]) continue;
            recode[size_t(k)] = true;
            list[size_t(k)] = int16_t(-number);
            if (k + 1 < n && list[size_t(k + 1)] == number) {
                twice = number;
                return false;
            }
            break;
        }
    }
    return true;
}

void set_output_attributes(int32_t dataset, Workspace& W, int32_t var, char rule, int32_t width,
                           int32_t decimals, int32_t k) {
    if (var > 0 && rule == 'O') {
        const char type = char(VARTYC(dataset, W, k));
        const bool floating = type == 'F';
        // A floating variable gets width 4 and no decimals; other types keep their dictionary
        // values.
        SETATR(dataset, int16_t(floating ? 4 : VARWID(dataset, W, k)),
               int16_t(floating ? 0 : VARDEC(dataset, W, k)), -1, type, k, W);
        return;
    }
    SETATR(dataset, int16_t(width), int16_t(decimals), -1, 'C', k, W);
}

bool output_numbers_fit(int32_t first, int32_t n) {
    if (first == 0) return true;
    // Widened to 64 bits so the sum cannot overflow. From 9990, ten variables end at 9999 and fit;
    // eleven do not.
    return first > 0 && int64_t(first) + n - 1 <= kLargestNumber;
}

}  // namespace korva::program
