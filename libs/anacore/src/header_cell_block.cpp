// Header cells written into an existing heap block at an offset (nmform_b): each cell holds the
// name, centred, and its number 1, 2, ... right after it. Every write is bounded by the block's
// size, asked of the heap once.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "anacore/columns.h"
#include "libs/anacore/src/heap_block.h"

ANACORE_API int32_t ANACORE_CALL nmform_b(int32_t count, int32_t w, const char* name, char* buf,
                                          int32_t offset) {
    if (buf == nullptr || offset < 0 || count < 0 || w < 0) return offset;
    const size_t capacity = anacore::heap_block_size(buf);
    const size_t line_end = static_cast<size_t>(offset) + static_cast<size_t>(count) * w;
    const size_t blank_end = std::min(line_end, capacity);
    if (blank_end > static_cast<size_t>(offset)) std::memset(buf + offset, ' ', blank_end - offset);
    const size_t len = std::strlen(name);
    const int32_t room = w - static_cast<int32_t>(len) - 3;
    const size_t centre = room / 2 > 0 ? static_cast<size_t>(room / 2) : 0;
    char number[16];
    for (int32_t i = 1; i <= count; ++i) {
        const size_t at = static_cast<size_t>(offset) + static_cast<size_t>(i - 1) * w + centre;
        std::snprintf(number, sizeof number, "%d", i);
        anacore::bounded_copy(buf, capacity, name, at);
        anacore::bounded_copy(buf, capacity, number, at + len);
        // The copy ends with a terminator; inside the line the cell goes on with its blank.
        const size_t after = at + len + std::strlen(number);
        if (after < blank_end) buf[after] = ' ';
    }
    anacore::bounded_copy(buf, capacity, "", line_end);
    return offset;
}
