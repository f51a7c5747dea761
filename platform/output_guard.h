// The files no output may replace: before any open for writing creates or empties a file, the
// file is checked against those the engine protects (its input dataset, the listing, the setup,
// ...) and against every file open on a unit or handle. The same host file (device and inode,
// or the full name of a file that does not exist) is refused whatever name reaches it.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"

namespace korva {

// How long a protection holds: the whole run, or the step that asked for it.
enum class GuardScope { Run, Step };

// Why an output was refused.
struct OutputConflict {
    int role = 0;            // the role given to a protected file; 0 for a file held open only
    int unit = 0;            // the numbered unit holding the file open, 0 for none
    std::intptr_t handle = 0;  // the file handle holding it open, 0 for none
    bool kept = false;       // unit has closed the file and keeps it for the step
};

class OutputGuard {
public:
    // Protects the file an engine name denotes; role is the caller's own code for it (not 0).
    void protect(std::string_view name, int role, GuardScope scope);
    // Forgets the protections and the outputs of the step that ends.
    void end_step();
    // Forgets every protection.
    void clear() {
        entries_.clear();
        forget_step_outputs();
        job_outputs_.clear();
    }
    // A numbered unit has closed its file and keeps it: the step's work file, which no other
    // unit or name may write until the step ends.
    void keep_for_unit(std::string_view name, int unit);
    // The unit opens a file again: what it kept is its own once more.
    void release_unit(int unit);
    // Forgets the files the step has opened for writing so far, keeping its protections.
    void forget_step_outputs() {
        step_outputs_.clear();
        named_outputs_.clear();
        unit_outputs_.clear();
    }
    // Notes the file an engine name denotes as one the step writes under the definition name
    // ddname.
    void wrote_by_name(std::string_view name, std::string_view ddname);
    // The definition name under which the step has written the file an engine name denotes;
    // empty when none has.
    std::string writer_of(std::string_view name) const;
    // The definition name, or the name FTnn of a unit the job keeps, under which the step has
    // written the file an engine name denotes; empty when it has written it under neither.
    std::string output_writer(std::string_view name) const;
    // Notes the file an engine name denotes as one the step writes through a numbered unit the
    // job keeps (named FTnn); false when the step has written it so before.
    bool wrote_by_kept_unit(std::string_view name, std::string_view unit_name);
    // Notes a file the step opened for writing.
    void wrote(const std::string& host_path);
    // Whether the step has opened the file an engine name denotes for writing: what it reads
    // back of its own is its output, not one of its inputs.
    bool written_in_step(std::string_view name) const;
    // Keeps what the step numbered step wrote under definition names and through the units the
    // job keeps for the rest of the run.
    void keep_step_outputs(int step);
    // An earlier step's output: the definition name it was written under and the step.
    struct EarlierOutput {
        std::string ddname;
        int step = 0;
    };
    // The earlier step whose output the file an engine name denotes is, when it still exists.
    std::optional<EarlierOutput> earlier_writer(std::string_view name) const;
    // Whether two engine names denote the same host file (one that exists, or one full name).
    bool same_file(std::string_view a, std::string_view b) const;
    // Whether writing host path would replace a protected or open file, and which.
    std::optional<OutputConflict> conflict(const std::string& host_path) const;

    // Told of a refused output before the open fails with EBUSY; the engine's report, which
    // may end the step instead of returning.
    std::function<void(std::string_view name, const OutputConflict& conflict)> refused;

private:
    struct Entry {
        FileIdentity identity;
        std::string full_name;
        int role = 0;
        GuardScope scope = GuardScope::Step;
        int unit = 0;  // the unit that kept it, 0 for a protected file
    };
    std::vector<Entry> entries_;
    std::vector<std::string> step_outputs_;  // full names
    struct NamedOutput {
        std::string full_name;
        std::string ddname;
    };
    std::vector<NamedOutput> named_outputs_;
    std::vector<NamedOutput> unit_outputs_;  // written through the units the job keeps
    struct JobOutput {
        NamedOutput output;
        int step = 0;
    };
    std::vector<JobOutput> job_outputs_;  // the outputs of the steps that ended, latest last
};

}  // namespace korva
