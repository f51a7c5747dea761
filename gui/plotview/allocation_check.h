// The allocations of a plot window's set-up go through CheckAllocation, so that a test can make
// them fail as a shortage of memory would, without exhausting it.
#pragma once

#include <cstddef>
#include <vector>

namespace korva::gui {

// Every checked allocation from the nth one on (counted from now, from 1) fails; 0: none fails.
void FailAllocationsFrom(int nth);
// Throws std::bad_alloc when a failure is due.
void CheckAllocation();

template <class T>
void AssignChecked(std::vector<T>& array, std::size_t count, const T& value) {
    CheckAllocation();
    array.assign(count, value);
}

}  // namespace korva::gui
