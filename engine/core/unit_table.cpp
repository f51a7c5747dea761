// Unit and definition-name table: the definitions-file reader FILINI, the binders DEFUNT and
// DEFDD, unit allocation (ALLUN, DDUNIT, UNTPTH, FREUNT) and the completion of relative file
// names (DFLDIR, ABSPTH, JOINPT). A completed name that would pass the 254-character limit is
// refused, never cut: a cut name may well be another existing file.
#include "engine/core/unit_table.h"

#include <algorithm>
#include <cerrno>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/definitions_layout.h"
#include "engine/core/guarded_files.h"
#include "engine/core/job_state.h"
#include "engine/core/listing_markup.h"
#include "engine/core/message_lines.h"
#include "engine/core/message_numbers.h"
#include "engine/core/print_service.h"
#include "engine/files/fatal_stop.h"
#include "engine/files/field_conversion.h"
#include "engine/files/file_manager.h"
#include "engine/files/format_text.h"
#include "engine/files/little_endian.h"
#include "engine/files/service_seam.h"
#include "platform/path_adapter.h"
#include "platform/platform.h"
#include "platform/process_stop.h"

namespace korva {

UnitabRecord UNITAB;

namespace {

// The invalid-call line of ALLUN is one of the engine's own format texts.
constexpr std::string_view kAllunInvalid = "('0***E* FLM139 --- ALLUN: Invalid parameter')";

// A definitions-file line: name in columns 1-8, file name in 10-53, record length in 55-59.
constexpr std::string_view kDefinitionFormat = "(A8,1X,A44,1X,I5)";
constexpr int32_t kLineFileWidth = 44;
// Record lengths are 16-bit in the table.
constexpr int32_t kReclenMax = 32767;
// The dictionary record length a DICT name gets when none is given.
constexpr int32_t kDictRecordLength = 80;
// The listing and the setup copy keep their files through a reset.
constexpr int32_t kListingUnit = 6;
constexpr int32_t kCopyUnit = 50;
// Use modes of an allocation, and the status a unit allocated for writing keeps.
constexpr int32_t kWriting = 0, kReading = 1;
constexpr int16_t kAllocatedForWriting = 1;

bool is_blank(TextView text) { return text.trimmed_size() == 0; }

// The work files look their unit up on every record: the name is padded once, and each slot
// compared as one 8-byte word.
int32_t find_name(TextView name) {
    static_assert(DdName::size() == sizeof(uint64_t));
    const uint64_t key = load_u64(DdName(name).data());
    for (int32_t i = 0; i < kNameSlots; ++i)
        if (load_u64(UNITAB.ddname[i].data()) == key) return i;
    return -1;
}

int32_t free_slot() {
    for (int32_t i = 0; i < kNameSlots; ++i) {
        if (is_blank(UNITAB.ddname[i])) return i;
    }
    return -1;
}

FileName& upath(int32_t unit) { return UNITAB.upath[unit - 1]; }
int16_t& ustat(int32_t unit) { return UNITAB.ustat[unit - 1]; }
int16_t& urecl(int32_t unit) { return UNITAB.urecl[unit - 1]; }

void set_unit_file(int32_t unit, TextView file, int32_t reclen, bool by_name) {
    upath(unit) = FileName(file);
    if (reclen != 0) urecl(unit) = static_cast<int16_t>(reclen);
    UNITAB.ubynam[unit - 1] = by_name;
}

// The unit DEFDD gives a file: the one already holding it, else the lowest undefined unit, else
// the highest unit no name is bound to.
int32_t choose_unit(TextView file) {
    const FileName wanted(file);
    for (int32_t u = 1; u <= kTableUnits; ++u) {
        if (upath(u) == wanted) return u;
    }
    for (int32_t u = 1; u <= kTableUnits; ++u) {
        if (is_blank(upath(u))) return u;
    }
    for (int32_t u = kTableUnits; u >= 1; --u) {
        bool bound = std::any_of(UNITAB.ddunum.begin(), UNITAB.ddunum.end(),
                                 [u](int16_t v) { return v == u; });
        if (!bound) return u;
    }
    return 0;
}

// The lines of the open definitions file. An end-of-file mark ends the file, as in every text
// the engine reads: what its line holds before it is the last line, and the lines after it are
// counted, not read.
std::vector<std::string> read_definition_lines() {
    std::vector<std::string> lines;
    std::string line;
    bool marked = false;
    int64_t after_mark = 0;
    while (true) {
        IoResult result = PLATFORM.units.read_record(kDefinitionsUnit, line);
        if (result == IoResult::End) break;
        if (result == IoResult::Error) io_failure(IoOperation::Read, kDefinitionsUnit, EIO);
        if (marked) {
            ++after_mark;
            continue;
        }
        if (const size_t mark = line.find(kEndOfFileChar); mark != std::string::npos) {
            marked = true;
            if (line.find_first_not_of('\r', mark + 1) != std::string::npos) ++after_mark;
            line.resize(mark);
            if (mark == 0) continue;
        }
        lines.push_back(line);
    }
    warn_lines_after_end_mark(after_mark);
    return lines;
}

// One line of the definitions file, split into its three fields.
struct DefinitionLine {
    DdName name;
    FileName file;
    int32_t reclen = 0;
    bool readable = true;  // false when the record-length field is not a number that fits
};

// Reads a line with the file's own format; short lines read as padded with blanks.
DefinitionLine split_line(const std::string& line) {
    DefinitionLine out;
    int32_t reclen = 0;
    std::span<char> name(out.name.data(), kDdNameWidth);
    std::span<char> file(out.file.data(), kLineFileWidth);
    bool supplied = false;
    const std::array<FormatTarget, 3> targets = {FormatTarget(name), FormatTarget(file),
                                                 FormatTarget(reclen)};
    FormatStatus status = format_read(kDefinitionFormat, targets, [&](std::string& record) {
        if (supplied) return false;
        record = line;
        supplied = true;
        return true;
    });
    out.readable = status == FormatStatus::Ok && reclen >= 0 && reclen <= kReclenMax;
    out.reclen = out.readable ? reclen : 0;
    return out;
}

// The unit number of an FTnn name: columns 3-4 converted as a 2-column integer field.
std::optional<int32_t> unit_of_name(const DdName& name) {
    std::array<char, 4> binary{};
    int32_t status = 0;
    CNVFLD(name, 3, 2, 0, 'C', TextRef(binary.data(), 4), 1, 4, 0, 'I', TextView(), status);
    if (status != 0) return std::nullopt;
    return load_i32(binary.data());
}

void read_definition(const DefinitionLine& line, int32_t reset) {
    FileName file = line.file;
    int32_t join_error = 0;
    DFLDIR(file, join_error);
    const bool completed = !(file == line.file);
    const bool unit_name = line.name.str().starts_with("FT");
    const bool refused_here = !line.readable || join_error != 0;

    if (unit_name) {
        std::optional<int32_t> unit = unit_of_name(line.name);
        if (!unit) stop_with_message(msg::kDefinitionsUnitNumber, {line.name.str()});
        if (reset == 1 && (*unit == kListingUnit || *unit == kCopyUnit)) return;
        int32_t ierr = 1;
        if (!refused_here) DEFUNT(*unit, line.name, file, line.reclen, reset, ierr);
        if (ierr != 0) stop_with_message(msg::kDefinitionsUnitRefused, {*unit});
        if (*unit == 9) UNITAB.matnam = file;
        if (*unit == 47 && completed) UNITAB.datnam = line.file;
        if (*unit == 48 && completed) UNITAB.dicnam = line.file;
        return;
    }
    if (reset != 0) return;
    int32_t ierr = 1;
    int32_t reclen = line.reclen;
    if (!refused_here) DEFDD(line.name, file, reclen, 0, ierr);
    if (ierr != 0) stop_with_message(msg::kDefinitionsNameRefused, {line.name.str()});
}

// Directory a relative name's extension calls for; none for other extensions.
std::optional<TextView> directory_for(TextView file) {
    const int32_t length = file.trimmed_size();
    if (length <= 4) return std::nullopt;
    std::string ext(file.sub(length - 3, 4).str());
    for (char& c : ext) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    if (ext == ".TMP") return SETCOM.temp_path.view();
    if (ext == ".DIC" || ext == ".DAT") return SETCOM.data_path.view();
    if (ext == ".LST" || ext == ".SET") return SETCOM.work_path.view();
    return std::nullopt;
}

// A program (or the engine) asked for a unit by number whose file is a symbolic name's: the
// run log, the input dictionary, ... Opening it would empty that file, so the step ends here.
[[noreturn]] void refuse_named_unit(int32_t unit) {
    EBEGIN(1);
    print_message(msg::kWorkUnitHoldsNamedFile, {unit});
    PRTLNG(message_text(msg::kWorkUnitNamedFile), upath(unit), -1);
    EEND();
    refuse_step();
}

// True when the file of unit is one the engine is writing through a unit in use for writing
// (the listing, an output dataset), unit itself included: reading it would read the lines being
// written, and never reach the end.
bool written_now(int32_t unit) {
    auto host = [](int32_t u) {
        std::string_view name = upath(u).view().until_nul();
        MappedPath mapped = map_path(name.substr(0, TextView(name).trimmed_size()), *PLATFORM.files);
        return mapped.kind == PathKind::File ? PLATFORM.files->full_name(mapped.path) : std::string();
    };
    const std::string wanted = host(unit);
    if (wanted.empty()) return false;
    for (int32_t u = 1; u <= kTableUnits; ++u) {
        if (ustat(u) == kAllocatedForWriting && (u == unit || host(u) == wanted)) return true;
    }
    return false;
}

// The file's line says no more than which file it is: an output opened before may well have
// changed it.
[[noreturn]] void refuse_written_input(TextView name, int32_t unit) {
    EBEGIN(1);
    print_message(msg::kInputIsWritten, {DdName(name).str()});
    PRTLNG(message_text(msg::kFailedFileName), upath(unit), -1);
    EEND();
    refuse_step();
}

}  // namespace

void FILINI(TextView file, int32_t reset) {
    if (reset == 0) {
        UNITAB = UnitabRecord{};
        // The unit layer finds its files and frees its units through this table from now on.
        SERVICES.unit_path = [](int unit, int use_mode) {
            FileName name;
            int32_t reclen = 0;
            UNTPTH(unit, name, reclen, use_mode);
            return std::string(name.str());
        };
        SERVICES.free_unit = [](int unit) { FREUNT(unit); };
    }
    UNITAB.matnam = FileName();
    UNITAB.datnam = FileName();
    UNITAB.dicnam = FileName();
    UNITAB.matflg = false;

    std::string_view name = file.until_nul();
    name = name.substr(0, TextView(name).trimmed_size());
    if (PLATFORM.units.connect(kDefinitionsUnit, name,
                               UnitSpec{UnitAction::Read, UnitStatus::Old}) != 0) {
        // The reader's name field holds no name yet when the file cannot be opened.
        stop_with_message(msg::kDefinitionsNotOpened, {DdName().str()});
    }
    const std::vector<std::string> lines = read_definition_lines();
    PLATFORM.units.close(kDefinitionsUnit, false);
    // Every line is judged before any is used, so that one run names all that need mending.
    int32_t faults = 0;
    for (size_t n = 0; n < lines.size(); ++n) {
        if (const int32_t reason = definitions_line_fault(lines[n])) {
            report_message(msg::kDefinitionsLineFault,
                           {int32_t(n + 1), definitions_line_name(lines[n]),
                            std::string_view(message_text(reason))});
            ++faults;
        }
    }
    if (faults > 0) stop_with_message(msg::kDefinitionsLayoutStop, {faults});
    for (const std::string& line : lines) read_definition(split_line(line), reset);
}

void DEFUNT(int32_t unit, TextView name, TextView file, int32_t reclen, int32_t reset,
            int32_t& ierr) {
    if (unit < 1 || unit > kTableUnits || (reset != 0 && reset != 1) || is_blank(file)) {
        stop_with_message(msg::kDefineUnitInvalid);
    }
    ierr = 1;
    if (reset == 0) {
        if (!is_blank(upath(unit))) {
            stop_with_message(msg::kUnitAlreadyDefined, {unit, upath(unit).str()});
        }
        if (!is_blank(name)) {
            if (find_name(name) >= 0) return;
            int32_t slot = free_slot();
            if (slot < 0) return;
            UNITAB.ddname[slot] = DdName(name);
            UNITAB.ddunum[slot] = static_cast<int16_t>(unit);
        }
    } else {
        if (ustat(unit) != 0) return;
        if (!is_blank(name)) {
            int32_t slot = find_name(name);
            if (slot < 0) slot = free_slot();
            if (slot < 0) return;
            UNITAB.ddname[slot] = DdName(name);
            UNITAB.ddunum[slot] = static_cast<int16_t>(unit);
        }
    }
    set_unit_file(unit, file, reclen, false);
    ierr = 0;
}

void DEFDD(TextView name, TextView file, int32_t& reclen, int32_t reset, int32_t& ierr) {
    if ((reset != 0 && reset != 1) || is_blank(file) || is_blank(name)) {
        stop_with_message(msg::kDefineNameInvalid);
    }
    ierr = 1;
    if (name.str().starts_with("DICT") && reclen == 0) reclen = kDictRecordLength;
    int32_t slot = find_name(name);
    if (slot >= 0) {
        if (reset == 0) {
            print_message(msg::kNameAlreadyDefined, {DdName(name).str()});
            return;
        }
    } else {
        slot = free_slot();
        if (slot < 0) {
            print_message(msg::kNameTableFull);
            return;
        }
        UNITAB.ddname[slot] = DdName(name);
    }
    int32_t unit = choose_unit(file);
    if (unit == 0) {
        print_message(msg::kNoUnitFree);
        return;
    }
    UNITAB.ddunum[slot] = static_cast<int16_t>(unit);
    // A name joining the unit that already holds its file leaves the unit as it came.
    const bool joined = upath(unit) == FileName(file);
    // A unit given another file drops the record length of the file it held: a raw data file
    // on the unit of an earlier dictionary would otherwise be read as 80-character records.
    if (!joined) urecl(unit) = 0;
    set_unit_file(unit, file, reclen, joined ? UNITAB.ubynam[unit - 1] : true);
    ierr = 0;
}

void ALLUN(TextView name, int32_t& unit, TextRef file, int32_t& reclen, int32_t mode) {
    unit = 0;
    if (is_blank(name) || mode < -1 || mode > 1) stop_with_format(kAllunInvalid);
    int32_t slot = find_name(name);
    if (slot < 0) {
        if (mode == -1) return;
        stop_with_message(msg::kNameNotDefined, {DdName(name).str()});
    }
    UNITAB.ddunused[slot] = false;
    int32_t bound = UNITAB.ddunum[slot];
    if (bound < 1 || bound > kTableUnits)
        stop_with_message(msg::kNameWithoutUnit, {DdName(name).str()});
    unit = bound;
    if (mode == kReading && written_now(unit)) refuse_written_input(name, unit);
    if (mode == kWriting) note_named_output(name, upath(unit));
    file.assign(upath(unit));
    reclen = urecl(unit);
    if (ustat(unit) != 0) {
        // An output whose file another name holds open would replace it: the step ends.
        if (mode == 0) refuse_output_in_use(name, upath(unit));
        stop_with_message_and_name(msg::kUnitInUseByName, upath(unit));
    }
    ustat(unit) = static_cast<int16_t>(mode + 1);
    UNITAB.lastnm = DdName(name);
}

void DDUNIT(TextView name, int32_t& unit) {
    if (is_blank(name)) stop_with_message(msg::kDdUnitBlankName);
    int32_t slot = find_name(name);
    if (slot < 0) {
        print_message(msg::kDdUnitNotDefined, {DdName(name).str()});
        return;
    }
    UNITAB.ddunused[slot] = false;
    unit = UNITAB.ddunum[slot];
}

void UNTPTH(int32_t unit, TextRef file, int32_t& reclen, int32_t mode) {
    if ((mode != 0 && mode != 1) || unit < 1 || unit > kTableUnits) {
        if (unit == kListingUnit) write_message(kListingUnit, msg::kUnitPathInvalid);
        stop_with_message(msg::kUnitPathInvalid);
    }
    if (UNITAB.ubynam[unit - 1]) refuse_named_unit(unit);
    for (int32_t i = 0; i < kNameSlots; ++i)
        if (UNITAB.ddunum[i] == unit) UNITAB.ddunused[i] = false;
    const std::string name = "FT" + std::string(1, char('0' + unit / 10)) + char('0' + unit % 10);
    if (mode == kReading && written_now(unit)) refuse_written_input(name, unit);
    if (mode == kWriting) guard_work_unit_output(unit, upath(unit));
    file.assign(upath(unit));
    reclen = urecl(unit);
    if (ustat(unit) != 0) stop_with_message_and_name(msg::kUnitInUse, upath(unit));
    ustat(unit) = static_cast<int16_t>(mode + 1);
    UNITAB.lastnm = DdName(name);
}

void FREUNT(int32_t unit) {
    if (unit < 1 || unit > kTableUnits) {
        if (unit != kListingUnit) write_message(kListingUnit, msg::kFreeUnitInvalid);
        stop_with_message(msg::kFreeUnitInvalid);
    }
    ustat(unit) = 0;
}

void note_step_name(TextView name) {
    const int32_t slot = find_name(name);
    if (slot >= 0) UNITAB.ddunused[slot] = true;
}

std::vector<DdName> take_unused_step_names() {
    std::vector<DdName> names;
    for (int32_t i = 0; i < kNameSlots; ++i) {
        if (UNITAB.ddunused[i]) names.push_back(UNITAB.ddname[i]);
        UNITAB.ddunused[i] = false;
    }
    return names;
}

bool ABSPTH(TextView file) { return file(2) == ':' || file(1) == '\\' || file(1) == '/'; }

bool JOINPT(TextRef file, TextView dir) {
    std::string joined(dir.sub(1, dir.trimmed_size()).str());
    if (joined.empty() || joined.back() != '\\') joined += '\\';
    joined += file.view().sub(1, file.view().trimmed_size()).str();
    if (joined.size() > static_cast<size_t>(std::min(kFileNameMax, file.size() - 1))) return false;
    joined += kNul;
    file.assign(joined);
    return true;
}

bool DFLDIR(TextRef file, int32_t& ierr) {
    ierr = 0;
    if (ABSPTH(file)) return false;
    std::optional<TextView> dir = directory_for(file);
    if (dir && !JOINPT(file, *dir)) ierr = 1;
    return true;
}

}  // namespace korva
