/* Outlines, filled rectangles, relative polygons and horizontal or vertical text, drawn through
   the caller's device context with its current pen, brush, font and text alignment. A null
   device context draws nothing: Polylnrel, MyVtextDraw and V_TextOut still return their fixed
   result, the others return 0. */
#ifndef ANACORE_DRAWING_H
#define ANACORE_DRAWING_H

#include "anacore/drawing_types.h"

ANACORE_BEGIN_DECLS

/* Mode 0 outline by lines (corner (right, bottom) included), mode 1 filled rectangle, other
   modes nothing; all arguments but dc count by their low 16 bits. Result: the last drawing
   call's success flag. */
ANACORE_API int32_t ANACORE_CALL MyRectangle(anacore_dc* dc, int32_t mode, int32_t left,
                                             int32_t top, int32_t right, int32_t bottom);

/* The closed polygon of the n points (x0 + dx[i], y0 + dy[i]), filled first when fill is 1;
   nothing for n < 1. Returns 0. */
ANACORE_API int32_t ANACORE_CALL Polylnrel(anacore_dc* dc, int32_t n, int32_t fill, int32_t x0,
                                           int32_t y0, const int32_t* dx, const int32_t* dy);

/* Text rotated a quarter turn counter-clockwise by copying pixels, in box (or at (x, y) when box
   is null). Returns 1. */
ANACORE_API int32_t ANACORE_CALL MyVtextDraw(anacore_dc* dc, const anacore_rect* box, int32_t x,
                                             int32_t y, uint32_t text_color, uint32_t back_color,
                                             const char* text);

/* Average character width of the measuring surface's font. */
ANACORE_API int32_t ANACORE_CALL AveGetDigitWidth(anacore_dc* dc);

/* Length along the baseline of the first count characters, scaled by the pixel's height over
   its width when printing on a surface whose pixels are taller than wide. */
ANACORE_API int32_t ANACORE_CALL GetVTextExtent(anacore_dc* dc, const char* text, int32_t count);

/* Places a text in the current (escapement 900) font upward in the rectangle: centred when it
   fits, else cut to what fits with ':' last, from the bottom. Returns 1. */
ANACORE_API int32_t ANACORE_CALL V_TextOut(anacore_dc* dc, int32_t left, int32_t top,
                                           int32_t right, int32_t bottom, const char* text);

/* Sets the colours (kept), then mode 0 text at (x, y), mode 1 MyVtextDraw. Returns 1 for mode 0
   or 1, 0 for any other mode (colours set, nothing drawn) and 0 for a null device context. */
ANACORE_API int32_t ANACORE_CALL MyTextOut(anacore_dc* dc, int32_t x, int32_t y,
                                           uint32_t text_color, uint32_t back_color,
                                           int32_t mode, const char* text);

/* Text in a cell with the given colours (restored after): mode 0 centred when narrower than the
   cell less 2, else left-aligned and clipped; mode 1 V_TextOut. 1 when drawn (mode 0 or 1). */
ANACORE_API int32_t ANACORE_CALL MyDrawText(anacore_dc* dc, int32_t left, int32_t top,
                                            int32_t right, int32_t bottom, uint32_t text_color,
                                            uint32_t back_color, int32_t mode, const char* text);

ANACORE_END_DECLS

#endif
