#include "platform/ui/qt/vector_registers.h"

#include <gtest/gtest.h>

#if defined(__x86_64__)
#include <cpuid.h>
#include <immintrin.h>
#endif

namespace {

#if defined(__x86_64__)
// Whether the processor tells which register states are in use (XGETBV with ECX = 1).
bool TellsStatesInUse() {
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (!__builtin_cpu_supports("avx") || !__get_cpuid_count(0xd, 1, &a, &b, &c, &d)) return false;
    return (a & 4) != 0;
}

// Bit 2: the upper halves of the 256-bit registers are in use.
bool UpperHalvesInUse() {
    unsigned lo = 0, hi = 0;
    asm volatile("xgetbv" : "=a"(lo), "=d"(hi) : "c"(1));
    return (lo & 4) != 0;
}

// A 256-bit write, as a library's wide code leaves it: no clearing after it.
__attribute__((target("avx"))) void WriteWideRegister() { asm volatile("vpcmpeqd %%ymm3, %%ymm3, %%ymm3" ::: "xmm3"); }

TEST(ClearUpperVectorHalves, LeavesTheWideRegistersOutOfUse) {
    if (!TellsStatesInUse()) GTEST_SKIP() << "the processor does not tell which register states are in use";
    WriteWideRegister();
    ASSERT_TRUE(UpperHalvesInUse());
    korva::ui::clear_upper_vector_halves();
    EXPECT_FALSE(UpperHalvesInUse());
}
#else
TEST(ClearUpperVectorHalves, DoesNothingWithoutWideRegisters) { korva::ui::clear_upper_vector_halves(); }
#endif

}  // namespace
