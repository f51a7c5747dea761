// The options of one COPY step as its parameter statement gives them, and the two phases that
// use them: the listing of the records and the copy to DATAOUT.
#pragma once

#include <cstdint>

#include "engine/core/unit_table.h"
#include "engine/programs/common/program_frame.h"

namespace korva::copy {

struct CopyOptions {
    int32_t list = 0;         // 1: list the records
    int32_t copy = 0;         // 1: copy them to DATAOUT
    int32_t max_records = 0;  // negative: all
    bool double_spacing = false;
    bool ruler = false;
    bool sequence_numbers = false;
    bool input_given = false;
    DdName input;  // definition name of the input file
};

// Reads and echoes the parameter statement; the step ends after the parameter reader's or the
// program's report.
void read_copy_options(CopyOptions& options);

// Lists the input's records in the results listing; gives the number listed.
int32_t list_records(const CopyOptions& options, const program::RunTitle& title);

// Copies the input's records to DATAOUT line by line, each with its own length; gives the
// number copied.
int32_t copy_records(const CopyOptions& options);

}  // namespace korva::copy
