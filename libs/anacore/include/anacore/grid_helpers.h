/* Showing a table of numbers in a window: cell-cursor navigation, column widths from cell
   boundaries, column number formats, one value into a field, text colours and a logical font. */
#ifndef ANACORE_GRID_HELPERS_H
#define ANACORE_GRID_HELPERS_H

#include "anacore/drawing_types.h"

ANACORE_BEGIN_DECLS

/* Moves the cell cursor (row, col in the window) and the window (top, left) of an R x C grid
   showing VR x VC cells (VR <= R, VC <= C) for the virtual key; all makes Home and End move the
   rows too. The keys handled, by virtual-key code:
     0x21 Page Up    row > 0: row = 0; else top = 0 when top < VR, else top - VR
     0x22 Page Down  row < VR - 1: row = VR - 1; else top = min(top + VR, R - VR)
     0x23 End        left = C - VC, col = VC - 1; with all also top = R - VR, row = VR - 1
     0x24 Home       left = 0, col = 0; with all also top = 0, row = 0
     0x25 Left       col - 1 when col > 0, else left - 1 when left > 0
     0x26 Up         row - 1 when row > 0, else top - 1 when top > 0
     0x27 Right      col + 1 when col < VC - 1, else left + 1 when left + VC < C
     0x28 Down       row + 1 when row < VR - 1, else top + 1 when top + VR < R
   OUT: change (0, 1 cursor moved, 2 window moved), vchanged/hchanged with vpos/hpos following
   top/left. Returns 1 when the key is one of these (also when nothing moves), else 0 with change,
   vchanged and hchanged 0 and nothing else written. */
ANACORE_API int32_t ANACORE_CALL Engine(int32_t R, int32_t C, int32_t VR, int32_t VC,
                                        int32_t* top, int32_t* left, int32_t* row, int32_t* col,
                                        int32_t* vpos, int32_t* hpos, int32_t key, int32_t all,
                                        int32_t* change, int32_t* vchanged, int32_t* hchanged);

/* widths[i] = (bounds[i + 1] - bounds[i]) / unit, truncated; all 0 for unit 0. */
ANACORE_API void ANACORE_CALL ColWidthByCell(int32_t n, int32_t unit, const int32_t* bounds,
                                             int32_t* widths);

/* Formats value with fmt (one floating conversion) into buf, cut to width characters with '>'
   last when longer; writes at most width + 1 bytes, "" for any other format. Returns the length
   of the full text. */
ANACORE_API int32_t ANACORE_CALL FormImageValue(char* buf, const char* fmt, const int32_t* unused,
                                                double value, int32_t width);

/* Chooses a fixed-point or 3-digit general format fitting the n values in W characters (W is
   kept within -99..999). OUT: fmt (8 bytes), lead (spare leading positions). */
ANACORE_API void ANACORE_CALL GetColumnsFormat(int32_t n, char* fmt, int32_t* lead,
                                               const float* x, int32_t W);

/* Sets the background colour, then the text colour, of the device context. */
ANACORE_API void ANACORE_CALL settextcolors(anacore_dc* dc, uint32_t text_color,
                                            uint32_t back_color);

/* Fills lf from the 16-bit height, width, angle and family code (1 script, 2 modern, 3 roman,
   4 decorative, 5 swiss) and at most 31 characters of face (or none). Returns 1. */
ANACORE_API int32_t ANACORE_CALL _SetFont(const void* unused1, const void* unused2,
                                          anacore_logfont* lf, int32_t height, int32_t width,
                                          int32_t angle, int32_t family, const char* face);

ANACORE_END_DECLS

#endif
