// The automation-string layer and the one shared returned text; the block layout matches the
// byte-length form of the platform's automation strings so a client may read the length prefix.
#include "libs/korvac/automation_string.h"

#include <cstdlib>
#include <cstring>

#include "libs/korvac/library_state.h"

namespace korvac {

namespace {
constexpr std::size_t kPrefix = sizeof(std::uint32_t);  // the length word before the bytes
constexpr std::size_t kTrailer = 2;                     // two NULs after the bytes
}  // namespace

char* SysAllocStringByteLen(const char* text, std::uint32_t n) {
    auto* block = static_cast<unsigned char*>(std::malloc(kPrefix + n + kTrailer));
    if (block == nullptr) return nullptr;
    std::memcpy(block, &n, kPrefix);
    char* bytes = reinterpret_cast<char*>(block + kPrefix);
    if (n > 0 && text != nullptr) std::memcpy(bytes, text, n);
    bytes[n] = '\0';
    bytes[n + 1] = '\0';
    ++KORVAC.live_strings;
    return bytes;
}

void SysFreeString(char* text) {
    if (text == nullptr) return;
    std::free(text - kPrefix);
    --KORVAC.live_strings;
}

std::uint32_t SysStringByteLen(const char* text) {
    if (text == nullptr) return 0;
    std::uint32_t n = 0;
    std::memcpy(&n, text - kPrefix, kPrefix);
    return n;
}

const char* ReturnText(std::string_view text) {
    SysFreeString(KORVAC.shared_text);
    KORVAC.shared_text =
        SysAllocStringByteLen(text.data(), static_cast<std::uint32_t>(text.size()));
    return KORVAC.shared_text != nullptr ? KORVAC.shared_text : "";
}

long LiveStringCount() { return KORVAC.live_strings; }

}  // namespace korvac
