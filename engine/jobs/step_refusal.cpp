// The step refusal and the clean-up after it: what the refused program held open is found by
// comparing the units, file slots and unit-table allocations with those before it started, and
// the files it made by which of the table's files were there before.
#include "engine/jobs/step_refusal.h"

#include <array>
#include <cstdint>
#include <new>
#include <string_view>

#include "engine/core/message_lines.h"
#include "engine/core/message_numbers.h"
#include "engine/core/run_mode.h"
#include "engine/core/step_failure.h"
#include "engine/core/unit_table.h"
#include "engine/files/file_manager.h"
#include "engine/files/logical_units.h"
#include "engine/files/service_seam.h"
#include "engine/jobs/program_dispatcher.h"
#include "platform/named_files.h"
#include "platform/platform.h"

namespace korva {

namespace {

// What a step may leave open when it is cut short, and which of the table's files were there.
struct OpenUnits {
    std::array<bool, kUnitStates + 1> unit_open{};       // UNITHD units (1-99)
    std::array<bool, kMaxRecordUnit + 1> connected{};    // record units opened directly
    std::array<bool, kFileSlots + 1> slot_in_use{};      // file-manager slots (datasets)
    std::array<int16_t, kTableUnits> table_status{};     // UNITAB.ustat
    std::array<bool, kTableUnits> file_there{};          // the file of each table unit
};

std::string_view file_of(int32_t unit) {
    std::string_view name = UNITAB.upath[size_t(unit - 1)].view().until_nul();
    return name.substr(0, TextView(name).trimmed_size());
}

bool file_there(int32_t unit) {
    const std::string_view file = file_of(unit);
    return !file.empty() && exists_named(file);
}

OpenUnits open_units() {
    OpenUnits now;
    for (int u = 1; u <= kMaxUnit; ++u) now.unit_open[size_t(u)] = UNITHD.ihandle[size_t(u)] != -1;
    for (int u = 1; u <= kMaxRecordUnit; ++u) now.connected[size_t(u)] = PLATFORM.units.connected(u);
    for (int s = 1; s <= kFileSlots; ++s) now.slot_in_use[size_t(s)] = FLMTAB.slot[size_t(s)].alloc;
    now.table_status = UNITAB.ustat;
    for (int32_t u = 1; u <= kTableUnits; ++u)
        now.file_there[size_t(u - 1)] = file_there(u);
    return now;
}

// Closes (keeping the files) what was opened since before, in the order the layers nest:
// logical units first, as they hold record units and file slots of their own.
void close_since(const OpenUnits& before) {
    for (int u = 1; u <= kMaxUnit; ++u) {
        if (!before.unit_open[size_t(u)] && UNITHD.ihandle[size_t(u)] != -1) UCLOSE(u, 'K');
    }
    for (int u = 1; u <= kMaxRecordUnit; ++u) {
        if (!before.connected[size_t(u)] && PLATFORM.units.connected(u))
            PLATFORM.units.close(u, false);
    }
    for (int s = 1; s <= kFileSlots; ++s) {
        if (!before.slot_in_use[size_t(s)] && FLMTAB.slot[size_t(s)].alloc) FDETACH(s);
    }
    UNITAB.ustat = before.table_status;
}

// The program's clean-up, cut short by the refusal: the files the step made (its work files,
// an output it had begun) are removed, so the step leaves the files as they were before it.
// A file that was there before is the user's, and kept whatever the step did to it.
void remove_files_made(const OpenUnits& before) {
    for (int32_t u = 1; u <= kTableUnits; ++u) {
        if (!before.file_there[size_t(u - 1)] && file_there(u)) remove_named(file_of(u));
    }
}

}  // namespace

bool run_refusable(const std::function<void()>& entry, int32_t& rc) {
    const OpenUnits before = open_units();
    // Cleared however the entry ends, a fatal stop observed by a test included. The services
    // below the job loop end the step through the seam, which throws only while this runs.
    struct Running {
        std::function<void()> outside = SERVICES.refuse_step;
        Running() {
            RUNMOD.program_running = true;
            SERVICES.refuse_step = [] { throw StepRefused{}; };
        }
        ~Running() {
            RUNMOD.program_running = false;
            SERVICES.refuse_step = outside;
        }
    };
    try {
        Running running;
        entry();
    } catch (const StepFailed& failed) {
        close_since(before);
        rc = failed.code;
        return false;
    } catch (const StepRefused&) {
        close_since(before);
        rc = kStepFailed;
        // What the step wrote never takes its name; a file that was there stays as it was.
        PLATFORM.staged.discard();
        remove_files_made(before);
        return false;
    } catch (const std::exception& failure) {
        report_message(msg::kStepFailedInside, {FormatValue(failure_description(failure))});
        close_since(before);
        // An output the exception cut short is no output: as at a refusal, none takes its name.
        PLATFORM.staged.discard();
        remove_files_made(before);
        rc = kStepFailed;
        return false;
    }
    return true;
}

std::string failure_description(const std::exception& failure) {
    if (dynamic_cast<const std::bad_alloc*>(&failure) != nullptr)
        return "no more memory could be had";
    return failure.what();
}

}  // namespace korva
