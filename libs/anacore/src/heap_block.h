// Bounded copy into a heap block: the copy behind MY_STRCPY_B and the header layouts that write
// into a caller's heap block. Callers that know the block's capacity pass it; the export asks the
// heap for it.
#pragma once

#include <cstddef>

namespace anacore {

// Bytes the heap holds for the block (the block must come from malloc).
size_t heap_block_size(const void* block);

// Copies src to block + off, cutting it so that nothing is written at or beyond capacity, and
// terminates it; nothing is written when off is not below capacity.
void bounded_copy(char* block, size_t capacity, const char* src, size_t off);

}  // namespace anacore
