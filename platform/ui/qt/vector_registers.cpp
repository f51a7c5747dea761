/*
 * Clears the upper register halves on x86 processors with AVX, found out once at run time, and
 * compiles to an empty function elsewhere.
 */
#include "platform/ui/qt/vector_registers.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace korva::ui {

#if defined(__x86_64__) || defined(__i386__)
namespace {

// AVX is enabled for this function alone; call it only after has_wide_registers says yes.
__attribute__((target("avx"))) void zero_upper_halves() { _mm256_zeroupper(); }

bool has_wide_registers() {
    static const bool wide = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx") != 0;
    }();
    return wide;
}

}  // namespace

void clear_upper_vector_halves() {
    if (has_wide_registers()) zero_upper_halves();
}
#else
void clear_upper_vector_halves() {}
#endif

}  // namespace korva::ui
