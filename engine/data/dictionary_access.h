// Dictionary accessors: one attribute of one entry of an open dataset at a time, the variable
// and code-label records kept in ISR09 (GTCARD, GTCRDN, CODLAB, CODLB2, NCARDS), and the
// column element readers. Entries count from 1: the requested variables first. Reads the descriptor
// and DICCOM only.
#pragma once

#include <cstdint>

#include "engine/core/workspace.h"
#include "engine/files/fixed_text.h"

namespace korva {

// Name of entry k (24 characters; blanks when names were not kept). k outside 1..NV: message
// 131 with k and NV on the console and in the listing, then the fatal stop.
void VARNAM(int32_t dataset, Workspace& W, int32_t k, TextRef name);
int32_t VARDEC(int32_t dataset, Workspace& W, int32_t k);  // decimals
int32_t VARMD1(int32_t dataset, Workspace& W, int32_t k);  // MD1 word as held
int32_t VARMD2(int32_t dataset, Workspace& W, int32_t k);  // MD2 word as held
int32_t VARTYC(int32_t dataset, Workspace& W, int32_t k);  // type character code
int32_t VARTYP(int32_t dataset, Workspace& W, int32_t k);  // 1 'A', 2 'I', 3 'F', else 0
int32_t VARWID(int32_t dataset, Workspace& W, int32_t k);  // field width
int32_t VARREF(int32_t dataset, Workspace& W, int32_t k);  // reference, 4 characters
int32_t VARLOC(int32_t dataset, Workspace& W, int32_t k);  // field location in the case
int32_t WRKLOC(int32_t dataset, Workspace& W, int32_t k);  // working location
int32_t WRKWID(int32_t dataset, Workspace& W, int32_t k);  // working width
int32_t WRKDEC(int32_t dataset, Workspace& W, int32_t k);  // working decimals
int32_t WRKTYP(int32_t dataset, Workspace& W, int32_t k);  // working type character code
int32_t VARNCL(int32_t dataset, Workspace& W, int32_t k);  // code-label records
int32_t VARFCL(int32_t dataset, Workspace& W, int32_t k);  // ISR09 record of the first, 0 none
// The variable record of entry k from ISR09: 1; 0 when it has none there; -1 for k outside
// 1..NV (after a console line).
int32_t GTCARD(int32_t dataset, Workspace& W, int32_t k, TextRef record);
// Record n of ISR09: 1 for 1 <= n <= NCARDS, else 0 (record untouched).
int32_t GTCRDN(int32_t n, TextRef record);
// Label (columns 22-29) of code for entry k, or blanks.
FixedText<8> CODLAB(int32_t dataset, Workspace& W, int32_t k, int16_t code);
// As CODLAB; record OUT: the whole code-label record when found (untouched otherwise).
FixedText<8> CODLB2(int32_t dataset, Workspace& W, int32_t k, int16_t code, TextRef record);
// Records written to ISR09 by the datasets of the run.
int32_t NCARDS();
// Element k of a column (workspace index) of n-character texts, characters, 16-bit integers
// (widened) and 32-bit words.
void NAMEEL(TextRef text, int32_t n, int32_t column, int32_t k, Workspace& W);
int32_t ELMCH(int32_t column, int32_t k, Workspace& W);
int32_t ELMI2(int32_t column, int32_t k, Workspace& W);
int32_t ELMI4(int32_t column, int32_t k, Workspace& W);

}  // namespace korva
