// Test helper: compares a drawn image with its golden .bmp (and rewrites the golden when
// KORVA_WRITE_GOLDENS is set, to be looked at and committed by hand).
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/ui/core/dib.h"
#include "platform/ui/qt/font_files.h"

namespace korva::ui {

// "" when equal, else what differs.
std::string compare_with_golden(const Dib& image, const std::string& golden_path);

}  // namespace korva::ui

// Goldens are drawn with the layer's font files: where one is missing, a golden test is skipped
// with the reason instead of failing on text drawn in another face.
#define KORVA_SKIP_GOLDEN_WITHOUT_FONTS()                                            \
    do {                                                                             \
        const std::string fonts_note = korva::ui::layer_fonts().missing_note();      \
        if (!fonts_note.empty()) GTEST_SKIP() << fonts_note;                         \
    } while (0)
