// CHECK: tests, case by case, whether chosen variables of a dataset hold valid codes, taken
// from the dictionary's code labels and from valid-code statements, and reports every case
// holding an invalid value. This frame orders the phases, closes the dataset on every path
// after it was opened and sets the return code. It writes no file.
#include <memory>

#include "engine/cases/input_dataset.h"
#include "engine/core/message_numbers.h"
#include "engine/programs/datamgmt/check/check_state.h"
#include "engine/programs/program_entries.h"

namespace korva {

namespace {

using program::Printing;

// Replaces each identification number by its place in the dataset; false after reporting
// every one that is not there.
bool place_identifiers(check::CheckState& s) {
    bool ok = true;
    for (int32_t i = 0; i < s.id_count; ++i) {
        const int32_t number = s.ids[size_t(i)];
        s.ids[size_t(i)] = check::dataset_position(s, number);
        if (s.ids[size_t(i)] == 0) {
            program::fail(Printing::Paged, msg::kChkNotInDataset, {number});
            ok = false;
        }
    }
    return ok;
}

// The checks and the pass once the dataset is open; the step ends when one fails.
void run_open(check::CheckState& s, Workspace& W) {
    if (check::CHKOPN(s, W) != 0 || !place_identifiers(s)) end_step();
    if (s.case_limit == 0) {
        program::show(Printing::Paged, msg::kChkNoCases);
        return;
    }
    if (check::CHKSRT(s, W) != 0) end_step();
    if (check::CHKCAS(s, W) != 0) end_step();
}

}  // namespace

void CHECK(Workspace& W, int32_t& rc) {
    // The valid-code table and the variable lists are some 20 kilobytes: kept off the stack.
    auto s = std::make_unique<check::CheckState>();
    if (check::CHKPRM(*s, W) != 0) end_step();
    program::run_then_close([&] { run_open(*s, W); }, [&] {
        if (s->dataset <= 0) return;
        if (const int32_t passed_over = DSNBAD(s->dataset, W); passed_over != 0)
            program::show(Printing::Paged, msg::kChkFilterBad, {passed_over});
        if (const int32_t bad = CLSDS(s->dataset, 1, W); bad != 0)
            program::show(Printing::Paged, msg::kChkBadDataCases, {bad});
    });
    rc = 0;
}

}  // namespace korva
