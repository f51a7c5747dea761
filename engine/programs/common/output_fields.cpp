// Normalising the character-number fields of an output case.
#include "engine/programs/common/output_fields.h"

#include <algorithm>

namespace korva::program {

// Rewrites a number field in place: "  -12" becomes "-0012", while a field led by an asterisk or
// ending in a blank becomes all nines. An empty field passes unchanged.
bool normalise_number_field(std::span<char> field) {
    if (field.empty()) return true;
    if (field.front() == '*' || field.back() == ' ') {
        std::fill(field.begin(), field.end(), '9');
        return false;
    }
    char sign = 0;
    for (char& c : field) {
        if (c != ' ' && c != '+' && c != '-') break;
        if (c != ' ') sign = c;
        c = '0';
    }
    if (sign != 0) field.front() = sign;
    return true;
}

}  // namespace korva::program
