// TABMAT: the matrix-of-tables mode over the converted requests on work unit 4. The matrices of
// bivariate statistics it prints and writes are not built yet: the requests are passed over,
// and the unit is left rewound for the table loop.
#include "engine/data/scratch_units.h"
#include "engine/programs/tabulation/tables/tables_state.h"

namespace korva::tables {

void TABMAT(TablesState&, Workspace&) { unit_rewind(kMatrixWorkUnit); }

}  // namespace korva::tables
