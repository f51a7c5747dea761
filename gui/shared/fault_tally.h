// How many cases (or fields) of a file had one fault, and the first case that had it: the
// reader's passes count them and the warnings name both.
#pragma once

#include <algorithm>
#include <cstddef>

namespace korva::gui {

// Cases that met one fault: how many, and the first.
struct FaultTally {
    int count = 0;
    size_t first = 0;  // from 1
    void Add(size_t c) {
        if (count++ == 0) first = c + 1;
    }
    // The tally of the cases after this one's.
    void Join(const FaultTally& later) {
        if (count == 0) first = later.first;
        count += later.count;
    }
    // The tally of another pass over the same cases.
    void Merge(const FaultTally& other) {
        if (other.count == 0) return;
        first = count == 0 ? other.first : std::min(first, other.first);
        count += other.count;
    }
};

}  // namespace korva::gui
