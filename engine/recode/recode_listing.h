// The recode compiler's listing: the numbered echo of each statement (RCECHO), the TEST dump
// of the compiled tables (RCLIST), TOHEX, and the formatted writes the table and COMBINE
// listings share. Counts lines on the recode listing page in RCCOM.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "engine/files/fixed_text.h"
#include "engine/files/format_text.h"

namespace korva {

// RCECHO: prints the statement text (up to its LF) with its number and label, in pieces of
// at most 100 characters cut after a blank or comma. position: not used.
void RCECHO(int32_t position, int32_t number, TextView text);

// RCLIST: the TEST dump of the tables in RCCOM (length: the squeezed statement length).
void RCLIST(int32_t length);

// Writes the records of format applied to values on the recode listing unit (no line count).
void write_recode_listing(std::string_view format, std::span<const FormatValue> values);

// TOHEX: the bytes as 2n hexadecimal digits, high nibble first, in memory order.
std::string TOHEX(std::span<const uint8_t> bytes);

}  // namespace korva
