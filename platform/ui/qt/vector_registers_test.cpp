#include "platform/ui/qt/vector_registers.h"

#include <gtest/gtest.h>

#if defined(__x86_64__)
#include <cpuid.h>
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

// A 256-bit write, as a library's wide code leaves it, and the state read back in the same
// statement: a compiler ends a function it builds for wide registers by clearing them, so the
// write and the read must be one piece of code it cannot end or split.
bool WriteWideRegisterLeavesUpperHalvesInUse() {
    unsigned lo = 0, hi = 0;
    asm volatile("vpcmpeqd %%ymm3, %%ymm3, %%ymm3\n\txgetbv"
                 : "=a"(lo), "=d"(hi)
                 : "c"(1)
                 : "xmm3");
    return (lo & 4) != 0;
}

TEST(ClearUpperVectorHalves, LeavesTheWideRegistersOutOfUse) {
    if (!TellsStatesInUse()) GTEST_SKIP() << "the processor does not tell which register states are in use";
    // A hypervisor may report the state as never in use: then nothing here can be seen.
    if (!WriteWideRegisterLeavesUpperHalvesInUse()) GTEST_SKIP() << "the processor does not report a wide write";
    korva::ui::clear_upper_vector_halves();
    EXPECT_FALSE(UpperHalvesInUse());
}
#else
TEST(ClearUpperVectorHalves, DoesNothingWithoutWideRegisters) { korva::ui::clear_upper_vector_halves(); }
#endif

}  // namespace
