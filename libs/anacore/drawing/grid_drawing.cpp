// Table grids: layout and drawing (DrawGrid), column formats of a block (Formats) and the values
// in the cells (FloatFilling).
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "anacore/drawing.h"
#include "anacore/grid_drawing.h"
#include "anacore/grid_helpers.h"
#include "libs/anacore/drawing/dc_access.h"

using anacore::drawing::from_dc;
using anacore::drawing::guarded;
using anacore::drawing::to_dc;
using korva::ui::Dc;

namespace {

// Only the height of this sample is used, to size the headers.
constexpr const char* kHeaderSample = "ABWabw123";
// Its height gives the default row height and its width the default column width: 14 characters of
// 7 pixels plus 2 make 100.
constexpr const char* kNumberSample = "123456789.-+eE";
constexpr unsigned kLeftCell = korva::ui::kDtSingleLine | korva::ui::kDtVCenter;  // 0x24

// A missing array or a missing entry gives an empty text, so headers can be left out singly. The
// index is not checked against the array's length.
const char* header_text(const char* const* texts, int i) {
    return texts && texts[i] ? texts[i] : "";
}

// The row-header width for vertical texts: W / 25, at least 14 and twice the height of the
// sample in an upward "Times New Roman".
int vertical_row_header_size(Dc& dc, int area_width, int size) {
    size = std::max(area_width / 25, 14);
    korva::ui::LogFont upward;
    upward.lfEscapement = upward.lfOrientation = 900;
    upward.lfOutPrecision = korva::ui::kOutTtOnlyPrecis;
    upward.set_face("Times New Roman");
    // The sample must be measured while the upward font is selected. The caller's font then goes
    // back, because the row and column measurements in lay_out depend on it.
    const korva::ui::LogFont previous = dc.select_font(upward);
    const int text_height = dc.text_extent(kHeaderSample).cy;
    dc.select_font(previous);
    return std::max(size, 2 * text_height);
}

// The room taken by the row headers (hw) and the column headers (hh), zero without the matching
// style, and whether the row count was worked out here rather than given.
struct GridLayout {
    int hw = 0, hh = 0;
    bool rows_fitted = false;
};

// Steps of the layout; false when not one row or column fits.
bool lay_out(Dc& dc, anacore_grid_header_style* row_style, anacore_grid_header_style* col_style,
             bool show_rows, bool show_cols, const anacore_rect& area, int& row_height,
             int& col_width, int& n_cols, int& n_rows, GridLayout& layout, bool& columns_fitted) {
    const int W = area.right - area.left, H = area.bottom - area.top;
    // The computed size is stored in the caller's style, so it is visible after the call. Printing
    // reserves the room even when the headers are not shown.
    if (row_style && row_style->mode == 1 && (show_rows || dc.is_printing()))
        row_style->size = vertical_row_header_size(dc, W, row_style->size);
    if (col_style && (show_cols || dc.is_printing())) {
        // The product is cut to an integer: a height of 13 gives 19. A larger size set by the
        // caller is kept.
        const int wanted = static_cast<int>(1.5 * dc.text_extent(kHeaderSample).cy);
        col_style->size = std::max(col_style->size, wanted);
    }
    // A style's size takes up room even if its headers are not shown; without a style nothing is
    // reserved.
    layout.hw = row_style ? row_style->size : 0;
    layout.hh = col_style ? col_style->size : 0;
    if (n_rows < 0 || n_cols < 0) return false;

    // A count of zero asks for as many rows as fit, and the answer is written back to the caller.
    // A height that is not zero is used as given. With 200 pixels and rows of 19, the count
    // becomes 10.
    if (n_rows == 0) {
        layout.rows_fitted = true;
        if (row_height == 0) row_height = static_cast<int>(1.5 * dc.text_extent(kNumberSample).cy);
        // A height below 1 fits no row (and would divide by zero).
        if (row_height < 1 || H - row_height - layout.hh < 0) return false;
        // The check above guarantees room for one row, so this is at least 1.
        n_rows = (H - layout.hh) / row_height;
    } else {
        // A given count replaces whatever height was passed in: 200 pixels over 10 rows make 20.
        // Any remainder stays unused at the bottom.
        row_height = (H - layout.hh) / n_rows;
    }
    if (n_cols == 0) {
        columns_fitted = true;
        // The text's width is widened by 2 pixels, the same distance by which FloatFilling insets
        // its text.
        if (col_width == 0) col_width = dc.text_extent(kNumberSample).cx + 2;
        if (col_width < 1 || W - col_width - layout.hw < 0) return false;
        n_cols = (W - layout.hw) / col_width;
    } else {
        col_width = (W - layout.hw) / n_cols;
    }
    return true;
}

void draw_headers(Dc& dc, anacore_grid_header_style* row_style,
                  anacore_grid_header_style* col_style, bool show_rows, bool show_cols,
                  const anacore_rect& area, int n_cols, int n_rows, const int* col_x,
                  const int* row_y, const char* const* col_headers,
                  const char* const* row_headers, int hw, int hh) {
    // The exported helpers take the opaque pointer, so the same context is used in both forms
    // below.
    anacore_dc* adc = from_dc(&dc);
    // Without a column-header style there is no header colour: the headers are not filled.
    const bool filled = col_style != nullptr;
    // When printing, no brush is selected and the rectangles take the one the context already
    // holds.
    const bool brush_selected = filled && !dc.is_printing();
    korva::ui::Brush previous_brush;
    if (brush_selected) previous_brush = dc.select_brush({false, col_style->back_color});
    const int previous_mode = dc.set_bk_mode(korva::ui::kTransparent);
    // The corner above the row headers. A rectangle leaves out its right and bottom edge, so the
    // added 1 makes it meet the first grid lines: edges at 40 and 20 give 0,0,41,21.
    if (filled) dc.rectangle(area.left, area.top, col_x[0] + 1, row_y[0] + 1);

    if (row_style && show_rows) {
        // Row headers are drawn with alignment 0 whatever the caller had set, and the caller's
        // value is put back after the loop.
        const unsigned previous_align = dc.set_text_align(0);
        const bool own_font = row_style->mode == 1 && row_style->font;
        korva::ui::LogFont previous_font;
        // A style's font is used for vertical headers only; otherwise the texts keep the context's
        // current font.
        if (own_font) {
            korva::ui::LogFont font;
            // The bytes are copied as they are, so the font must point to a complete record with
            // LogFont's layout.
            std::memcpy(static_cast<void*>(&font), row_style->font, sizeof font);
            previous_font = dc.select_font(font);
        }
        for (int j = 0; j < n_rows; ++j) {
            // Neighbouring headers share a border line: with rows at 20, 40 and 60 the rectangles
            // run from 20 to 41 and from 40 to 61.
            if (filled) MyRectangle(adc, 1, area.left, row_y[j], area.left + hw + 1, row_y[j + 1] + 1);
            MyDrawText(adc, area.left, row_y[j], area.left + hw, row_y[j + 1], row_style->text_color,
                       row_style->back_color, row_style->mode, header_text(row_headers, j));
        }
        if (own_font) dc.select_font(previous_font);
        dc.set_text_align(previous_align);
    }
    if (col_style && show_cols) {
        for (int i = 0; i < n_cols; ++i) {
            // With the pen in the fill colour the rectangle shows no border of its own. The
            // caller's pen must be back before the outline, which is drawn with it.
            const korva::ui::Pen previous_pen = dc.select_pen({korva::ui::PenStyle::Solid, 1, col_style->back_color});
            MyRectangle(adc, 1, col_x[i], area.top, col_x[i + 1], area.top + hh);
            dc.select_pen(previous_pen);
            MyRectangle(adc, 0, col_x[i], area.top, col_x[i + 1], area.top + hh);
            // The text area is one pixel smaller on each side to stay off the outline: a cell
            // 40,0,100,20 gives 41,1,99,19.
            MyDrawText(adc, col_x[i] + 1, area.top + 1, col_x[i + 1] - 1, area.top + hh - 1,
                       col_style->text_color, col_style->back_color, col_style->mode,
                       header_text(col_headers, i));
        }
    }
    if (brush_selected) dc.select_brush(previous_brush);
    dc.set_bk_mode(previous_mode);
}

}  // namespace

// Usually called twice with the same variables. Zero counts make the first call fit rows or
// columns and return 1 without drawing; the second finds the counts filled in and draws. The size
// and count pointers must not be null, and for drawing col_x and row_y need one entry more than
// the counts. The result is 0 for a null context or area, or when nothing fits.
ANACORE_API int32_t ANACORE_CALL DrawGrid(anacore_grid_header_style* row_style,
                                          anacore_grid_header_style* col_style,
                                          int32_t show_rows, int32_t show_cols,
                                          const anacore_rect* area, anacore_dc* dc, const void*,
                                          const void*, int32_t* row_height, int32_t* col_width,
                                          int32_t* n_cols, int32_t* n_rows, int32_t* col_x,
                                          int32_t* row_y, const char* const* col_headers,
                                          const char* const* row_headers, int32_t draw) {
    return guarded<int32_t>(0, [&]() -> int32_t {
        Dc* d = to_dc(dc);
        if (!d || !area) return 0;
        GridLayout layout;
        bool columns_fitted = false;
        if (!lay_out(*d, row_style, col_style, show_rows != 0, show_cols != 0, *area, *row_height,
                     *col_width, *n_cols, *n_rows, layout, columns_fitted))
            return 0;
        // Fitting either direction ends the call here, before the edges are written, so col_x and
        // row_y hold nothing new yet.
        if (columns_fitted || layout.rows_fitted || draw == 0) return 1;

        col_x[0] = area->left + layout.hw;
        for (int i = 1; i <= *n_cols; ++i) col_x[i] = col_x[i - 1] + *col_width;
        // Division leaves the last edge at or before the border when the headers fit: from 45,
        // three columns of 63 end at 234 in an area ending at 235. The limit catches headers wider
        // than the area.
        col_x[*n_cols] = std::min(col_x[*n_cols], area->right);
        row_y[0] = area->top + layout.hh;
        for (int j = 1; j <= *n_rows; ++j) row_y[j] = row_y[j - 1] + *row_height;
        row_y[*n_rows] = std::min(row_y[*n_rows], area->bottom);
        for (int j = 0; j < *n_rows; ++j)
            for (int i = 0; i < *n_cols; ++i)
                MyRectangle(dc, 0, col_x[i], row_y[j], col_x[i + 1], row_y[j + 1]);
        // Headers come after the cells, so they cover the first grid lines where the two meet.
        if (layout.hh <= 0 && layout.hw <= 0) return 1;
        draw_headers(*d, row_style, col_style, show_rows != 0, show_cols != 0, *area, *n_cols,
                     *n_rows, col_x, row_y, col_headers, row_headers, layout.hw, layout.hh);
        return 1;
    });
}

ANACORE_API int32_t ANACORE_CALL Formats(int32_t n_rows, int32_t n_cols, const int32_t* widths,
                                         const float* matrix, const float* const* columns,
                                         const void*, const void*, char* formats, int32_t* leads) {
    return guarded<int32_t>(0, [&]() -> int32_t {
        // The buffer is needed for a matrix only, which takes precedence if columns are given too.
        // Separate columns are passed on without a copy.
        std::vector<float> work(matrix ? static_cast<std::size_t>(std::max(n_rows, 0)) : 0);
        for (int i = 0; i < n_cols; ++i) {
            const float* values = columns ? columns[i] : nullptr;
            if (matrix) {
                // The matrix is stored row by row, so a column is gathered with a stride of
                // n_cols: in a 3 x 2 matrix, column 1 is elements 1, 3 and 5. FloatFilling has a
                // separate row_length for this.
                for (int r = 0; r < n_rows; ++r)
                    work[r] = matrix[static_cast<std::size_t>(r) * n_cols + i];
                values = work.data();
            }
            // Each column owns a fixed slot of ANACORE_FORMAT_SIZE bytes, and FloatFilling reads
            // them at the same spacing.
            GetColumnsFormat(n_rows, formats + i * ANACORE_FORMAT_SIZE, &leads[i], values, widths[i]);
        }
        return 1;
    });
}

ANACORE_API int32_t ANACORE_CALL FloatFilling(anacore_dc* dc, const void*, int32_t row_length,
                                              int32_t n_rows, int32_t n_cols, int32_t first_row,
                                              int32_t first_col, const int32_t* widths,
                                              const int32_t* col_x, const int32_t* row_y,
                                              const float* matrix, const float* const* columns,
                                              const char* formats, const int32_t* passed_on) {
    return guarded<int32_t>(1, [&]() -> int32_t {
        Dc* d = to_dc(dc);
        // A null context still gives 1 here, whereas DrawGrid gives 0.
        if (!d) return 1;
        // The fills below use this brush, so each cell is erased in the context's background
        // colour before its text.
        const korva::ui::Brush previous = d->select_brush({false, d->bk_color()});
        for (int j = 0; j < n_cols; ++j) {
            // A format is 8 bytes, not always terminated within them.
            char format[ANACORE_FORMAT_SIZE + 1] = {};
            // The extra zero byte ends a format that fills its whole slot.
            std::memcpy(format, formats + j * ANACORE_FORMAT_SIZE, ANACORE_FORMAT_SIZE);
            // The field holds the cut text exactly, whatever the format makes of the value.
            std::string text(static_cast<std::size_t>(std::max(widths[j], 0)) + 1, '\0');
            for (int i = 0; i < n_rows; ++i) {
                // The block starts at first_row and first_col of a larger table. With rows of 4
                // and first_row 1, the first value is element 4. Separate columns are indexed by
                // column first.
                const float value =
                    matrix ? matrix[static_cast<std::size_t>(first_row + i) * row_length + first_col + j]
                           : columns[first_col + j][first_row + i];
                FormImageValue(text.data(), format, passed_on, value, widths[j]);
                // Only the inside is filled, which keeps the grid lines: edges 0 and 50 give a
                // start of 1 and a width of 49.
                d->pat_blt(col_x[j] + 1, row_y[i] + 1, col_x[j + 1] - col_x[j] - 1,
                           row_y[i + 1] - row_y[i] - 1, korva::ui::kPatCopy);
                d->draw_text(text.c_str(), {col_x[j] + 2, row_y[i], col_x[j + 1], row_y[i + 1]},
                             kLeftCell);
            }
        }
        // The brush is put back once, after all columns.
        d->select_brush(previous);
        return 1;
    });
}
