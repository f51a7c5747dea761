/*
 * Counts checked allocations in two globals and throws std::bad_alloc from the chosen count on,
 * until set again.
 */
#include "gui/plotview/allocation_check.h"

#include <new>

namespace korva::gui {
namespace {

int g_checked = 0;
int g_failFrom = 0;

}  // namespace

void FailAllocationsFrom(int nth) {
    g_checked = 0;
    g_failFrom = nth;
}

void CheckAllocation() {
    ++g_checked;
    if (g_failFrom > 0 && g_checked >= g_failFrom) throw std::bad_alloc();
}

}  // namespace korva::gui
