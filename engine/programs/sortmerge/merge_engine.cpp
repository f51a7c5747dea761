// The merge engine: up to 16 sorted files, named by SORTIN01, SORTIN02, ... up to the first
// name not defined (a later one defined fails the step), merged in one pass into the output. The output is created only once
// every input is open, so a failed open leaves no file behind and reads nothing.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/guarded_files.h"
#include "engine/core/host_hooks.h"
#include "engine/core/message_lines.h"
#include "engine/core/message_numbers.h"
#include "engine/core/print_service.h"
#include "engine/core/unit_table.h"
#include "engine/files/file_manager.h"
#include "engine/programs/common/program_frame.h"
#include "engine/programs/sortmerge/kway_merge.h"
#include "engine/programs/sortmerge/sort_engine.h"
#include "engine/programs/sortmerge/sort_files.h"
#include "engine/programs/sortmerge/sort_keys.h"

namespace korva {

namespace {

using program::Printing;

constexpr int32_t kMaxInputs = 16;
constexpr int32_t kMergeBlock = 1 << 18;
constexpr int32_t kHostLoaded = 19;
constexpr int32_t kListingUnit = 6;
constexpr int32_t kLookUpOnly = -1;
constexpr int32_t kFailed = 1;

DdName input_name(int32_t k) {
    DdName name;
    name.ref().assign(std::string_view("SORTIN" + std::string(k < 10 ? "0" : "") +
                                       std::to_string(k)));
    return name;
}

// The number of a merge input's name, SORTIN and two digits from 01; 0 for any other name.
int32_t input_number(const DdName& name) {
    const std::string_view n = name.str();
    if (!n.starts_with("SORTIN") || n.size() < 8) return 0;
    const char tens = n[6], ones = n[7];
    if (tens < '0' || tens > '9' || ones < '0' || ones > '9') return 0;
    return (tens - '0') * 10 + (ones - '0');
}

// Every merge input the unit table defines is protected, read or not: no output replaces it.
// One the merge would not read (past a gap, or past the 16th) fails the step, since its
// records would be left out without a word; false then (the message printed). The whole table
// is looked at: the inputs are what any step or the definitions file gave the names.
bool inputs_without_gap() {
    int32_t first_missing = 1;
    while (first_missing <= kMaxInputs) {
        int32_t unit = 0;
        int32_t reclen = 0;
        FileName file;
        ALLUN(input_name(first_missing), unit, file, reclen, kLookUpOnly);
        if (unit == 0) break;
        FREUNT(unit);
        ++first_missing;
    }
    bool whole = true;
    for (int32_t slot = 0; slot < kNameSlots && whole; ++slot) {
        const DdName& name = UNITAB.ddname[size_t(slot)];
        const int32_t k = input_number(name);
        if (k == 0) continue;
        guard_step_input(name);
        // Without SORTIN01 the merge has no input at all, which it says itself.
        if (k < first_missing || first_missing == 1) continue;
        if (k > kMaxInputs)
            program::fail(Printing::Paged, msg::kSrtMergeInputPast16, {name.str()});
        else
            program::fail(Printing::Paged, msg::kSrtMergeInputPastGap,
                          {name.str(), input_name(first_missing).str()});
        whole = false;
    }
    return whole;
}

// The files of the defined inputs, listed as they are found.
std::vector<std::string> find_inputs() {
    std::vector<std::string> names;
    for (int32_t k = 1; k <= kMaxInputs; ++k) {
        const DdName name = input_name(k);
        int32_t unit = 0;
        int32_t reclen = 0;
        FileName file;
        ALLUN(name, unit, file, reclen, kLookUpOnly);
        if (unit == 0) break;
        guard_step_input(name);
        if (names.empty()) write_message(kListingUnit, msg::kSrtMergeInputs);
        std::string prefix = "0" + std::string(name.str()) + ": ";
        PRTLNG(TextView(prefix), file, kListingUnit);
        names.emplace_back(file.view().str());
        FREUNT(unit);
    }
    return names;
}

void close_all(const std::vector<int32_t>& slots) {
    for (int32_t s : slots) FDETACH(s);
}

}  // namespace

int32_t MRGFIL(std::string_view, std::string_view outfile) {
    SRTCOM.nrec = 0;
    if (!inputs_without_gap()) return kFailed;
    const std::vector<std::string> names = find_inputs();
    if (names.empty()) {
        program::fail(Printing::Paged, msg::kSrtMergeNoInput);
        return kFailed;
    }
    HSTNOP(kHostLoaded, 1);
    std::vector<int32_t> slots;
    for (const std::string& name : names) {
        const int32_t slot = OPNSRT(name, 'R');
        if (slot < 1) break;
        slots.push_back(slot);
    }
    const int32_t target = slots.size() == names.size() ? OPNSRT(outfile, 'W') : -1;
    if (target < 1) {
        close_all(slots);
        program::fail(Printing::Paged, msg::kSrtMergeFileNotOpened);
        return kFailed;
    }
    LineFault fault;
    int32_t written = 0;
    const bool merged = merge_slots(slots, target, kMergeBlock, written, fault);
    if (!merged) stop_for_line(fault);
    SRTCOM.nrec = written;
    return 0;
}

}  // namespace korva
