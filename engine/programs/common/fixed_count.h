// A run-time count (of variables, slots, dependents) turned into a template argument: sums
// written for a fixed count keep their values in registers, and one body serves every count.
// The counts a program compiles for are 1 up to a most it chooses; any other count gets 0, the
// body's form for any number.
#pragma once

#include <cstdint>
#include <type_traits>

namespace korva::program {

// The count as a constant of its type: Fixed<N>::value, or the object itself as a template
// argument.
template <int32_t N>
using Fixed = std::integral_constant<int32_t, N>;

namespace fixed_count_detail {

// The counts tried from N up. Inlined into the caller whole, the tests become one switch on the
// count there, as if written in place, with the bodies made in the order 1, 2, .., Most, 0.
template <int32_t N, int32_t Most, class Body>
[[gnu::always_inline]] inline decltype(auto) from(int32_t count, Body& body) {
    if constexpr (N > Most) {
        return body(Fixed<0>{});
    } else {
        if (count == N) return body(Fixed<N>{});
        return from<N + 1, Most>(count, body);
    }
}

}  // namespace fixed_count_detail

// body(Fixed<count>{}) when count is 1..Most, else body(Fixed<0>{}); body's result is returned.
template <int32_t Most, class Body>
[[gnu::always_inline]] inline decltype(auto) with_fixed_count(int32_t count, Body&& body) {
    static_assert(Most >= 0);
    return fixed_count_detail::from<1, Most>(count, body);
}

}  // namespace korva::program
