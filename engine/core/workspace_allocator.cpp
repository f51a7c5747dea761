// Best-fit allocation of workspace blocks in segments of 16384 words; see workspace_allocator.h.
// The table layout and its merge order are kept as stored descriptors expect their indexes.
#include "engine/core/workspace_allocator.h"

#include <algorithm>

#include "engine/core/message_numbers.h"
#include "engine/core/service_report.h"

namespace korva {

WscomRecord WSCOM;

namespace {

constexpr int8_t kFree = -1;
constexpr int8_t kInUse = 0;
constexpr int32_t kReserveWords = kWsSegmentWords - kWsAreaWords;

// Words for a request of nbytes: whole 8-byte units, at least 2 words. Requests beyond what
// any block can hold are capped above the largest block, so they fail without overflow.
int32_t request_words(int32_t nbytes) {
    const int64_t units = (std::max<int64_t>(nbytes, 0) + 7) / 8;
    return static_cast<int32_t>(std::clamp<int64_t>(2 * units, 2, 2 * (kWsSegmentWords + 1)));
}

void append(int32_t start, int32_t size, int8_t flag) {
    const int e = WSCOM.NBLK++;
    WSCOM.WSSTRT[e] = start;
    WSCOM.WSSIZE[e] = size;
    WSCOM.WSFRFL[e] = flag;
}

// Moves the last entry into element e and drops the last.
void remove_entry(int e) {
    const int last = --WSCOM.NBLK;
    WSCOM.WSSTRT[e] = WSCOM.WSSTRT[last];
    WSCOM.WSSIZE[e] = WSCOM.WSSIZE[last];
    WSCOM.WSFRFL[e] = WSCOM.WSFRFL[last];
}

// Words of the data area of the segment that starts after word `base`.
int32_t area_words(int32_t base) {
    return std::min(WSCOM.NPAGE * kWsPageWords - base, kWsAreaWords);
}

// The 4-word reserve after each segment's data area is an entry in use that no caller was
// given; releasing it would let blocks merge across the segment end.
bool is_reserve(int e) {
    const int32_t start = WSCOM.WSSTRT[e];
    const int32_t base = (start - 1) / kWsSegmentWords * kWsSegmentWords;
    return start == base + 1 + area_words(base);
}

// Element of the first in-use entry that starts at index and was handed out; -1 when none.
int find_in_use(int32_t index) {
    for (int e = 0; e < WSCOM.NBLK; ++e) {
        if (WSCOM.WSFRFL[e] == kInUse && WSCOM.WSSTRT[e] == index && !is_reserve(e)) return e;
    }
    return -1;
}

void initialise() {
    const int32_t pages = WSCOM.NPAGE;
    WSCOM.NBLK = 0;
    // A pool whose layout would not fit the table is refused whole: it stays empty, so every
    // request reports that there is no room rather than overrunning the table.
    if (pages < 1 || pages > kWsMaxPages) return;
    const int32_t total = pages * kWsPageWords;
    for (int32_t base = 0; base < total; base += kWsSegmentWords) {
        const int32_t area = area_words(base);
        append(base + 1, area, kFree);
        append(base + 1 + area, kReserveWords, kInUse);
    }
}

// Element e of the entry to split so that it keeps `words`, when the table has room.
void split(int e, int32_t words) {
    if (WSCOM.NBLK < kWsMaxBlocks && WSCOM.WSSIZE[e] > words) {
        append(WSCOM.WSSTRT[e] + words, WSCOM.WSSIZE[e] - words, kFree);
        WSCOM.WSSIZE[e] = words;
    }
}

}  // namespace

int32_t WSGET(int32_t& nbytes, int32_t mode) {
    int32_t want = request_words(nbytes);
    if (mode == 2) {
        int32_t largest = 0;
        for (int e = 0; e < WSCOM.NBLK; ++e) {
            if (WSCOM.WSFRFL[e] == kFree) largest = std::max(largest, WSCOM.WSSIZE[e]);
        }
        want = largest & ~1;
        nbytes = 4 * want;
    }
    int best = -1;
    for (int e = 0; e < WSCOM.NBLK; ++e) {
        if (WSCOM.WSFRFL[e] == kFree && WSCOM.WSSIZE[e] >= want &&
            (best < 0 || WSCOM.WSSIZE[e] < WSCOM.WSSIZE[best])) {
            best = e;
        }
    }
    if (best < 0) {
        if (mode == 1) report_message(ReportForm::FatalLine, msg::kWorkspaceExhausted);
        return 0;
    }
    WSCOM.WSFRFL[best] = kInUse;
    split(best, want);
    return WSCOM.WSSTRT[best];
}

void WSFREE(int32_t index) {
    if (index < 0) {
        WSCOM.NPAGE = -index;
        initialise();
        return;
    }
    if (index == 0) {
        initialise();
        return;
    }
    const int e = find_in_use(index);
    if (e < 0) {
        report_message(ReportForm::FatalLine, msg::kWorkspaceFreeUnknown);
        return;
    }
    WSJOIN(e + 1);
}

void WSTRIM(int32_t index, int32_t nbytes) {
    const int32_t want = request_words(nbytes);
    const int e = find_in_use(index);
    if (e < 0) {
        report_message(ReportForm::FatalLine, msg::kWorkspaceTrimUnknown);
        return;
    }
    if (WSCOM.NBLK < kWsMaxBlocks && WSCOM.WSSIZE[e] > want) {
        split(e, want);
        WSJOIN(WSCOM.NBLK);
    }
}

void WSJOIN(int32_t entry) {
    if (entry < 1 || entry > WSCOM.NBLK) return;
    int i = entry - 1;
    WSCOM.WSFRFL[i] = kFree;
    const int32_t end = WSCOM.WSSTRT[i] + WSCOM.WSSIZE[i];
    for (int j = 0; j < WSCOM.NBLK; ++j) {
        if (j != i && WSCOM.WSFRFL[j] == kFree && WSCOM.WSSTRT[j] == end) {
            WSCOM.WSSIZE[i] += WSCOM.WSSIZE[j];
            const bool i_was_last = (i == WSCOM.NBLK - 1);
            remove_entry(j);
            if (i_was_last) i = j;
            break;
        }
    }
    for (int j = 0; j < WSCOM.NBLK; ++j) {
        if (j != i && WSCOM.WSFRFL[j] == kFree &&
            WSCOM.WSSTRT[j] + WSCOM.WSSIZE[j] == WSCOM.WSSTRT[i]) {
            WSCOM.WSSIZE[j] += WSCOM.WSSIZE[i];
            remove_entry(i);
            break;
        }
    }
}

}  // namespace korva
