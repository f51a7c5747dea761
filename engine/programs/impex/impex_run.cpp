// IMPEX: converts between the engine's own files and exchange files, one operation a run. This
// frame orders the phases, opens and closes the files of a matrix operation, closes the dataset
// on every way out after it was opened and sets the return code.
#include <array>

#include "engine/cases/input_dataset.h"
#include "engine/core/listing_markup.h"
#include "engine/core/message_lines.h"
#include "engine/core/message_numbers.h"
#include "engine/core/print_service.h"
#include "engine/core/unit_table.h"
#include "engine/files/logical_units.h"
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

constexpr int32_t kStop = 1, kMd1 = 3, kMd2 = 4;

void print_heading() {
    PAGBRK();
    HBEGIN(3);
    CENTRE(format_message(msg::kImpHeading));
    HEND();
    SPACE(1);
    CENTRE(format_message(msg::kImpBanner));
    CENTRE(format_message(msg::kImpForms));
}

}  // namespace

// A name without a definition ends the engine in ALLUN. The file of a definition name is not a
// work unit, so it is connected here rather than through UOPEN.
int32_t open_exchange_unit(TextView name, int32_t mode) {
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

namespace {

// The matrix export or import between the input and the output data names; the step ends
// when it failed.
void run_matrix() {
    const int32_t in = open_exchange_unit(IXPAR.input_data, 1);
    const int32_t out = open_exchange_unit(IXPAR.output_data, 0);
    int32_t failed = 0;
    if (IXPAR.direction == impex::kExport) {
        failed = MXEXPT(in, out, IXPAR.output_data);
    } else {
        IXOPEN(in);
        failed = MXIMPT(in, out, IXPAR.output_data);
    }
    // A failed operation has closed and freed both units.
    if (failed != 0) end_step();
    for (const int32_t unit : {in, out}) close_matrix_unit(unit);
}

void export_data(int32_t dataset, Workspace& W, std::span<const int16_t> outv, int32_t caselen) {
    if (IXEXPD(dataset, W, outv.first(size_t(IXVARS.count)), caselen) != 0) end_step();
    if (const int32_t passed_over = DSNBAD(dataset, W); passed_over != 0)
        print_message(msg::kImpFilterBad, {passed_over});
}

// A failed import has closed and freed the input unit; a dictionary cut short fails the run.
void import_data(int32_t dataset, Workspace& W, std::span<const int16_t> outv, int32_t caselen) {
    const int32_t unit = open_exchange_unit(IXPAR.input_data, 1);
    IXOPEN(unit);
    const auto variables = outv.first(size_t(IXVARS.count));
    if (IXIMPD(dataset, W, variables, caselen, unit) != 0) end_step();
    close_matrix_unit(unit);
    if (!IXDICT(dataset, W, variables)) end_step();
}

}  // namespace

void close_matrix_unit(int32_t unit) {
    PLATFORM.units.close(unit, false);
    FREUNT(unit);
}

void IMPEX(Workspace& W, int32_t& rc) {
    rc = 0;
    IXPAR.page_headings = true;
    IXPAR.cases_section = false;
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
        end_step();
    }
    if (IXPAR.case_limit == 0) {
        if (opened) CLSDS(dataset, 1, W);
        print_message(msg::kImpNothingDone);
        return;
    }
    if (IXPAR.object == impex::kMatrix) {
        run_matrix();
        return;
    }
    program::run_then_close([&] {
        if (IXPAR.direction == impex::kExport)
            export_data(dataset, W, outv, caselen);
        else
            import_data(dataset, W, outv, caselen);
    }, [&] {
        SPACE(2);
        const int32_t bad = CLSDS(dataset, 1, W);
        if (bad > 0) {
            if (badd != kStop) print_message(msg::kImpBadDataCount, {bad});
            if (badd == kMd1 || badd == kMd2) print_message(msg::kImpBadDataCodes);
        }
    });
}

}  // namespace korva
