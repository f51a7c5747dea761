/* Laying out and drawing a table of numbers: the grid with its headers, the column formats of a
   data block and the formatted values in the cells. */
#ifndef ANACORE_GRID_DRAWING_H
#define ANACORE_GRID_DRAWING_H

#include "anacore/drawing_types.h"

ANACORE_BEGIN_DECLS

/* Fits (a count of 0) or divides the area into rows and columns beside the header styles given;
   draws the cells and headers only when both counts were given and draw is not 0. OUT: row
   height, column width, counts, col_x (n_cols + 1), row_y (n_rows + 1). Returns 1, or 0 when
   not one row or column fits. */
ANACORE_API int32_t ANACORE_CALL DrawGrid(anacore_grid_header_style* row_style,
                                          anacore_grid_header_style* col_style,
                                          int32_t show_rows, int32_t show_cols,
                                          const anacore_rect* area, anacore_dc* dc,
                                          const void* unused1, const void* unused2,
                                          int32_t* row_height, int32_t* col_width,
                                          int32_t* n_cols, int32_t* n_rows, int32_t* col_x,
                                          int32_t* row_y, const char* const* col_headers,
                                          const char* const* row_headers, int32_t draw);

/* GetColumnsFormat of every column of the matrix (row-major n_rows x n_cols) or, when it is null,
   of the column arrays. OUT: formats (n_cols x 8 bytes), leads. Returns 1. */
ANACORE_API int32_t ANACORE_CALL Formats(int32_t n_rows, int32_t n_cols, const int32_t* widths,
                                         const float* matrix, const float* const* columns,
                                         const void* unused1, const void* unused2, char* formats,
                                         int32_t* leads);

/* Draws rows first_row.. and columns first_col.. of the block (matrix with row_length values per
   row, or the column arrays) into the laid-out cells, each value by FormImageValue with its
   column's format and width. Returns 1. */
ANACORE_API int32_t ANACORE_CALL FloatFilling(anacore_dc* dc, const void* unused,
                                              int32_t row_length, int32_t n_rows, int32_t n_cols,
                                              int32_t first_row, int32_t first_col,
                                              const int32_t* widths, const int32_t* col_x,
                                              const int32_t* row_y, const float* matrix,
                                              const float* const* columns, const char* formats,
                                              const int32_t* passed_on);

ANACORE_END_DECLS

#endif
