// CONCHECK's scratch unit: one unformatted record per test statement (test variable, name,
// CVAR count, CVAR numbers), written while the statements are read and read back once the
// needed list is complete. The unit is deleted when the step ends.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/files/fixed_text.h"
#include "engine/programs/datamgmt/concheck/concheck_state.h"

namespace korva::concheck {

struct ScratchTest {
    int16_t variable = 0;
    FixedText<kNameWidth> name;
    std::vector<int16_t> cvars;
};

// Opens the scratch unit for writing.
void open_tests();
// Writes the record of one test.
void write_test(int16_t variable, TextView name, std::span<const int16_t> cvars);
// Ends the writing and makes the records readable from the first.
void rewind_tests();
// Reads the next test's record.
void read_test(ScratchTest& test);
// Closes the scratch unit, when open, and deletes its file.
void delete_tests();

}  // namespace korva::concheck
