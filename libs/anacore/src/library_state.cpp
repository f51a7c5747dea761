// Definition of the library's between-call state record ANASTATE.
#include "libs/anacore/src/library_state.h"

namespace anacore {

LibraryStateRecord ANASTATE;

}  // namespace anacore
