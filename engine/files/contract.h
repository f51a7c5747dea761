// The stop for a broken calling contract (an index outside an array the caller sized): a
// programming fault, never a data error, so it ends the process at once instead of letting
// memory be overrun.
#pragma once

namespace korva {

[[noreturn]] void contract_fault(const char* what);

}  // namespace korva
