/*
 * Maps each paper to its portrait size in points and its display name; in both switches the
 * default case makes any other value A4.
 */
#include "platform/ui/core/page_setup.h"

namespace korva::ui {

PaperPoints paper_points(Paper paper) {
    switch (paper) {
        case Paper::kLetter: return {612, 792};
        case Paper::kLegal: return {612, 1008};
        default: return {595, 842};
    }
}

std::string paper_name(Paper paper) {
    switch (paper) {
        case Paper::kLetter: return "Letter";
        case Paper::kLegal: return "Legal";
        default: return "A4";
    }
}

}  // namespace korva::ui
