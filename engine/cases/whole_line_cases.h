// The working record of a case whose one record is a whole line, made as RDCASE makes it, on
// any thread: from a copy of the entries' columns and of the pass's plan taken at the open, so
// that a pass's own work on the read threads starts from the fields RDCASE would give.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/data/dataset_descriptor.h"

namespace korva {

class WholeLineCases {
public:
    // None when a case of the dataset (its data file open) needs more than its one line:
    // several records, a filter, a recode program, missing-data substitution, run mode.
    static std::optional<WholeLineCases> of(const Dataset& D);
    // The working record of the case whose record is line into record (of the dataset's
    // working-record length); false when the line is shorter than its record or RDCASE would
    // do more than convert its fields (a bad field): RDCASE is then to read it.
    bool convert(std::string_view line, char* record) const;
    int32_t record_length() const { return record_length_; }

private:
    struct Entry {
        int16_t loc, wid, dec, wloc, wwid, wdec;
        char type, wtype;
        bool checked;  // a copied number the dataset checks
    };
    bool convert_entry(const Entry& e, const char* buffer, char* record) const;

    std::vector<Entry> entries_;
    std::vector<unsigned char> plan_;  // the pass's plan, when it is used
    int32_t reclen_ = 0;
    int32_t record_length_ = 0;
};

}  // namespace korva
