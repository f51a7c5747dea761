/* Strings, name cells and file names: packed name arrays (n names of len bytes, no terminator
   between them) and their separate copies, the freeing helpers and bounded copies, header lines
   of equal-width cells holding a name and a number, and extension and display forms of paths. */
#ifndef ANACORE_STRINGS_H
#define ANACORE_STRINGS_H

#include "anacore/api.h"

ANACORE_BEGIN_DECLS

/* dst = the names src[i] with flags[i] == 1, then those with flags[i] == -1, each len bytes
   (copied up to a NUL and padded with NULs), then one NUL. */
ANACORE_API void ANACORE_CALL chcpylst(int32_t n, int32_t len, const int32_t* flags, char* dst,
                                       const char* src);
/* out[i] (OUT) = a new zeroed block of len + 1 bytes holding name i, to be released with
   FREE_MY0. Returns 0, or 1 when a block cannot be allocated (no block left behind). */
ANACORE_API int32_t ANACORE_CALL transf_names(int32_t n, int32_t len, const char* src, char** out);
/* The same copies into the caller's buffers out[i] of at least len + 1 bytes. */
ANACORE_API void ANACORE_CALL transf_names0(int32_t n, int32_t len, const char* src, char** out);
/* Frees the library block *p and sets *p = null: 0; 1 when *p is already null. */
ANACORE_API int32_t ANACORE_CALL FREE_MY0(void** p);
ANACORE_API int32_t ANACORE_CALL free_MY0(void** p);
ANACORE_API void ANACORE_CALL FREE_MYN(void** p);
/* Copies src to block + off, cut at the end of the heap block and terminated: 0; -1 when block
   is null or off negative. block must come from the heap. */
ANACORE_API int32_t ANACORE_CALL MY_STRCPY_B(char* block, const char* src, int32_t off);
/* src copied whole when it has at most max characters, else its first max characters and a NUL
   at dst[max] (nothing written for max <= 0). Returns 0. */
ANACORE_API int32_t ANACORE_CALL MY_STRCPY_N(char* dst, const char* src, int32_t max);

/* Header lines: buf receives count cells of w characters and a terminator; each cell holds the
   name and a decimal number after it, surrounded by blanks, cut at the cell's end. The w of
   nmformmm and nmform is a 16-bit value in a 32-bit argument. */
/* Cell i: name at max(0, (w - L)/2 - 3), then first + i. */
ANACORE_API void ANACORE_CALL nmformmm(int32_t count, int32_t first, int32_t w, const char* name,
                                       char* buf);
/* Cell i: as nmformmm with the number values[i]. */
ANACORE_API void ANACORE_CALL nmformls(int32_t count, const int32_t* values, int32_t w,
                                       const char* name, char* buf);
/* Cell i: name at max(0, (w - L - 3)/2), then i + 1. */
ANACORE_API void ANACORE_CALL nmform(int32_t count, int32_t w, const char* name, char* buf);
/* Cell i: name at max(0, (w - nw - L - gap)/2), gap blanks, then values[i] as a decimal number
   (kind 'd') or as one character (kind 'c'); any other kind writes no value. */
ANACORE_API void ANACORE_CALL nmform_x(int32_t count, int32_t w, const char* name, int32_t nw,
                                       int32_t gap, int32_t kind, const int32_t* values, char* buf);

/* The text after the last '.' of path replaced by the first three characters of ext ('.' and
   those characters appended when path has no '.'); path needs room for 4 more. Returns 0. */
ANACORE_API int32_t ANACORE_CALL new_ext(char* path, const char* ext);
/* Renames the file path to the name new_ext gives, after removing a file of that name. Returns 0,
   -1 when the removal is refused or fails, -3 when the rename is refused or fails, -4 when path
   does not exist, -5 when the rename would cross devices. */
ANACORE_API int32_t ANACORE_CALL copy_ext(const char* path, const char* ext);
/* 0 when path has no '.', 1 when the text after its last '.' contains ext, -1 otherwise. */
ANACORE_API int32_t ANACORE_CALL has_ext(const char* path, const char* ext);
/* out = path when it has at most 65 characters; otherwise path up to its second separator, "...",
   and path from its second-to-last separator on. A longer path with fewer than two separators
   ('\' or '/') leaves out as it was and returns 0; otherwise returns 1. */
ANACORE_API int32_t ANACORE_CALL Short_Name(char* out, const char* path);

ANACORE_END_DECLS

#endif
