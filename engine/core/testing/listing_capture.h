// Test stand-in for the results listing: a memory platform with unit 6 connected to a memory
// file, fresh page and markup state, and the listing's records read back for checking.
#pragma once

#include <string>
#include <vector>

#include "engine/core/listing_markup.h"
#include "engine/core/print_service.h"
#include "engine/files/service_seam.h"
#include "platform/platform.h"
#include "platform/platform_scope.h"

namespace korva::testing {

inline constexpr const char* kListingFile = "/mem/results.lst";

// Splits file contents at CR LF into records (a last record without CR LF is kept too).
inline std::vector<std::string> split_records(const std::string& bytes) {
    std::vector<std::string> records;
    size_t from = 0;
    while (from < bytes.size()) {
        size_t end = bytes.find("\r\n", from);
        if (end == std::string::npos) {
            records.push_back(bytes.substr(from));
            break;
        }
        records.push_back(bytes.substr(from, end - from));
        from = end + 2;
    }
    return records;
}

class ListingCapture {
public:
    ListingCapture() {
        PLATFORM.units.open(kResultsUnit, kListingFile,
                            UnitSpec{UnitAction::Write, UnitStatus::Replace});
        PAGINI();
        TAGINI();
        BUFRST();
    }
    // The services routed themselves into the seam; later tests get the standalone ones back.
    ~ListingCapture() { reset_services(); }
    ListingCapture(const ListingCapture&) = delete;
    ListingCapture& operator=(const ListingCapture&) = delete;
    // The records written to the listing so far.
    std::vector<std::string> records() const {
        return split_records(platform.files.contents(kListingFile));
    }
    // Console output split into lines.
    std::vector<std::string> console() const {
        std::vector<std::string> lines;
        std::string text = platform.out.str();
        size_t from = 0;
        while (from < text.size()) {
            size_t end = text.find('\n', from);
            if (end == std::string::npos) end = text.size();
            lines.push_back(text.substr(from, end - from));
            from = end + 1;
        }
        return lines;
    }

    PlatformScope platform;
};

}  // namespace korva::testing
