// The k-way merge over a heap of inputs.
#include "engine/programs/sortmerge/kway_merge.h"

#include <memory>
#include <vector>

#include "engine/core/message_lines.h"
#include "engine/files/fatal_stop.h"
#include "engine/files/file_manager.h"
#include "engine/programs/sortmerge/sort_keys.h"
#include "engine/programs/sortmerge/sort_order.h"

namespace korva {

namespace {

// Merges inputs by holding the current line of each in a heap, writing the least and refilling its
// place from the same input. Each input must already be in CMPREC order, since only current lines
// are compared. merge_slots supplies MRGK with readers and a writer, and a fault recorded by
// advance travels back through both for stop_for_line to report.
constexpr int32_t kMsgReadFailed = 254;
constexpr int32_t kMsgLineTooLong = 255;

struct Current {
    SortLineReader* reader;
    std::unique_ptr<char[]> text;
    int32_t length = 0;
};

int32_t compare(const Current* a, const Current* b) {
    return CMPREC(a->text.get(), a->length, b->text.get(), b->length);
}

// Reads the next line of c; false at its end or on a fault (then recorded).
bool advance(Current& c, LineFault& fault) {
    // A negative length is a code, not a size; unless it is kLineEnd, it becomes the fault's kind.
    c.length = c.reader->next(c.text.get());
    if (c.length >= 0) return true;
    if (c.length != kLineEnd) fault = {c.length, c.reader->line_number()};
    return false;
}

}  // namespace

bool MRGK(std::span<SortLineReader*> inputs, SortRecordWriter& out, int32_t& written,
          LineFault& fault) {
    written = 0;
    fault = {};
    std::vector<Current> current;
    // The heap points into this vector, so it must not reallocate while inputs are added.
    current.reserve(inputs.size());
    std::vector<Current*> heap;
    for (SortLineReader* r : inputs) {
        current.push_back({r, std::unique_ptr<char[]>(new char[kMaxSortLine]), 0});
        // An input with no lines never enters the heap.
        if (advance(current.back(), fault)) heap.push_back(&current.back());
        if (fault.kind != 0) return false;
    }
    // A fully sorted array is already a valid heap with the least line at its root.
    QSORT(std::span<Current*>(heap), compare);
    auto n = int32_t(heap.size());
    while (n > 0) {
        Current& top = *heap[0];
        out.put(top.text.get(), top.length);
        ++written;
        if (!advance(top, fault)) {
            if (fault.kind != 0) return false;
            // The last entry takes the ended input's place and is sifted down; with one input
            // left, n becomes 0 and the loop ends.
            heap[0] = heap[size_t(n - 1)];
            --n;
        }
        SIFTDN(std::span<Current*>(heap), 0, n, compare);
    }
    return true;
}

bool merge_slots(std::span<const int32_t> slots, int32_t target, int32_t block_bytes,
                 int32_t& written, LineFault& fault) {
    std::vector<std::unique_ptr<SortLineReader>> readers;
    std::vector<SortLineReader*> inputs;
    for (int32_t s : slots) {
        readers.push_back(std::make_unique<SortLineReader>(s, block_bytes));
        inputs.push_back(readers.back().get());
    }
    bool merged = false;
    {
        // The inner block destroys the writer while target is still attached.
        SortRecordWriter out(target, block_bytes);
        merged = MRGK(inputs, out, written, fault);
    }
    // Reached after a failed merge too, so the slots are released either way.
    FDETACH(target);
    for (int32_t s : slots) FDETACH(s);
    return merged;
}

void stop_for_line(const LineFault& fault) {
    if (fault.kind == kLineTooLong) fatal_report(kMsgLineTooLong, {fault.line, kMaxSortLine});
    FLMERR("fgetl: ");
    print_and_console(message_text(kMsgReadFailed));
    ABEND();
}

}  // namespace korva
