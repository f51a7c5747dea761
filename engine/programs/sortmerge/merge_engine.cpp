// The merge engine: up to 16 sorted files, named by SORTIN01, SORTIN02, ... up to the first
// name not defined, merged in one pass into the output. The output is created only once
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

// The files of the defined inputs, listed as they are found.
std::vector<std::string> find_inputs() {
    std::vector<std::string> names;
    for (int32_t k = 1; k <= kMaxInputs; ++k) {
        DdName name;
        name.ref().assign(std::string_view("SORTIN" + std::string(k < 10 ? "0" : "") +
                                           std::to_string(k)));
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
