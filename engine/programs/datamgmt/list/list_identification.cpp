// LIST's identification values: identifiers are copied, not computed on, so they come from the
// case reader's exact hand-over rather than from the working record alone.
#include <optional>

#include "engine/cases/case_reader.h"
#include "engine/data/dictionary_access.h"
#include "engine/files/field_conversion.h"
#include "engine/files/little_endian.h"
#include "engine/programs/datamgmt/list/list_state.h"

namespace korva::list {

void identification_value(const ListState& s, Workspace& W, int32_t j, TextRef field) {
    const int32_t width = WRKWID(s.dataset, W, j);
    const TextView working = s.record.view().sub(WRKLOC(s.dataset, W, j), width);
    const std::optional<double> exact = copied_value(s.dataset, j, W);
    const char type = static_cast<char>(WRKTYP(s.dataset, W, j));
    int32_t status = -1;
    if (exact && type != 'A' && type != 'F' && type != 'I') {
        char value[8];
        store_f64(value, *exact);
        CNVFLD(TextView(value, 8), 1, 8, 0, 'F', field, 1, width, WRKDEC(s.dataset, W, j), type,
               TextView(), status);
    }
    if (status != 0) field.sub(1, width).assign(working);
}

}  // namespace korva::list
