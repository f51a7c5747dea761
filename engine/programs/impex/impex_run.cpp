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
#include "platform/platform.h"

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

// The unit of a definition name, allocated with mode (0 writing, 1 reading) and connected to
// its file; a name without a definition ends the engine in ALLUN. The file of a definition
// name is not a work unit, so it is connected here rather than through UOPEN.
int32_t open_matrix_unit(TextView name, int32_t mode) {
    int32_t unit = 0;
    FileName file;
    int32_t reclen = 0;
    ALLUN(name, unit, file.ref(), reclen, mode);
    std::string path(file.view().until_nul());
    path.erase(path.find_last_not_of(' ') + 1);
    UnitSpec spec;
    if (mode == 0) {
        spec.action = UnitAction::Write;
        spec.status = UnitStatus::Replace;
    }
    PLATFORM.units.open(unit, path, spec);
    return unit;
}

// The matrix export or import between the input and the output data names; 0 or 16.
int32_t run_matrix() {
    const int32_t in = open_matrix_unit(IXPAR.input_data, 1);
    const int32_t out = open_matrix_unit(IXPAR.output_data, 0);
    int32_t failed = 0;
    if (IXPAR.direction == impex::kExport) {
        failed = MXEXPT(in, out, IXPAR.output_data);
    } else {
        IXOPEN(in);
        failed = MXIMPT(in, out, IXPAR.output_data);
    }
    // A failed operation has closed and freed both units.
    if (failed != 0) return program::kStepFailed;
    for (const int32_t unit : {in, out}) close_matrix_unit(unit);
    return 0;
}

}  // namespace

void close_matrix_unit(int32_t unit) {
    PLATFORM.units.close(unit, false);
    FREUNT(unit);
}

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
