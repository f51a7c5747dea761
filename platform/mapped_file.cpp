// Mapped files whose pages past a new end read as zeros; see mapped_file.h.
#include "platform/mapped_file.h"

#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <mutex>

namespace korva {

namespace {

// The mappings the bus-error handler knows, each [begin, end) with its mark; a slot whose
// begin is 0 is free. Read by the handler without a lock.
struct Slot {
    std::atomic<std::uintptr_t> begin{0}, end{0};
    std::atomic<bool> cut{false};
};
constexpr int kSlots = 16;
Slot slots[kSlots];
std::mutex slotsTaken;
struct sigaction previous;
std::uintptr_t pageSize = 4096;

void ForwardToPrevious(int signal, siginfo_t* info, void* context) {
    if (previous.sa_flags & SA_SIGINFO) {
        previous.sa_sigaction(signal, info, context);
        return;
    }
    if (previous.sa_handler != SIG_DFL && previous.sa_handler != SIG_IGN) {
        previous.sa_handler(signal);
        return;
    }
    // The fault is met again on return, now with the system's own action.
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    sigemptyset(&standard.sa_mask);
    sigaction(signal, &standard, nullptr);
}

// A page of a known mapping past its file's end: a page of zeros put in its place, and the
// look that failed is made again.
void OnBusError(int signal, siginfo_t* info, void* context) {
    const auto at = reinterpret_cast<std::uintptr_t>(info->si_addr);
    for (Slot& slot : slots) {
        const std::uintptr_t begin = slot.begin.load(std::memory_order_acquire);
        if (begin == 0 || at < begin || at >= slot.end.load(std::memory_order_acquire)) continue;
        void* const first = reinterpret_cast<void*>(at & ~(pageSize - 1));
        if (::mmap(first, pageSize, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) == MAP_FAILED) break;
        slot.cut.store(true, std::memory_order_release);
        return;
    }
    ForwardToPrevious(signal, info, context);
}

bool HandlerInstalled() {
    static const bool installed = [] {
        if (const long size = ::sysconf(_SC_PAGESIZE); size > 0) pageSize = static_cast<std::uintptr_t>(size);
        struct sigaction action {};
        action.sa_sigaction = OnBusError;
        action.sa_flags = SA_SIGINFO;
        sigemptyset(&action.sa_mask);
        return sigaction(SIGBUS, &action, &previous) == 0;
    }();
    return installed;
}

}  // namespace

std::unique_ptr<MappedFile> MappedFile::map(int fd, std::size_t size) {
    if (size == 0 || !HandlerInstalled()) return nullptr;
    std::lock_guard<std::mutex> lock(slotsTaken);
    int free = 0;
    while (free < kSlots && slots[free].begin.load() != 0) ++free;
    if (free == kSlots) return nullptr;
    void* const data = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    if (data == MAP_FAILED) return nullptr;
    Slot& slot = slots[free];
    slot.cut.store(false);
    slot.end.store(reinterpret_cast<std::uintptr_t>(data) + size);
    slot.begin.store(reinterpret_cast<std::uintptr_t>(data), std::memory_order_release);
    return std::unique_ptr<MappedFile>(new MappedFile(static_cast<const char*>(data), size, free));
}

MappedFile::~MappedFile() {
    std::lock_guard<std::mutex> lock(slotsTaken);
    // The handler forgets the range before it is unmapped: a bus error met at those addresses
    // afterwards is no longer this mapping's, and is never answered with a page mapped there.
    slots[slot_].begin.store(0, std::memory_order_release);
    ::munmap(const_cast<char*>(data_), size_);
}

bool MappedFile::cut_short() const { return slots[slot_].cut.load(std::memory_order_acquire); }

}  // namespace korva
