// Heap block measuring and the bounded copy into a block. The measuring uses the C library's
// report of a block's usable size, the Linux counterpart of the size query the copy was made for.
#include "libs/anacore/src/heap_block.h"

#include <malloc.h>

#include <algorithm>
#include <cstring>

namespace anacore {

size_t heap_block_size(const void* block) { return malloc_usable_size(const_cast<void*>(block)); }

void bounded_copy(char* block, size_t capacity, const char* src, size_t off) {
    if (off >= capacity) return;
    const size_t room = capacity - off - 1;
    const size_t len = std::min(std::strlen(src), room);
    std::memcpy(block + off, src, len);
    block[off + len] = '\0';
}

}  // namespace anacore
