// The matrix-of-tables requests: each is checked and kept on work unit 5 while the requests
// are read, then converted onto work unit 4 with its variables' dictionary facts.
#pragma once

#include <cstdint>

#include "engine/programs/tabulation/tables/table_request_reader.h"
#include "engine/programs/tabulation/tables/tables_state.h"

namespace korva::tables {

enum class MatrixRead { Kept, Dropped, Failed };

// Kept: header, record and the two list records are on unit 5. Dropped: a list of 96 or more
// variables (message 4471), nothing of the request is left on unit 5. Failed: an empty list
// (message 4470); the run fails at once.
MatrixRead read_matrix_request(TablesState& s, RequestStatement& q, Workspace& W);

// Unit 5's requests onto unit 4: the weight's facts completed, each list record extended by
// its variables' missing-data codes in scaled units and their positions. Both units rewound.
void convert_matrix_requests(TablesState& s, Workspace& W);

}  // namespace korva::tables
