// The stop for a broken calling contract; see contract.h.
#include "engine/files/contract.h"

#include <cstdio>
#include <cstdlib>

namespace korva {

void contract_fault(const char* what) {
    std::fprintf(stderr, "korva: calling contract broken: %s\n", what);
    std::abort();
}

}  // namespace korva
