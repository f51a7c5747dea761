// MCA's listing helpers: messages and formats written to the results unit, statistics as print
// items, named sections, and the names and numbers of list variables.
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/listing_markup.h"
#include "engine/core/message_lines.h"
#include "engine/core/print_service.h"
#include "engine/data/dictionary_access.h"
#include "engine/programs/anova/mca/mca_state.h"

namespace korva::mca {

void show(int32_t number, std::initializer_list<FormatValue> items) {
    program::show(program::Printing::Direct, number, items);
}

void put(std::string_view format, std::span<const FormatValue> items) {
    program::write_layout(format, items);
}

void put(std::string_view format, std::initializer_list<FormatValue> items) {
    put(format, std::span<const FormatValue>(items.begin(), items.size()));
}

FormatValue variation(double cv, double mean) {
    return mean == 0 ? FormatValue::undefined() : FormatValue::of_finite(cv);
}

void section(int32_t level, int32_t number, std::string_view suffix) {
    int32_t tag = 0;
    int32_t parent = 0;
    TAGNEW(level, tag, parent);
    SECOUT(tag, level, parent, message_text(number) + std::string(suffix), 0, 0);
}

FixedText<24> variable_name(const McaRun& s, Workspace& W, int32_t k) {
    FixedText<24> name;
    VARNAM(s.dataset, W, k, name.ref());
    return name;
}

int32_t variable_number(const McaRun& s, int32_t k) { return s.variables[size_t(k - 1)]; }

}  // namespace korva::mca
