// Recent-file list over the settings files.
#include "platform/ui/core/recent_files.h"

#include <algorithm>
#include <strings.h>

#include "platform/ui/core/profile_file.h"

namespace korva::ui {
namespace {

constexpr int kLongestPath = 4096;

std::string key_of(int i) { return "File" + std::to_string(i + 1); }

}  // namespace

void RecentFiles::add(const std::string& path) {
    if (path.empty()) return;
    // Dropping an earlier entry first moves a repeated name to the front in its new spelling,
    // without pushing another name out.
    remove(path);
    names_.insert(names_.begin(), path);
    if (static_cast<int>(names_.size()) > capacity_) names_.resize(static_cast<std::size_t>(capacity_));
}

void RecentFiles::remove(const std::string& path) {
    std::erase_if(names_, [&](const std::string& n) { return strcasecmp(n.c_str(), path.c_str()) == 0; });
}

void RecentFiles::read(const std::string& ini_path, const std::string& section) {
    names_.clear();
    std::string buf(kLongestPath, '\0');
    for (int i = 0; i < capacity_; ++i) {
        const int n = get_private_profile_string(section, key_of(i), "", buf.data(), kLongestPath, ini_path);
        // Missing and empty entries are skipped, so File1 and File3 alone become names 0 and 1.
        if (n > 0) names_.emplace_back(buf.data(), static_cast<std::size_t>(n));
    }
}

bool RecentFiles::write(const std::string& ini_path, const std::string& section) const {
    bool ok = true;
    for (int i = 0; i < capacity_; ++i) {
        // Slots past the end of the list get null, which removes keys left by a longer list.
        const char* value = i < static_cast<int>(names_.size()) ? names_[i].c_str() : nullptr;
        // The call stands before && ok, so the remaining keys are still tried after one fails.
        ok = write_private_profile_string(section, key_of(i), value, ini_path) && ok;
    }
    return ok;
}

}  // namespace korva::ui
