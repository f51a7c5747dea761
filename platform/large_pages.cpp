// Large pages over POSIX: transparent huge pages where the system offers them.
#include "platform/large_pages.h"

#include <sys/mman.h>

#include <cstdint>

namespace korva {

namespace {
constexpr std::uintptr_t kLargePage = std::uintptr_t{2} << 20;
constexpr std::uintptr_t kSmallPage = 4096;
}  // namespace

void advise_large_pages(void* data, std::size_t bytes) {
#if defined(MADV_HUGEPAGE)
    const std::uintptr_t begin = (reinterpret_cast<std::uintptr_t>(data) + kLargePage - 1) & ~(kLargePage - 1);
    const std::uintptr_t end = (reinterpret_cast<std::uintptr_t>(data) + bytes) & ~(kLargePage - 1);
    // A refusal only leaves the small pages.
    if (end > begin) (void)::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#else
    (void)data;
    (void)bytes;
#endif
}

void supply_pages(void* data, std::size_t bytes) {
#if defined(MADV_POPULATE_WRITE)
    if (bytes == 0) return;
    // The page that holds the first byte is the buffer's too: supplying it changes none of it.
    const std::uintptr_t begin = reinterpret_cast<std::uintptr_t>(data) & ~(kSmallPage - 1);
    const std::uintptr_t end = reinterpret_cast<std::uintptr_t>(data) + bytes;
    // A refusal (a system without it) leaves the pages to the first write.
    (void)::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE);
#else
    (void)data;
    (void)bytes;
#endif
}

}  // namespace korva
