// SORMER: reads the title and the parameter statement, takes the keys from record columns or
// dictionary variables into SRTCOM, writes the control statement in place of the step's
// statements on unit 1 and leaves the operation for the dispatcher to run (SRTRUN).
#include "engine/core/listing_markup.h"
#include "engine/core/message_numbers.h"
#include "engine/core/run_mode.h"
#include "engine/files/logical_units.h"
#include "engine/programs/common/program_frame.h"
#include "engine/programs/program_entries.h"
#include "engine/programs/sortmerge/sormer_request.h"

namespace korva {

namespace {

using program::Printing;
constexpr int32_t kNoOperation = -1;
constexpr int32_t kStatementUnit = 1;

void prepare(Workspace& W) {
    program::open_program(Printing::Paged, msg::kSrmHeading, msg::kSrmBanner);
    program::RunTitle title;
    if (!program::read_title(title)) program::fail_step(Printing::Paged, msg::kSrmNoTitle);
    INFOUT(title);
    program::show(Printing::Paged, msg::kSrmTitle, {title.str()});

    sormer::SormerRequest request;
    sormer::read_request(request);
    const bool by_variables = request.key_variable_count > 0;
    if (by_variables && request.columns_given)
        program::fail_step(Printing::Paged, msg::kSrmBothKeyKinds);
    if (!by_variables && !request.columns_given)
        program::fail_step(Printing::Paged, msg::kSrmNoKeyKind);
    if (!by_variables) sormer::keys_from_columns(request);
    // The control statement takes the place of the step's statements.
    UCLOSE(kStatementUnit, 'D');
    UOPEN(kStatementUnit, 'W', 'S');
    if (by_variables) sormer::keys_from_variables(request, W);
    SRTCOM.nkeys = request.nkeys;
    for (int32_t k = 0; k < request.nkeys; ++k) {
        SRTCOM.kpos[size_t(k)] = request.positions[size_t(k)];
        SRTCOM.klen[size_t(k)] = request.lengths[size_t(k)];
        SRTCOM.kord[size_t(k)] = request.descending ? -1 : 1;
    }
    sormer::write_control_statement(request);
    RUNMOD.sormer_mode = request.operation;
}

}  // namespace

void SORMER(Workspace& W, int32_t& rc) {
    // A step that fails leaves no operation for the dispatcher: prepare sets it last.
    RUNMOD.sormer_mode = kNoOperation;
    prepare(W);
    rc = 0;
}

}  // namespace korva
