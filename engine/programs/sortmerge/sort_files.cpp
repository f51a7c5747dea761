// File opening for the engines and the run files of the sort.
#include "engine/programs/sortmerge/sort_files.h"

#include <cerrno>

#include "engine/core/job_state.h"
#include "engine/core/message_lines.h"
#include "engine/files/file_manager.h"
#include "platform/process_id.h"
#include "platform/win32_file.h"

namespace korva {

namespace {

// Messages of the file manager: no free slot, a file that cannot be created.
constexpr int32_t kMsgNoFreeSlot = 263;
constexpr int32_t kMsgCannotCreate = 264;
// Names tried for one run file before giving up: each taken one was left by another run.
constexpr int32_t kNameAttempts = 1000;

std::string trimmed(std::string_view text) {
    size_t n = text.size();
    while (n > 0 && (text[n - 1] == ' ' || text[n - 1] == '\0')) --n;
    return std::string(text.substr(0, n));
}

}  // namespace

int32_t OPNSRT(std::string_view name, char mode) {
    int32_t slot = -1;
    FOPEN(slot, trimmed(name), mode == 'W' ? kAccessWrite : kAccessRead);
    return slot;
}

RunFiles::RunFiles() {
    directory_ = trimmed(SETCOM.temp_path.view().str());
    if (!directory_.empty() && directory_.back() != '\\' && directory_.back() != '/')
        directory_ += '\\';
    tag_ = "KSRT" + std::to_string(process_number()) + "_";
}

RunFiles::~RunFiles() { remove_all(); }

int32_t RunFiles::create() {
    for (int32_t tries = 0; tries < kNameAttempts; ++tries) {
        const std::string name = directory_ + tag_ + std::to_string(++attempts_) + ".TMP";
        int32_t slot = -1;
        if (FALLOC(slot) < 0) {
            print_message(kMsgNoFreeSlot);
            return -1;
        }
        if (create_new_file(slot, name) >= 0) {
            names_.push_back(name);
            return slot;
        }
        // Only a name that is taken is tried again; any other failure is the directory's.
        if (GetLastError() != EEXIST) break;
    }
    print_message(kMsgCannotCreate);
    return -1;
}

int32_t RunFiles::open(int32_t n) const { return OPNSRT(names_[size_t(n - 1)], 'R'); }

void RunFiles::remove(int32_t n) {
    std::string& name = names_[size_t(n - 1)];
    if (name.empty()) return;
    FDELETE(name);
    name.clear();
}

void RunFiles::remove_all() {
    for (int32_t n = 1; n <= count(); ++n) remove(n);
}

}  // namespace korva
