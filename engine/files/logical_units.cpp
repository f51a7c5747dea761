// Logical units over the file manager (stream units) and the platform's record I/O facility
// (the other forms). The facility's own failures (an open without error branch, a failed
// write) are reported here as FLM lines and end in the fatal stop.
#include "engine/files/logical_units.h"

#include <string>

#include "engine/files/fatal_stop.h"
#include "engine/files/file_manager.h"
#include "engine/files/formatted_io.h"
#include "engine/files/service_seam.h"
#include "platform/console.h"
#include "platform/platform.h"

namespace korva {

UnithdRecord UNITHD;

namespace {

// Catalogue messages of the unit layer.
constexpr int kMsgUnitOutOfRange = 239;  // item: the unit
constexpr int kMsgBadMode = 240;         // item: the mode character
constexpr int kMsgNoFileName = 241;     // item: the unit
constexpr int kMsgBadForm = 242;
constexpr int kMsgUnitNotOpen = 243;  // item: the unit
constexpr int kMsgWriteUnit = 244;    // console, with the unit
constexpr int kMsgWriteNotOpen = 245;
constexpr int kMsgReadUnit = 246;  // console, with the unit
constexpr int kMsgReadNotOpen = 247;
// Catalogue messages of the record I/O facility's failures.
constexpr int kMsgUnitWriteFailed = 251;
constexpr int kMsgUnitOpenFailed = 252;
constexpr int kMsgUnitReadFailed = 253;

constexpr int kListingUnit = 6;
constexpr std::int16_t kClosed = -1;

std::string trimmed(std::string name) {
    name = name.substr(0, name.find('\0'));
    while (!name.empty() && name.back() == ' ') name.pop_back();
    return name;
}

bool in_range(std::int32_t unit) { return unit >= 1 && unit <= kMaxUnit; }

// A stream routine called for a unit that is out of range or not a open stream unit.
[[noreturn]] void stream_misuse(std::int32_t unit, int first, int second) {
    write_console_items({std::string_view(SERVICES.message_text(first)), unit});
    print_and_console(SERVICES.message_text(second));
    ABEND();
}

std::int32_t open_stream_slot(std::int32_t unit, int first, int second) {
    if (!in_range(unit) || UNITHD.ihandle[static_cast<std::size_t>(unit)] < 1)
        stream_misuse(unit, first, second);
    return UNITHD.ihandle[static_cast<std::size_t>(unit)];
}

// The record I/O facility failed on a unit with no error branch: FLM line, error code, stop.
void report_unit_failure(IoOperation operation, int unit, int error) {
    std::string_view prefix = operation == IoOperation::Open   ? "0***E* FLM113 --- "
                              : operation == IoOperation::Read ? "0***E* FLM114 --- "
                                                               : "0***E* FLM112 --- ";
    int message = operation == IoOperation::Open   ? kMsgUnitOpenFailed
                  : operation == IoOperation::Read ? kMsgUnitReadFailed
                                                   : kMsgUnitWriteFailed;
    // FLM112's text follows the name of the routine that failed, as the file manager's FWRITE
    // does: the facility's statement, WRITE or CLOSE (which sends what a unit gathered).
    std::string_view routine = operation == IoOperation::Write   ? "WRITE"
                               : operation == IoOperation::Close ? "CLOSE"
                                                                 : "";
    std::string line = std::string(prefix) + std::string(routine) +
                       SERVICES.message_text(message) + " " + std::to_string(unit);
    PLATFORM.last_error = error;
    std::string file = PLATFORM.units.name(unit);
    if (file.empty()) file = PLATFORM.units.last_connected_name();
    // The listing itself failing is reported on the console only, so that the report does not
    // fail in its turn and the fatal stop (which deletes the parameter file) is reached.
    if (unit == kListingUnit && operation != IoOperation::Open) {
        console_line(line);
        report_listing_failure(file, error);
    } else {
        print_and_console(line);
        report_file_failure(file, error);
    }
    ABEND();
}

}  // namespace

void UINIT() {
    UNITHD.ihandle.fill(kClosed);
    UNITHD.form.fill(' ');
    UNITHD.use_mode = 0;
    PLATFORM.io_error = report_unit_failure;
}

void UOPEN(std::int32_t unit, char mode, char form) {
    if (!in_range(unit)) fatal_report(kMsgUnitOutOfRange, {unit});
    std::int32_t access = 0;
    UnitSpec spec;
    if (mode == 'W') {
        // Create when absent, and replace what an existing file held.
        access = kAccessWrite;
        spec.action = UnitAction::ReadWrite;
        spec.status = UnitStatus::Replace;
        UNITHD.use_mode = 0;
    } else if (mode == 'R') {
        access = kAccessRead;
        spec.action = UnitAction::Read;
        spec.status = UnitStatus::Old;
        UNITHD.use_mode = 1;
    } else {
        fatal_report(kMsgBadMode, {std::string_view(&mode, 1)});
    }
    std::string name = trimmed(SERVICES.unit_path(unit, UNITHD.use_mode));
    if (name.empty()) fatal_report(kMsgNoFileName, {unit});
    std::size_t u = static_cast<std::size_t>(unit);
    switch (form) {
        case 'S': {
            // What the unit kept earlier in the step (the compiled recode program on its work
            // unit) is its own to replace, as for the record forms.
            PLATFORM.outputs.release_unit(unit);
            std::int32_t slot = -1;
            FOPEN(slot, name, access);
            UNITHD.ihandle[u] = static_cast<std::int16_t>(slot);
            // The unit number is taken in the record units too: one number space.
            if (slot > 0) PLATFORM.units.hold(unit);
            break;
        }
        case 'B':
        case 'U':
        case 'F':
            spec.form = form == 'B'   ? UnitForm::Binary
                        : form == 'U' ? UnitForm::Unformatted
                                      : UnitForm::Formatted;
            PLATFORM.units.open(unit, name, spec);
            UNITHD.ihandle[u] = 0;
            break;
        default:
            fatal_report(kMsgBadForm, {});
    }
    UNITHD.form[u] = form;
}

void UISOPN(std::int32_t unit, bool& flag) {
    if (!in_range(unit)) fatal_report(kMsgUnitNotOpen, {unit});
    flag = UNITHD.ihandle[static_cast<std::size_t>(unit)] != kClosed;
}

void UCLOSE(std::int32_t unit, char disposition) {
    std::int16_t handle =
        unit >= 1 && unit <= kUnitStates ? UNITHD.ihandle[static_cast<std::size_t>(unit)] : kClosed;
    if (!in_range(unit) || handle == kClosed) {
        write_console_items({" unit= ", unit, "ihandle(unit)=", handle});
        fatal_report(kMsgUnitNotOpen, {unit});
    }
    bool remove = disposition == 'D';
    if (UNITHD.form[static_cast<std::size_t>(unit)] == 'S') {
        FDETACH(handle);
        PLATFORM.units.release(unit);
        if (remove) {
            SERVICES.free_unit(unit);
            std::string name = trimmed(SERVICES.unit_path(unit, UNITHD.use_mode));
            FDELETE(name);
        }
    } else {
        PLATFORM.units.close(unit, remove);
    }
    SERVICES.free_unit(unit);
    UNITHD.ihandle[static_cast<std::size_t>(unit)] = kClosed;
}

void UWRITL(std::int32_t unit, std::string_view text) {
    std::int32_t slot = open_stream_slot(unit, kMsgWriteUnit, kMsgWriteNotOpen);
    std::string_view line = text.substr(0, text.find('\n'));
    FWRITE(slot, line.data(), static_cast<std::int32_t>(line.size()));
    FWRITE(slot, "\r\n", 2);
}

bool UREADL(std::int32_t unit, std::span<char> line, std::int32_t maxlen) {
    std::int32_t slot = open_stream_slot(unit, kMsgReadUnit, kMsgReadNotOpen);
    return fgetl(slot, line, maxlen);
}

}  // namespace korva
