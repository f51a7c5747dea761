// The printer set-up a program run keeps: paper, orientation and resolution. Printing and print
// preview both take their page from it, and the print set-up dialog changes it.
#pragma once

#include <string>

namespace korva::ui {

enum class Paper { kA4, kLetter, kLegal };

struct PageSetup {
    Paper paper = Paper::kA4;
    bool landscape = false;
    int dpi = 300;
    friend bool operator==(const PageSetup&, const PageSetup&) = default;
};

// The paper's width and height in points (1/72 inch), portrait.
struct PaperPoints {
    int width = 0;
    int height = 0;
};
PaperPoints paper_points(Paper paper);
std::string paper_name(Paper paper);

}  // namespace korva::ui
