// PRTTXT: the print service's listing of the statement the statement reader holds in STMCOM.
#include "engine/core/print_service.h"
#include "engine/core/statement_reader.h"

namespace korva {

void PRTTXT() { print_statement_text(TextView(STMCOM.text.data(), kStatementSize)); }

}  // namespace korva
