// Fresh memory supplied on several threads; see fresh_memory.h.
#include "gui/shared/fresh_memory.h"

#include <vector>

#include "gui/shared/case_ranges.h"

namespace korva::gui {

namespace {
// Parts are counted in large pages; a thread is given at least this many of them.
constexpr size_t kPartUnit = size_t{2} << 20;
constexpr size_t kUnitsPerThread = 4;
}  // namespace

void SupplyOnThreads(void* data, size_t bytes) {
    const size_t units = bytes / kPartUnit;
    if (units < kUnitsPerThread) return;
    char* const base = static_cast<char*>(data);
    const std::vector<size_t> begins = SplitCases(units, CaseThreads(), kUnitsPerThread);
    RunRanges(begins, [&](size_t r, size_t begin, size_t end) {
        // The last part takes the bytes past the last whole unit.
        const size_t last = r + 2 == begins.size() ? bytes : end * kPartUnit;
        supply_pages(base + begin * kPartUnit, last - begin * kPartUnit);
    });
}

}  // namespace korva::gui
