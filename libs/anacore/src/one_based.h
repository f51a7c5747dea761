// A row-major matrix seen with positions from 1, as the published eigen and inverse procedures
// are written: (i, k) is row i, column k.
#pragma once

#include <cstdint>

namespace anacore {

template <class T>
class OneBased {
public:
    OneBased(T* a, int32_t cols) : a_(a), cols_(cols) {}
    T& operator()(int32_t i, int32_t k) const { return a_[(i - 1) * cols_ + (k - 1)]; }

private:
    T* a_;
    int32_t cols_;
};

}  // namespace anacore
