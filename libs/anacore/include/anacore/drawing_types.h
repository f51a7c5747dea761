/* The records the drawing and format exports take: the caller's device context (an opaque
   pointer to the platform's drawing context), a rectangle, the 60-byte logical font and the
   header style of a table grid. */
#ifndef ANACORE_DRAWING_TYPES_H
#define ANACORE_DRAWING_TYPES_H

#include "anacore/api.h"

/* The caller's device context (a korva::ui::Dc of the platform layer), never read as data. */
typedef struct anacore_dc anacore_dc;

/* right and bottom lie outside the rectangle. */
typedef struct anacore_rect {
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
} anacore_rect;

/* The logical font record, field for field. */
typedef struct anacore_logfont {
    int32_t height;
    int32_t width;
    int32_t escapement;
    int32_t orientation;
    int32_t weight;
    uint8_t italic;
    uint8_t underline;
    uint8_t strike_out;
    uint8_t char_set;
    uint8_t out_precision;
    uint8_t clip_precision;
    uint8_t quality;
    uint8_t pitch_and_family;
    char face_name[32];
} anacore_logfont;

/* The row-header column or the column-header row of a table grid. */
typedef struct anacore_grid_header_style {
    int32_t size;       /* width of the row headers or height of the column headers (in/out) */
    int32_t mode;       /* 0 horizontal text, 1 vertical text (and, for rows, the font below) */
    uint32_t text_color;
    uint32_t back_color;
    int32_t unused[2];
    const anacore_logfont* font; /* selected for vertical row-header texts; may be null */
} anacore_grid_header_style;

/* A column format: a printf format for one float column. */
#define ANACORE_FORMAT_SIZE 8

#endif
