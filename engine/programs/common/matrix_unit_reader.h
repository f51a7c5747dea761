// MXREAD: one matrix of a matrix file read from a unit, with the echo lines of the listing and
// the text of the message that goes with a refusal. The reading itself is matrix_cards'.
#pragma once

#include <cstdint>

#include "engine/files/fixed_text.h"
#include "engine/programs/common/matrix_cards.h"

namespace korva {

inline constexpr int32_t kMatrixMessageWidth = 80;

// Reads the next matrix from unit (opened for formatted sequential reading) within limits into
// out. datalist > 0 echoes the format and value cards, diclist > 0 the descriptor and label
// cards. status OUT: 0 read, 1 end of file at the descriptor, 121-126 refused; message OUT on
// any status but 0: the message text, blank-padded. Prints nothing else.
void MXREAD(int32_t unit, const matrix::MatrixLimits& limits, matrix::Matrix& out,
            int32_t datalist, int32_t diclist, int32_t& status,
            FixedText<kMatrixMessageWidth>& message);

}  // namespace korva
