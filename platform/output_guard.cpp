// The output guard over the platform record's file system, units and handles.
#include "platform/output_guard.h"

#include <algorithm>

#include "platform/path_adapter.h"
#include "platform/platform.h"

namespace korva {

namespace {

// The host file path names now: a staged output's temporary while its step runs.
FileIdentity identity_now(const std::string& path) {
    return PLATFORM.files->identity(PLATFORM.staged.current(path));
}

// Whether the file of full name and identity is the file other names. The other's identity is
// taken afresh: a file deleted since may have passed its inode on to another.
bool is_file_named(const std::string& full, const FileIdentity& identity,
                   const std::string& other) {
    // Equal full names suffice, so files that do not exist yet can match. The identity catches one
    // file reached by two unlike full names, and it counts only when known, so two missing files
    // with different names do not match.
    return full == other || (identity.known && identity == identity_now(other));
}

}  // namespace

// A name that maps to a device or is refused adds no entry. The file itself need not exist yet:
// its full name is kept and matches once it is made.
void OutputGuard::protect(std::string_view name, int role, GuardScope scope) {
    MappedPath mapped = map_path(name, *PLATFORM.files);
    if (mapped.kind != PathKind::File) return;
    Entry entry{identity_now(mapped.path), PLATFORM.files->full_name(mapped.path),
                role, scope};
    // The same file may stand under several roles or scopes. Protected for both the run and the
    // step, it has two entries; end_step drops one and the other still protects the file.
    const bool known = std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) {
        return e.role == role && e.scope == scope && e.full_name == entry.full_name;
    });
    if (!known) entries_.push_back(std::move(entry));
}

void OutputGuard::keep_for_unit(std::string_view name, int unit) {
    MappedPath mapped = map_path(name, *PLATFORM.files);
    if (mapped.kind != PathKind::File) return;
    // A unit keeps one file at most, so its earlier entry goes first. unit must not be 0: entries
    // made by protect carry unit 0 and would be erased with it.
    release_unit(unit);
    entries_.push_back({identity_now(mapped.path),
                        PLATFORM.files->full_name(mapped.path), 0, GuardScope::Step, unit});
}

void OutputGuard::release_unit(int unit) {
    std::erase_if(entries_, [unit](const Entry& e) { return e.unit == unit; });
}

// keep_step_outputs has to run before this, since the lists it copies from are emptied here.
// Run-scope entries and job_outputs_ stay.
void OutputGuard::end_step() {
    std::erase_if(entries_, [](const Entry& e) { return e.scope == GuardScope::Step; });
    forget_step_outputs();
}

void OutputGuard::wrote_by_name(std::string_view name, std::string_view ddname) {
    MappedPath mapped = map_path(name, *PLATFORM.files);
    if (mapped.kind != PathKind::File) return;
    // Repeats are not filtered, and writer_of returns the first match: a file written under OUT1
    // and then OUT2 is reported as OUT1.
    named_outputs_.push_back({PLATFORM.files->full_name(mapped.path), std::string(ddname)});
}

std::string OutputGuard::writer_of(std::string_view name) const {
    MappedPath mapped = map_path(name, *PLATFORM.files);
    if (mapped.kind != PathKind::File) return {};
    const std::string full = PLATFORM.files->full_name(mapped.path);
    const FileIdentity identity = identity_now(mapped.path);
    for (const NamedOutput& output : named_outputs_) {
        if (is_file_named(full, identity, output.full_name)) return output.ddname;
    }
    return {};
}

std::string OutputGuard::output_writer(std::string_view name) const {
    // A definition name takes precedence over a unit's name. The unit outputs are then matched by
    // full name alone, without the identity check writer_of makes.
    if (std::string named = writer_of(name); !named.empty()) return named;
    MappedPath mapped = map_path(name, *PLATFORM.files);
    if (mapped.kind != PathKind::File) return {};
    const std::string full = PLATFORM.files->full_name(mapped.path);
    for (const NamedOutput& output : unit_outputs_) {
        if (output.full_name == full) return output.ddname;
    }
    return {};
}

bool OutputGuard::wrote_by_kept_unit(std::string_view name, std::string_view unit_name) {
    MappedPath mapped = map_path(name, *PLATFORM.files);
    if (mapped.kind != PathKind::File) return false;
    std::string full = PLATFORM.files->full_name(mapped.path);
    const bool first = std::none_of(unit_outputs_.begin(), unit_outputs_.end(),
                                    [&](const NamedOutput& o) { return o.full_name == full; });
    // The first unit to write the file gives its name: if FT03 and then FT04 write it, the second
    // call returns false and the entry keeps FT03.
    if (first) unit_outputs_.push_back({std::move(full), std::string(unit_name)});
    return first;
}

void OutputGuard::keep_step_outputs(int step) {
    for (const auto* outputs : {&named_outputs_, &unit_outputs_})
        for (const NamedOutput& output : *outputs) job_outputs_.push_back({output, step});
}

std::optional<OutputGuard::EarlierOutput> OutputGuard::earlier_writer(std::string_view name) const {
    MappedPath mapped = map_path(name, *PLATFORM.files);
    if (mapped.kind != PathKind::File || !PLATFORM.files->exists(mapped.path)) return {};
    const std::string full = PLATFORM.files->full_name(mapped.path);
    const FileIdentity identity = identity_now(mapped.path);
    // Searched from the end so that the latest writer wins: a file written in steps 2 and 5 yields
    // step 5.
    for (auto j = job_outputs_.rbegin(); j != job_outputs_.rend(); ++j) {
        if (is_file_named(full, identity, j->output.full_name))
            return EarlierOutput{j->output.ddname, j->step};
    }
    return {};
}

void OutputGuard::wrote(const std::string& host_path) {
    std::string full = PLATFORM.files->full_name(host_path);
    if (std::find(step_outputs_.begin(), step_outputs_.end(), full) == step_outputs_.end())
        step_outputs_.push_back(std::move(full));
}

bool OutputGuard::written_in_step(std::string_view name) const {
    MappedPath mapped = map_path(name, *PLATFORM.files);
    if (mapped.kind != PathKind::File) return false;
    const std::string full = PLATFORM.files->full_name(mapped.path);
    return std::find(step_outputs_.begin(), step_outputs_.end(), full) != step_outputs_.end();
}

bool OutputGuard::same_file(std::string_view a, std::string_view b) const {
    MappedPath first = map_path(a, *PLATFORM.files), second = map_path(b, *PLATFORM.files);
    // Devices and refused names never count as the same file, so NUL against NUL gives false.
    if (first.kind != PathKind::File || second.kind != PathKind::File) return false;
    return is_file_named(PLATFORM.files->full_name(first.path),
                         identity_now(first.path),
                         PLATFORM.files->full_name(second.path));
}

std::optional<OutputConflict> OutputGuard::conflict(const std::string& host_path) const {
    const FileIdentity identity = identity_now(host_path);
    const std::string full = PLATFORM.files->full_name(host_path);
    // Entries come first, so a protected file that is also open on a unit is reported with its
    // role. A kept file matches here too, with role 0, its unit and kept true.
    for (const Entry& e : entries_) {
        if (is_file_named(full, identity, e.full_name))
            return OutputConflict{e.role, e.unit, 0, e.unit != 0};
    }
    // Units and handles are searched by identity alone; without one there is nothing left to
    // compare.
    if (!identity.known) return std::nullopt;
    if (int unit = PLATFORM.units.unit_holding(identity)) return OutputConflict{0, unit, 0};
    if (std::intptr_t handle = PLATFORM.handles.handle_holding(identity))
        return OutputConflict{0, 0, handle};
    return std::nullopt;
}

}  // namespace korva
