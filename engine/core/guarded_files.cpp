// The engine's side of the output guard: which files it protects and how a refusal is shown.
#include "engine/core/guarded_files.h"

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/listing_markup.h"
#include "engine/core/message_lines.h"
#include "engine/core/message_numbers.h"
#include "engine/core/print_service.h"
#include "engine/core/run_mode.h"
#include "engine/core/unit_table.h"
#include "engine/files/fatal_stop.h"
#include "engine/files/file_manager.h"
#include "engine/files/logical_units.h"
#include "engine/files/service_seam.h"
#include "platform/path_adapter.h"
#include "platform/platform.h"

namespace korva {

namespace {

constexpr int kListingUnit = 6;

std::string_view plain(std::string_view name) {
    name = name.substr(0, name.find('\0'));
    while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
    return name;
}

// The definition name (FTnn for a unit) of the latest allocation, when its file is the one being
// opened: the allocation comes just before the open. A file opened without one is "An output".
std::string output_name(std::string_view file) {
    const DdName& name = UNITAB.lastnm;
    auto names_file = [&](int32_t u) {
        return u >= 1 && u <= kTableUnits &&
               plain(UNITAB.upath[u - 1].view().until_nul()) == plain(file);
    };
    for (int32_t slot = 0; slot < kNameSlots; ++slot) {
        if (UNITAB.ddname[slot] == name && names_file(UNITAB.ddunum[slot]))
            return std::string(plain(name.str()));
    }
    // A unit opened by number.
    const std::string_view n = name.str();
    const bool unit_name = n.size() >= 4 && n.starts_with("FT") && n[2] >= '0' && n[2] <= '9' &&
                           n[3] >= '0' && n[3] <= '9';
    if (unit_name && names_file((n[2] - '0') * 10 + (n[3] - '0'))) return std::string(plain(n));
    return "An output";
}

// The files the definition name denotes (one per slot that holds it).
std::vector<std::string> files_of(const DdName& name) {
    std::vector<std::string> files;
    for (int32_t slot = 0; slot < kNameSlots; ++slot) {
        const int32_t unit = UNITAB.ddunum[slot];
        if (!(UNITAB.ddname[slot] == name) || unit < 1 || unit > kTableUnits) continue;
        files.emplace_back(plain(UNITAB.upath[unit - 1].view().until_nul()));
    }
    return files;
}

// The name of the same dataset's other file: DATA for DICT, DICT for DATA (same suffix).
DdName with_prefix(const DdName& name, std::string_view prefix) {
    DdName other = name;
    other.ref().sub(1, 4).assign(prefix);
    return other;
}

// The stream unit whose file-manager slot holds the handle; 0 for none.
int32_t stream_unit_of(std::intptr_t handle) {
    for (int32_t unit = 1; unit <= kMaxUnit; ++unit) {
        const int32_t slot = UNITHD.ihandle[size_t(unit)];
        if (slot >= 1 && slot <= kFileSlots && FLMTAB.slot[size_t(slot)].handle == handle)
            return unit;
    }
    return 0;
}

std::string what_is_refused(const OutputConflict& conflict) {
    if (conflict.role != 0) return message_text(conflict.role);
    // A file held by a handle alone may still be a stream unit's.
    int32_t unit = conflict.unit;
    if (unit == 0 && conflict.handle != 0) unit = stream_unit_of(conflict.handle);
    if (unit == kListingUnit) return message_text(msg::kGuardedListing);
    if (conflict.kept) return format_message(msg::kGuardedWorkFile, {unit});
    if (unit != 0) return format_message(msg::kGuardedUnitFile, {unit});
    return message_text(msg::kGuardedOpenFile);
}

[[noreturn]] void report_refusal(const std::string& name, std::string_view file,
                                 const std::string& what) {
    EBEGIN(1);
    print_message(msg::kOutputNamesFileInUse,
                  {FormatValue(std::string_view(name)), FormatValue(std::string_view(what))});
    PRTLNG(message_text(msg::kWorkUnitNamedFile), plain(file), -1);
    EEND();
    refuse_step();
}

[[noreturn]] void report_refusal(const std::string& name, std::string_view file,
                                 const OutputConflict& conflict) {
    report_refusal(name, file, what_is_refused(conflict));
}

void refuse_output(std::string_view file, const OutputConflict& conflict) {
    report_refusal(output_name(file), file, conflict);
}

// The matrix files: the numbered units whose files the job keeps after the step.
bool unit_kept_by_job(int32_t unit) { return unit == 2 || unit == 9; }

// A file an earlier step wrote, which the output named name (a definition name or FTnn) replaces.
void warn_of_replaced_output(std::string_view file, std::string_view name) {
    const auto earlier = PLATFORM.outputs.earlier_writer(file);
    if (!earlier) return;
    EBEGIN(1);
    print_message(msg::kOutputReplacesEarlier,
                  {FormatValue(name), FormatValue(int32_t(earlier->step)),
                   FormatValue(std::string_view(earlier->ddname))});
    PRTLNG(message_text(msg::kReplacedOutputFile), file, -1);
    EEND();
}

}  // namespace

void refuse_output_in_use(TextView ddname, TextView file) {
    const std::string_view name = plain(file.until_nul());
    OutputConflict conflict;
    MappedPath mapped = map_path(name, *PLATFORM.files);
    if (mapped.kind == PathKind::File) {
        if (auto found = PLATFORM.outputs.conflict(mapped.path)) conflict = *found;
    }
    report_refusal(std::string(plain(DdName(ddname).str())), name, conflict);
}

void guard_work_unit_output(int32_t unit, TextView file) {
    // The job loop's own work units (the setup's sections, their removal at the end) come
    // before and after the programs' outputs.
    if (!RUNMOD.program_running) return;
    const std::string_view own = plain(file.until_nul());
    const std::string name = "FT" + std::string(1, char('0' + unit / 10)) + char('0' + unit % 10);
    if (unit_kept_by_job(unit)) {
        // Said once, at the step's first open of the file.
        const bool first = PLATFORM.outputs.writer_of(own).empty();
        if (PLATFORM.outputs.wrote_by_kept_unit(own, name) && first) warn_of_replaced_output(own, name);
    }
    const std::string writer = PLATFORM.outputs.writer_of(own);
    if (writer.empty()) return;
    const std::string what =
        format_message(msg::kGuardedStepOutput, {FormatValue(std::string_view(writer))});
    report_refusal(name, own, what);
}

void note_named_output(TextView ddname, TextView file) {
    const std::string_view own = plain(file.until_nul());
    const DdName defined(ddname);
    const std::string_view name = plain(defined.str());
    // Said once, at the step's first open of the file.
    if (RUNMOD.program_running && PLATFORM.outputs.writer_of(own).empty()) warn_of_replaced_output(own, name);
    PLATFORM.outputs.wrote_by_name(own, name);
}

void keep_step_outputs(int32_t step) { PLATFORM.outputs.keep_step_outputs(step); }

void guard_output_dataset_twin(TextView ddname, TextView file) {
    const DdName name(ddname);
    const std::string_view n = name.str();
    const bool dictionary = n.starts_with("DICT");
    if (!dictionary && !n.starts_with("DATA")) return;
    const std::string_view own = plain(file.until_nul());
    for (const std::string& other : files_of(with_prefix(name, dictionary ? "DATA" : "DICT"))) {
        if (!PLATFORM.outputs.same_file(own, other)) continue;
        OutputConflict conflict;
        conflict.role = dictionary ? msg::kGuardedOutputData : msg::kGuardedOutputDictionary;
        report_refusal(std::string(plain(n)), own, conflict);
    }
}

void install_output_refusal() {
    PLATFORM.outputs.refused = refuse_output;
    // A keyed work file is written under its definition name, yet is a work file.
    SERVICES.step_output = [](const std::string& path) {
        const std::string writer = PLATFORM.outputs.output_writer(path);
        return !writer.empty() && !writer.starts_with("ISR");
    };
}

void guard_run_file(TextView file, int32_t role) {
    PLATFORM.outputs.protect(plain(file.until_nul()), role, GuardScope::Run);
}

void guard_step_input(TextView ddname) {
    const DdName name(ddname);
    std::vector<std::string> files = files_of(name);
    // A dataset whose dictionary the step has just written is its own output read back (the
    // variables' dataset of FACTOR is opened on the dictionary it writes first): no input.
    for (const std::string& file : files) {
        if (PLATFORM.outputs.written_in_step(file)) return;
    }
    if (name.str().starts_with("DICT")) {
        for (std::string& file : files_of(with_prefix(name, "DATA"))) files.push_back(std::move(file));
    }
    for (const std::string& file : files)
        PLATFORM.outputs.protect(file, msg::kGuardedInputDataset, GuardScope::Step);
}

void start_program_guards() { PLATFORM.outputs.forget_step_outputs(); }

void end_step_guards() { PLATFORM.outputs.end_step(); }

}  // namespace korva
