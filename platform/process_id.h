// The number the operating system gives the running engine, so that scratch files of
// simultaneous jobs sharing one directory can be told apart.
#pragma once

namespace korva {

// The process id of the running engine (positive).
long process_number();

}  // namespace korva
