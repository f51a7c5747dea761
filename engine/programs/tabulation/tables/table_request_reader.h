// TABREQ: one table request statement read against the request keyword table into a request
// record, its kind and its row and column lists.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/programs/tabulation/tables/table_request.h"

namespace korva::tables {

enum class RequestKind { Single, Univariate, Bivariate, Matrix };

struct RequestStatement {
    TableRequest request;
    RequestHeader header{};  // matrix requests only
    RequestKind kind = RequestKind::Single;
    std::vector<int16_t> rows, columns;  // ROWV and COLV up to their first 0
};

// Reads the next request statement (echoed). 0 read; 1 it had errors (reported); 2 no statement
// is left; 3 the weight variable is also a row or column variable.
int32_t TABREQ(RequestStatement& q);

}  // namespace korva::tables
