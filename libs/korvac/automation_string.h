// Automation strings: one block of a 32-bit byte length, the bytes and two NULs, handed out as a
// pointer to the bytes. ReturnText keeps exactly one such string for the library: each call frees
// the one returned before.
#pragma once

#include <cstdint>
#include <string_view>

namespace korvac {

// A new string holding the n bytes at text (n 0 allowed); null when no memory is left.
char* SysAllocStringByteLen(const char* text, std::uint32_t n);

// Frees a string made by SysAllocStringByteLen; null is ignored.
void SysFreeString(char* text);

// Byte length of a string made by SysAllocStringByteLen; 0 for null.
std::uint32_t SysStringByteLen(const char* text);

// Frees the previously returned text and returns a new one holding text ("" when no memory).
const char* ReturnText(std::string_view text);

// Number of strings alive now (for checking that only one is ever kept).
long LiveStringCount();

}  // namespace korvac
