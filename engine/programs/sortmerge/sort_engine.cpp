// The sort engine: the input read in loads that fill the load area, each load sorted by its
// index and written to the output when it is the only one, else to a run file; runs merged
// five at a time, each merge that does not take the last run adding a run, until the merge
// that takes the last run writes the output. Run files go at once when merged or on failure.
#include <algorithm>
#include <cerrno>
#include <climits>
#include <memory>
#include <new>
#include <span>
#include <vector>

#include "engine/core/host_hooks.h"
#include "engine/core/listing_markup.h"
#include "engine/core/message_lines.h"
#include "engine/core/message_numbers.h"
#include "engine/core/run_mode.h"
#include "engine/files/fatal_stop.h"
#include "engine/files/file_manager.h"
#include "engine/programs/common/program_frame.h"
#include "engine/programs/sortmerge/kway_merge.h"
#include "engine/programs/sortmerge/sort_engine.h"
#include "engine/programs/sortmerge/sort_files.h"
#include "engine/programs/sortmerge/sort_keys.h"
#include "engine/programs/sortmerge/sort_order.h"
#include "platform/console.h"

namespace korva {

namespace {

using program::Printing;

constexpr int64_t kEngineArea = int64_t(128) << 20;
constexpr int32_t kEngineBlock = 1 << 20;
constexpr int32_t kRunLimit = 998;
// Runs merged in one pass.
constexpr int32_t kMergeWidth = 5;
// Host progress codes: after the load phase and after the merge of runs.
constexpr int32_t kHostLoaded = 19;
constexpr int32_t kHostMerged = 20;
constexpr int32_t kFailed = 1;

// One record of a load: its key prefix, and where its text stands in the area.
struct LoadEntry {
    uint64_t prefix;
    uint32_t offset;
    uint32_t length;
};
static_assert(sizeof(LoadEntry) == 16);

// The load area: record texts from its start, their entries from its end down.
class LoadArea {
public:
    explicit LoadArea(int64_t bytes)
        : slots_(size_t(bytes) / sizeof(LoadEntry)),
          memory_(new (std::nothrow) LoadEntry[slots_]) {}
    bool allocated() const { return memory_ != nullptr; }
    int64_t bytes() const { return int64_t(slots_ * sizeof(LoadEntry)); }
    void clear() {
        text_used_ = 0;
        count_ = 0;
    }
    int32_t count() const { return count_; }
    bool room_for(int32_t length) const {
        return text_used_ + length + int64_t(count_ + 1) * int64_t(sizeof(LoadEntry)) <= bytes();
    }
    void add(const char* text, int32_t length) {
        char* at = reinterpret_cast<char*>(memory_.get()) + text_used_;
        std::copy_n(text, length, at);
        memory_[slots_ - size_t(++count_)] = {key_prefix(at, length), uint32_t(text_used_),
                                               uint32_t(length)};
        text_used_ += length;
    }
    std::span<LoadEntry> entries() {
        return {memory_.get() + (slots_ - size_t(count_)), size_t(count_)};
    }
    const char* text(const LoadEntry& e) const {
        return reinterpret_cast<const char*>(memory_.get()) + e.offset;
    }

private:
    size_t slots_;
    std::unique_ptr<LoadEntry[]> memory_;
    int64_t text_used_ = 0;
    int32_t count_ = 0;
};

// One sort: its limits, area, input and runs.
class Sorter {
public:
    Sorter(const SortLimits& limits, LoadArea& area) : limits_(limits), area_(area) {}

    int32_t run(std::string_view infile, std::string_view outfile);
    int32_t runs_made() const { return runs_.count(); }

private:
    bool load(SortLineReader& in, char* pending, int32_t& pending_length);
    void sort_load();
    bool write_load(int32_t slot);
    bool merge_runs(std::string_view outfile);
    int32_t fail_with(int32_t message);
    [[noreturn]] void stop_for(const LineFault& fault);
    [[noreturn]] void too_many_runs();

    const SortLimits& limits_;
    LoadArea& area_;
    RunFiles runs_;
};

int32_t Sorter::fail_with(int32_t message) {
    runs_.remove_all();
    program::fail(Printing::Paged, message);
    return kFailed;
}

void Sorter::stop_for(const LineFault& fault) {
    runs_.remove_all();
    stop_for_line(fault);
}

// The run numbers would pass their limit: the message in the listing and on the console, then
// the fatal stop, the run files deleted first.
void Sorter::too_many_runs() {
    runs_.remove_all();
    EBEGIN(2);
    print_message(msg::kSrtTooManyRuns);
    console_line(format_message(msg::kSrtTooManyRuns));
    EEND();
    ABEND();
}

bool Sorter::load(SortLineReader& in, char* pending, int32_t& pending_length) {
    area_.clear();
    while (pending_length >= 0) {
        if (area_.count() > 0 &&
            (area_.count() >= limits_.load_records || !area_.room_for(pending_length)))
            return true;
        area_.add(pending, pending_length);
        pending_length = in.next(pending);
    }
    if (pending_length != kLineEnd) stop_for({pending_length, in.line_number()});
    return false;
}

void Sorter::sort_load() {
    std::span<LoadEntry> entries = area_.entries();
    if (prefix_decides()) {
        QSORT(entries, [](const LoadEntry& a, const LoadEntry& b) {
            return a.prefix < b.prefix ? -1 : a.prefix > b.prefix ? 1 : 0;
        });
        return;
    }
    const LoadArea& area = area_;
    QSORT(entries, [&area](const LoadEntry& a, const LoadEntry& b) {
        if (a.prefix != b.prefix) return a.prefix < b.prefix ? -1 : 1;
        return CMPREC(area.text(a), int32_t(a.length), area.text(b), int32_t(b.length));
    });
}

bool Sorter::write_load(int32_t slot) {
    if (slot < 1) return false;
    {
        SortRecordWriter out(slot, limits_.block_bytes);
        for (const LoadEntry& e : area_.entries()) out.put(area_.text(e), int32_t(e.length));
    }
    FDETACH(slot);
    return true;
}

// Merges the runs five at a time in the order of their numbers; the merge that takes the
// last run writes outfile. Each target is created only once its inputs are open.
bool Sorter::merge_runs(std::string_view outfile) {
    for (int32_t first = 1; first < runs_.count(); first += kMergeWidth) {
        const int32_t last = std::min(first + kMergeWidth - 1, runs_.count());
        std::vector<int32_t> slots;
        for (int32_t n = first; n <= last; ++n) {
            const int32_t slot = runs_.open(n);
            if (slot < 1) break;
            slots.push_back(slot);
        }
        int32_t target = -1;
        if (int32_t(slots.size()) == last - first + 1) {
            if (last == runs_.count()) {
                target = OPNSRT(outfile, 'W');
            } else if (runs_.count() >= limits_.max_runs) {
                for (int32_t s : slots) FDETACH(s);
                too_many_runs();
            } else {
                target = runs_.create();
            }
        }
        if (target < 1) {
            for (int32_t s : slots) FDETACH(s);
            return false;
        }
        LineFault fault;
        int32_t written = 0;
        const bool merged = merge_slots(slots, target, limits_.block_bytes, written, fault);
        if (!merged) stop_for(fault);
        for (int32_t n = first; n <= last; ++n) runs_.remove(n);
    }
    return true;
}

int32_t Sorter::run(std::string_view infile, std::string_view outfile) {
    const int32_t in_slot = OPNSRT(infile, 'R');
    if (in_slot < 1) return fail_with(msg::kSrtInputNotOpened);
    SortLineReader in(in_slot, limits_.block_bytes);
    std::unique_ptr<char[]> pending(new char[kMaxSortLine]);
    int32_t pending_length = in.next(pending.get());
    SRTCOM.nrec = 0;
    bool more = true;
    while (more) {
        more = load(in, pending.get(), pending_length);
        sort_load();
        SRTCOM.nrec += area_.count();
        int32_t slot = -1;
        if (!more && runs_.count() == 0) {
            slot = OPNSRT(outfile, 'W');
        } else if (runs_.count() >= limits_.max_runs) {
            FDETACH(in_slot);
            too_many_runs();
        } else {
            slot = runs_.create();
        }
        if (!write_load(slot)) {
            FDETACH(in_slot);
            return fail_with(msg::kSrtFileNotOpened);
        }
    }
    FDETACH(in_slot);
    HSTNOP(kHostLoaded, 1);
    if (runs_.count() > 0) {
        if (!merge_runs(outfile)) return fail_with(msg::kSrtFileNotOpened);
        HSTNOP(kHostMerged, 1);
    }
    return 0;
}

}  // namespace

SortLimits engine_sort_limits() {
    SortLimits limits{kEngineArea, INT32_MAX, kEngineBlock, kRunLimit};
    if (RUNMOD.sort_area > 0) limits.area_bytes = RUNMOD.sort_area;
    return limits;
}

int32_t SRTFIL(std::string_view infile, std::string_view outfile) {
    return sort_file(infile, outfile, engine_sort_limits());
}

int32_t sort_file(std::string_view infile, std::string_view outfile, const SortLimits& limits,
                  int32_t* runs) {
    LoadArea area(limits.area_bytes);
    if (!area.allocated()) {
        program::fail(Printing::Paged, msg::kSrtNoArea, {int32_t(ENOMEM)});
        return kFailed;
    }
    SRTCOM.area = int32_t(std::min<int64_t>(area.bytes(), INT32_MAX));
    Sorter sorter(limits, area);
    const int32_t result = sorter.run(infile, outfile);
    if (runs) *runs = sorter.runs_made();
    return result;
}

}  // namespace korva
