// IMPEX: converts between the engine's own files and exchange files, one operation a run. This
// frame orders the phases, opens and closes the files of a matrix operation, closes the dataset
// on every way out after it was opened and sets the return code.
#include <array>

#include "engine/core/listing_markup.h"
#include "engine/core/message_lines.h"
#include "engine/core/message_numbers.h"
#include "engine/core/print_service.h"
#include "engine/core/unit_table.h"
#include "engine/data/input_dataset.h"
#include "engine/data/logical_units.h"
#include "engine/programs/impex/impex_state.h"
#include "engine/programs/impex/impex_text_input.h"
#include "engine/programs/program_entries.h"

namespace korva {

IxparRecord IXPAR;
IxvarsRecord IXVARS;
IxinpRecord IXINP;
IxmatRecord IXMAT;

namespace {

void print_heading() {
    PAGBRK();
    HBEGIN(3);
    CENTRE(format_message(msg::kImpHeading));
    HEND();
    SPACE(1);
    CENTRE(format_message(msg::kImpBanner));
    CENTRE(format_message(msg::kImpForms));
}

// The unit of a definition name; a name without a definition ends the engine here. UOPEN
// allocates the unit itself.
int32_t unit_of(TextView name) {
    int32_t unit = 0;
    FileName file;
    int32_t reclen = 0;
    ALLUN(name, unit, file.ref(), reclen, -1);
    if (unit == 0) ALLUN(name, unit, file.ref(), reclen, 1);
    return unit;
}

// The matrix export or import between the input and the output data names; 0 or 16.
int32_t run_matrix() {
    const int32_t in = unit_of(IXPAR.input_data);
    const int32_t out = unit_of(IXPAR.output_data);
    UOPEN(in, 'R', 'F');
    UOPEN(out, 'W', 'F');
    int32_t failed = 0;
    if (IXPAR.direction == impex::kExport) {
        failed = MXEXPT(in, out, IXPAR.output_data);
    } else {
        IXOPEN(in);
        failed = MXIMPT(in, out, IXPAR.output_data);
    }
    // A failed operation has closed and freed both units.
    if (failed != 0) return program::kStepFailed;
    for (const int32_t unit : {in, out}) {
        UCLOSE(unit, 'K');
        FREUNT(unit);
    }
    return 0;
}

}  // namespace

void IMPEX(Workspace& W, int32_t& rc) {
    rc = 0;
    print_heading();
    int32_t dataset = 0;
    std::array<int16_t, impex::kMaxOutputVariables> outv{};
    int32_t caselen = 0;
    int32_t errflag = 0;
    int32_t badd = 0;
    IXPARM(dataset, W, outv, impex::kMaxOutputVariables, caselen, errflag, badd);
    const bool opened = dataset > 0;
    if (errflag != 0) {
        if (opened) CLSDS(dataset, 1, W);
        rc = program::kStepFailed;
        return;
    }
    if (IXPAR.case_limit == 0) {
        if (opened) CLSDS(dataset, 1, W);
        print_message(msg::kImpNothingDone);
        return;
    }
    if (IXPAR.object == impex::kMatrix) {
        rc = run_matrix();
        return;
    }
    // The data operations are not part of this build.
    program::fail(program::Printing::Paged, msg::kImpDataNotBuilt);
    if (opened) CLSDS(dataset, 1, W);
    rc = program::kStepFailed;
}

}  // namespace korva
