// Packed name arrays and their copies (chcpylst, transf_names, transf_names0), the freeing helpers
// (FREE_MY0, free_MY0, FREE_MYN) and the bounded copies (MY_STRCPY_B, MY_STRCPY_N).
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "anacore/strings.h"
#include "libs/anacore/src/heap_block.h"

namespace {

// Name i of a packed array, at most len characters up to a NUL, into dst with a terminator.
void copy_name(const char* src, int32_t len, int32_t i, char* dst) {
    // A name that fills all len characters has no NUL in src, so strnlen stops at the field's end;
    // dst needs len + 1 bytes.
    const char* name = src + static_cast<size_t>(i) * len;
    const size_t l = strnlen(name, static_cast<size_t>(len));
    std::memcpy(dst, name, l);
    dst[l] = '\0';
}

// Nulling the caller's pointer makes a second call return 1 instead of freeing the block twice.
int32_t free_block(void** p) {
    if (*p == nullptr) return 1;
    std::free(*p);
    *p = nullptr;
    return 0;
}

}  // namespace

extern "C" {

ANACORE_API void ANACORE_CALL chcpylst(int32_t n, int32_t len, const int32_t* flags, char* dst,
                                       const char* src) {
    char* at = dst;
    // Names flagged 1 come first, then those flagged -1, each group in source order; other flags
    // drop the name. Flags {-1, 0, 1} give name 2, then name 0.
    for (const int32_t wanted : {1, -1}) {
        for (int32_t i = 0; i < n; ++i) {
            if (flags[i] != wanted) continue;
            // strncpy pads a short name with NULs, so every slot in dst stays len wide.
            std::strncpy(at, src + static_cast<size_t>(i) * len, static_cast<size_t>(len));
            at += len;
        }
    }
    *at = '\0';
}

ANACORE_API int32_t ANACORE_CALL transf_names(int32_t n, int32_t len, const char* src, char** out) {
    for (int32_t i = 0; i < n; ++i) {
        out[i] = static_cast<char*>(std::calloc(static_cast<size_t>(len) + 1, 1));
        if (out[i] == nullptr) {
            // Failure leaves no block behind: the earlier entries are freed and nulled, and those
            // after i are untouched.
            for (int32_t j = 0; j < i; ++j) free_block(reinterpret_cast<void**>(&out[j]));
            return 1;
        }
        copy_name(src, len, i, out[i]);
    }
    return 0;
}

ANACORE_API void ANACORE_CALL transf_names0(int32_t n, int32_t len, const char* src, char** out) {
    for (int32_t i = 0; i < n; ++i) copy_name(src, len, i, out[i]);
}

ANACORE_API int32_t ANACORE_CALL FREE_MY0(void** p) { return free_block(p); }

ANACORE_API int32_t ANACORE_CALL free_MY0(void** p) { return free_block(p); }

ANACORE_API void ANACORE_CALL FREE_MYN(void** p) { free_block(p); }

ANACORE_API int32_t ANACORE_CALL MY_STRCPY_B(char* block, const char* src, int32_t off) {
    if (block == nullptr || off < 0) return -1;
    // Text cut at the block's end, or an offset beyond it, still returns 0.
    anacore::bounded_copy(block, anacore::heap_block_size(block), src, static_cast<size_t>(off));
    return 0;
}

ANACORE_API int32_t ANACORE_CALL MY_STRCPY_N(char* dst, const char* src, int32_t max) {
    const size_t len = std::strlen(src);
    // max leaves out the terminator, so dst needs max + 1 bytes: "abcd" with max 3 becomes "abc"
    // and a NUL at dst[3].
    if (max >= 0 && len <= static_cast<size_t>(max)) {
        std::memcpy(dst, src, len + 1);
    } else if (max > 0) {
        std::memcpy(dst, src, static_cast<size_t>(max));
        dst[max] = '\0';
    }
    return 0;
}

}  // extern "C"
