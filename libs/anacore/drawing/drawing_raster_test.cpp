/*
 * Each entry of a scene table draws on a fresh raster context through the drawing functions, and a
 * single test compares the bitmap with a stored image of the same name. The scenes set up fonts,
 * brushes and background mode themselves, as the functions draw with what the context holds. The
 * grid scene chains layout, format choice and cell filling, each using arrays the step before
 * produced.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "anacore/density.h"
#include "anacore/drawing.h"
#include "anacore/grid_drawing.h"
#include "platform/ui/qt/golden_image.h"
#include "platform/ui/qt/painter_dc.h"

namespace {

using korva::ui::RasterDc;
using korva::ui::rgb;

// The drawing functions take an opaque context pointer, so the object's address is passed under
// that type and must outlive the call.
anacore_dc* as_arg(RasterDc& dc) { return reinterpret_cast<anacore_dc*>(&dc); }

// The name also forms the golden file's name, raster_<name>.bmp, so renaming a scene means
// renaming its image.
struct Scene {
    const char* name;
    int width, height;
    std::function<void(RasterDc&)> draw;
};

korva::ui::LogFont upward_font() {
    korva::ui::LogFont font;
    // By GDI convention a negative height asks for a character height rather than a cell height,
    // and 900 tenths of a degree turns the text upward.
    font.lfHeight = -12;
    font.lfEscapement = font.lfOrientation = 900;
    font.set_face("Arial");
    return font;
}

void grid_scene(RasterDc& dc) {
    anacore_grid_header_style rows{40, 0, rgb(255, 255, 255), rgb(0, 0, 128), {0, 0}, nullptr};
    anacore_grid_header_style cols{0, 0, rgb(255, 255, 255), rgb(0, 0, 128), {0, 0}, nullptr};
    const char* col_texts[] = {"Age", "Income", "Weight"};
    const char* row_texts[] = {"Case 1", "Case 2", "Case 3", "Case 4"};
    // Counts given in advance make DrawGrid compute the sizes and draw in one call: (230 - 40) / 3
    // gives columns 63 wide. The edge arrays need one entry more than the counts.
    int row_height = 0, col_width = 0, n_cols = 3, n_rows = 4;
    int col_x[4], row_y[5];
    const anacore_rect area{5, 5, 235, 115};
    DrawGrid(&rows, &cols, 1, 1, &area, as_arg(dc), nullptr, nullptr, &row_height, &col_width,
             &n_cols, &n_rows, col_x, row_y, col_texts, row_texts, 1);
    const float values[] = {34, 1250.5f, 71.25f, 41, 987654, 80, 29, 15.125f, 1e36f, 55, 0, 66};
    const int widths[] = {6, 7, 6};
    char formats[3 * ANACORE_FORMAT_SIZE];
    int leads[3];
    // The formats must exist before FloatFilling reads them, and the edges it uses come from
    // DrawGrid above.
    Formats(4, 3, widths, values, nullptr, nullptr, nullptr, formats, leads);
    FloatFilling(as_arg(dc), nullptr, 3, 4, 3, 0, 0, widths, col_x, row_y, values, nullptr, formats,
                 nullptr);
}

const Scene kScenes[] = {
    {"MyRectangle", 60, 40,
     [](RasterDc& dc) {
         MyRectangle(as_arg(dc), 0, 5, 5, 25, 30);
         dc.select_brush({false, rgb(0, 160, 0)});
         MyRectangle(as_arg(dc), 1, 30, 5, 55, 30);
         // Mode 2 draws nothing, so this call over the whole image must leave no mark.
         MyRectangle(as_arg(dc), 2, 0, 0, 60, 40);
     }},
    {"Polylnrel", 60, 40,
     [](RasterDc& dc) {
         // Offsets from the given centre: around 15,20 the corners are 15,12, 23,20, 15,28 and
         // 7,20.
         const int dx[] = {0, 8, 0, -8}, dy[] = {-8, 0, 8, 0};
         dc.select_brush({false, rgb(200, 0, 0)});
         Polylnrel(as_arg(dc), 4, 1, 15, 20, dx, dy);
         Polylnrel(as_arg(dc), 4, 0, 40, 20, dx, dy);
     }},
    {"MyVtextDraw", 40, 60,
     [](RasterDc& dc) {
         MyVtextDraw(as_arg(dc), nullptr, 5, 50, rgb(0, 0, 0), rgb(255, 255, 255), "Vert");
         const anacore_rect box{20, 20, 60, 35};
         MyVtextDraw(as_arg(dc), &box, 0, 0, rgb(128, 0, 0), rgb(220, 220, 255), "Box");
     }},
    {"V_TextOut", 60, 80,
     [](RasterDc& dc) {
         // V_TextOut does not turn the text itself; the upward font has to be selected first.
         dc.select_font(upward_font());
         dc.set_bk_mode(korva::ui::kTransparent);
         MyRectangle(as_arg(dc), 0, 2, 2, 24, 78);
         V_TextOut(as_arg(dc), 2, 2, 24, 78, "Fits");
         MyRectangle(as_arg(dc), 0, 30, 20, 52, 78);
         V_TextOut(as_arg(dc), 30, 20, 52, 78, "Much too long");
     }},
    {"MyTextOut", 80, 50,
     [](RasterDc& dc) {
         MyTextOut(as_arg(dc), 4, 4, rgb(0, 0, 200), rgb(255, 255, 0), 0, "Plain");
         MyTextOut(as_arg(dc), 50, 10, rgb(200, 0, 0), rgb(255, 255, 255), 1, "Up");
     }},
    {"MyDrawText", 120, 50,
     [](RasterDc& dc) {
         MyRectangle(as_arg(dc), 0, 2, 2, 118, 22);
         MyDrawText(as_arg(dc), 2, 2, 118, 22, rgb(0, 0, 0), rgb(255, 255, 255), 0, "Centred");
         MyRectangle(as_arg(dc), 0, 2, 26, 40, 46);
         MyDrawText(as_arg(dc), 2, 26, 40, 46, rgb(0, 0, 0), rgb(255, 255, 255), 0,
                    "Clipped at the cell");
     }},
    {"DrawGrid", 240, 120, grid_scene},
    {"densKnn0", 120, 80,
     [](RasterDc& dc) {
         const float x[] = {1, 1.5f, 1.75f, 2, 2.1f, 2.2f, 3, 4.5f, 4.6f, 7};
         MyRectangle(as_arg(dc), 0, 10, 10, 110, 70);
         densKnn0(as_arg(dc), 10, x, 2, 2, rgb(0, 0, 255), 10, 10, 110, 70);
     }},
};

TEST(DrawingExportsOnRaster, EachEqualsItsGolden) {
    KORVA_SKIP_GOLDEN_WITHOUT_FONTS();
    for (const auto& scene : kScenes) {
        // A new context for each scene keeps selected fonts, brushes and modes from reaching the
        // next one.
        RasterDc dc(scene.width, scene.height);
        scene.draw(dc);
        // The comparison returns an empty string on a match and otherwise a text that the failure
        // shows. EXPECT lets the remaining scenes run.
        EXPECT_EQ(korva::ui::compare_with_golden(
                      dc.to_dib(), std::string(ANACORE_TESTDATA) + "/raster_" + scene.name + ".bmp"),
                  "")
            << scene.name;
    }
}

}  // namespace
